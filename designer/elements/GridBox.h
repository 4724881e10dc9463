#pragma once
// The grid element and its collection. The element holds the grid's values; its grid control shows
// them and keeps the cells that a person edits on it, which write their lists into the values.
#include "designer/elements/BoundCollection.h"
#include "designer/elements/FreshValues.h"
#include "designer/elements/KindElement.h"
#include "designer/grid/AXGridBox.h"

#include <string>

namespace designer {

class GridBox : public KindElement<GridBox, common::page::Kind::GridBox, AXGridBox> {
public:
    using KindElement::KindElement;
    ~GridBox() override;
    int RowNumber = 0; // stored only
};

class GridBoxes : public BoundCollection<GridBox> {
public:
    using BoundCollection::BoundCollection;
    // Unlike the other collections, a position or key that is not there is an error.
    GridBox& ItemOrThrow(int position) const;
    GridBox& ItemOrThrow(const std::string& key) const;
};

// The values a newly drawn element of each kind starts with (see FreshValues.h).
void Fresh(GridBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);

// What each control holds of its own that its element takes back (see TakeBack.h).
void TakeBack(GridBox& e, const AXGridBox& c);

// Each kind's collection.
template <> struct KindCollectionOf<common::page::Kind::GridBox> : std::type_identity<GridBoxes> {};

// Made with each kind's own steps in its source.
extern template class KindElement<GridBox, common::page::Kind::GridBox, AXGridBox>;

} // namespace designer

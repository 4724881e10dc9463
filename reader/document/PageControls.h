#pragma once
// The shown page's elements: one collection per kind, each made on first use.
#include "reader/elements/Elements.h"
#include "reader/grid/GridBoxes.h"

#include <QHash>
#include <QString>

#include <string>
#include <vector>

namespace reader {

// The drop-down, text and check boxes of one field name, each kind in its collection's order.
struct NamedFields {
    std::vector<DropDownBox*> DropDowns;
    std::vector<TextBox*> Texts;
    std::vector<CheckBox*> Checks;
};

class PageControls : public ElementCollections<KindCollections> {
public:
    explicit PageControls(frmDesign& surface) : ElementCollections(surface) {}

    // Adds the element that `values` describe at control index `index` (0: the next free one). A free
    // line is not added so: its segments are placed by the page.
    void Add(int index, const common::page::Values& values);

    // The 1-based position of the element of a kind whose control has that index (a free line's: its
    // first segment); the last match wins; 0 when none.
    int GetNewCollNum(common::page::Kind kind, int controlIndex);

    // The fields whose name may equal the name without regard to case: a superset in collection
    // order, so callers still compare names and rows. Built on first use and again once an element
    // of those kinds was added or removed.
    const NamedFields& FieldsNamed(const QString& name);

private:
    void IndexFields();

    QHash<QString, NamedFields> fieldIndex_;
    bool indexed_ = false;
    unsigned long indexedRevisions_[3] = {};
};

} // namespace reader

#pragma once
// The page's selection set: the elements the recipient has picked, each by its control on the page
// surface. One set for the whole reader, made empty on first use; discarding it drops every entry.
#include "reader/elements/Elements.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace reader {

// A control of the page surface as the selection and the current element name it: the family
// ("txt", "shp", ... or "Form" for the page itself) and the index in it. Windowed controls are held
// through a guarded pointer; shapes and lines are windowless and go with their page.
struct SurfaceControl {
    std::string Name;
    int Index = 0;
    QPointer<QWidget> Widget;
    ShapeControl* Shape = nullptr;
    LineControl* Line = nullptr;
    std::weak_ptr<FreeLine> FreeLineElement; // a free line as a whole, which has no single control

    bool IsEmpty() const { return Name.empty(); }
    bool SameAs(const SurfaceControl& other) const {
        return !IsEmpty() && Name == other.Name && Index == other.Index;
    }
};

// A windowed member of a control family, or an empty reference when the index is not loaded.
template <class Array> SurfaceControl WidgetOf(const Array& family, int index) {
    if (!family.IsLoaded(index))
        return {};
    return SurfaceControl{family.Name(), index, family[index], nullptr, nullptr, {}};
}

struct SelectedEntry {
    std::string Kind;
    int CollectionIndex = 0;
    SurfaceControl ctlObject;
    int FirstSegment = 0, LastSegment = 0;
};

class SelectedObjects {
public:
    bool MultiSelectMode = false;

    bool IsAlreadyAdded(const SurfaceControl& control) const;
    void Add(const std::string& kind, int collectionIndex, const SurfaceControl& control, int firstSegment,
             int lastSegment);
    // Removes the last entry naming the same control; nothing when none does.
    void Remove(const SurfaceControl& control);
    int Count() const { return static_cast<int>(entries_.size()); }
    // 1-based; throws std::out_of_range for a position with no entry.
    const SelectedEntry& Item(int position) const;

private:
    std::vector<SelectedEntry> entries_;
};

// The running reader's selection set (PageContext::Process()).
SelectedObjects& CurrentSelection();
void DiscardSelection();
// Whether a selection set exists now (asking CurrentSelection would make one).
bool HasSelection();

} // namespace reader

#pragma once
// The page's selection set: the elements the recipient has picked, each by its control on the page
// surface and each with the handle group that marks it. One set for the whole reader, made empty on
// first use; discarding it clears every group's handles and drops every entry.
#include "reader/elements/Elements.h"

#include "common/page/Kinds.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace reader {

class ActivePage;
struct Session;

// A control of the page surface as the selection and the current element name it: the kind of element
// it shows and its index in that kind's control array, or the page itself. A free line as a whole has
// no single control: it is named by its position among the page's free lines. Windowed controls are
// held through a guarded pointer; shapes and lines are windowless and go with their page.
struct SurfaceControl {
    std::optional<common::page::Kind> Kind; // none for the page itself and for an empty reference
    int Index = 0;
    QPointer<QWidget> Widget;
    ShapeControl* Shape = nullptr;
    LineControl* Line = nullptr;
    std::weak_ptr<FreeLine> FreeLineElement; // a free line as a whole
    bool Page = false;                       // the page surface itself

    bool IsEmpty() const { return !Kind && !Page; }
    bool IsWholeFreeLine() const { return Kind == common::page::Kind::FreeLine && !Line; }
    bool SameAs(const SurfaceControl& other) const {
        return !IsEmpty() && Kind == other.Kind && Page == other.Page && Index == other.Index &&
               IsWholeFreeLine() == other.IsWholeFreeLine();
    }
};

// The name the logs give the control: its control array's ("txt", "fln", ...), "FreeLine" for a free
// line as a whole, "frmDesign" for the page.
std::string LoggedName(const SurfaceControl& control);

// A windowed member of a control family, or an empty reference when the index is not loaded.
template <class Array> SurfaceControl WidgetOf(const Array& family, int index) {
    if (!family.IsLoaded(index))
        return {};
    return SurfaceControl{family.Kind(), index, family[index], nullptr, nullptr, {}};
}

// The member of a control family at an index as the selection holds it (a windowed control, a shape or
// a line), or an empty reference when the index is not loaded.
template <class Array> SurfaceControl ControlOf(const Array& family, int index) {
    if (!family.IsLoaded(index))
        return {};
    using T = std::remove_pointer_t<decltype(family[index])>;
    if constexpr (std::is_same_v<T, ShapeControl>)
        return SurfaceControl{family.Kind(), index, nullptr, family[index], nullptr, {}};
    else if constexpr (std::is_same_v<T, LineControl>)
        return SurfaceControl{family.Kind(), index, nullptr, nullptr, family[index], {}};
    else
        return WidgetOf(family, index);
}

// The handles of one selected element. Ending the group takes its labels off the page.
class SelectionHandles {
public:
    virtual ~SelectionHandles() = default;
    // Unloads the labels; a removed group never unloads its range again.
    virtual void Remove() = 0;
    virtual void Hide() = 0;
    // Places the labels again from the element's geometry and shows them.
    virtual void Unhide() = 0;
};

// Draws the handles of an element as it joins the set (the page layout provides it; without one an
// element is selected with no handles). `multiple` is the set's multi-select mode.
using SelectionHandleMaker = std::function<std::unique_ptr<SelectionHandles>(
    int groupId, const SurfaceControl& control, bool multiple, int firstSegment, int lastSegment)>;

// An entry is of its control's kind.
struct SelectedEntry {
    int CollectionIndex = 0;
    SurfaceControl ctlObject;
    int FirstSegment = 0, LastSegment = 0;
    float DiffX1 = 0, DiffY1 = 0, DiffX2 = 0, DiffY2 = 0;
    std::unique_ptr<SelectionHandles> Handles;
};

class SelectedObjects {
public:
    // `session` gives the zoom at which shapes and lines are shown.
    explicit SelectedObjects(const Session* session = nullptr, SelectionHandleMaker handles = {});
    ~SelectedObjects();
    SelectedObjects(const SelectedObjects&) = delete;
    SelectedObjects& operator=(const SelectedObjects&) = delete;

    bool MultiSelectMode = false;
    bool ShouldHide() const { return shouldHide_; }
    // Hides every entry's handles (true) or shows them again in place (false).
    void SetShouldHide(bool hide);

    bool IsAlreadyAdded(const SurfaceControl& control) const;
    // Appends an entry (no duplicate check) and draws its handles. Throws std::overflow_error, adding
    // nothing, once the counter has reached 32767.
    SelectedEntry& Add(int collectionIndex, const SurfaceControl& control, int firstSegment, int lastSegment);
    // Removes the last entry naming the same control, its handles with it; nothing when none does.
    void Remove(const SurfaceControl& control);
    // Takes the handles of the last entry naming the control off the page; the entry stays.
    void Deselect(const SurfaceControl& control);
    // Takes every entry's handles off the page; the entries stay.
    void DeselectAll();
    int Count() const { return static_cast<int>(entries_.size()); }
    // 1-based; throws std::out_of_range for a position with no entry.
    const SelectedEntry& Item(int position) const;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // Raises the running counter and gives its new value.
    int Counter();

    // Offsets of every entry from (x, y), in shown pixels; a free line's go into its segments' tags.
    void SetDiffs(ActivePage& page, float x, float y);
    // Whether a corner of the control (a line: an end point) lies within the bounds, edges included.
    bool IsInLoop(const SurfaceControl& control, float x1, float y1, float x2, float y2) const;
    // The rubber band: every element but grids with a corner inside joins the set.
    void MultiSelect(ActivePage& page, float x1, float y1, float x2, float y2);
    // Deletes the selected elements from the page and its model, marks the page changed and empties the
    // set; when it is the page context's own set, the set ends (the caller's reference is gone).
    void DeleteSelection(ActivePage& page);

    // Drags. Mouse positions are in twips within the pressed control.
    void SingleMouseDown(ActivePage& page, const SurfaceControl& control, int button, int shift, float x, float y);
    void SingleMouseMove(ActivePage& page, const SurfaceControl& control, int button, int shift, float x, float y);
    void MouseMoveEventForHeavyObjects(ActivePage& page, const SurfaceControl& control, int button, int shift,
                                       float x, float y);
    void MultiMoveFromLightObject(ActivePage& page, float x, float y);

private:
    void MultiMoveFromHeavyObject(ActivePage& page, const SurfaceControl& dragged, float dx, float dy);
    // Lets go of every entry and, when this is the page's own set, ends it.
    void Release(ActivePage& page);
    void WriteSegmentTags(ActivePage& page, const SelectedEntry& entry, float x, float y);
    float Zoom() const;

    const Session* session_;
    SelectionHandleMaker handles_;
    std::vector<SelectedEntry> entries_;
    int counter_ = 0;
    bool shouldHide_ = false;
    float grabX_ = 0, grabY_ = 0;
};

// The text of a free-line segment's tag and its four offsets read back (rounded half to even).
std::string SegmentTag(float dx1, float dy1, float dx2, float dy2);
std::vector<int> ReadSegmentTag(const std::string& tag);

} // namespace reader

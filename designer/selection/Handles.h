#pragma once
// The sizing handles of one selected element (a handle group) and the handle records. The group loads
// its handles as the next members of the surface's handle set, one contiguous run, placed by the
// element's layout; hiding, showing again at the element's current place, removing and clearing work
// on that run. The program-wide group receives the handle drags and resizes the element that the
// dragged handle belongs to.
#include "designer/selection/ControlGeometry.h"
#include "designer/selection/HandleLabel.h"

#include <memory>
#include <string>
#include <vector>

namespace designer {

class SelectionContext;

// One handle: its label, the element it belongs to and the group's number.
struct Handle {
    int HandleObject = 0;      // index of the label in `lbl`
    int GroupID = 0;           // the element's position in its kind's collection
    CanvasControl ControlObject;
    int ctlvbIndex = 0;        // the label's index in `lbl` (not the element's)
    std::string ctlName;       // not filled by the group
    long ctlTop = 0, ctlLeft = 0, ctlHeight = 0, ctlWidth = 0;
};

// Position numbers of each layout, in creation order.
enum class HandleLayout { None, Rectangle, Square, Oval, StraightLine, FreeLine };
const std::vector<int>& LayoutPositions(HandleLayout layout);
// The layout of a kind (none for a fake box); `shape` is an art shape's Shape value.
HandleLayout LayoutOf(std::optional<common::page::Kind> kind, int shape);

// Where a handle of a position number stands for a box (1 .. 12) or for line ends (13 .. 16, with the
// end point's x and y in `box.Left` and `box.Top`). False for any other number.
bool HandlePlace(int position, const ControlBox& box, float& left, float& top);

class Handles {
public:
    explicit Handles(SelectionContext& context);
    ~Handles(); // runs Clear
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    int FirstSegment() const { return firstSegment_; }
    int LastSegment() const { return lastSegment_; }
    bool IsMulti() const { return isMulti_; }

    // Draws the handles of one element. lngFirstSeg and lngLastSeg are a free line's segment range.
    void AddGroup(int iGroupID, const CanvasControl& ctl, bool MultiSelectOn, long lngFirstSeg,
                  long lngLastSeg);
    const Handle& Item(int position) const; // 1 .. Count
    int Count() const { return static_cast<int>(records_.size()); }
    const std::vector<Handle>& NewEnum() const { return records_; }
    // Unloads the group's labels; the records stay.
    void Remove(int iGroup = 0);
    void SelectRectangle(const CanvasControl& ctl);
    void SelectStraightLine(const CanvasControl& ctl);
    void Hide();
    void Unhide();
    // Unloads the group's labels, every fake box, and shows every rich text box again.
    void Clear();

    const CanvasControl& Element() const { return element_; }

    // One step of a handle drag (the program-wide group): Index is the label's index in `lbl`, X and
    // Y the pointer inside the handle in twips. Resizes the element that the handle belongs to, by the
    // handle's position number.
    void MouseMove(int Index, int Button, int Shift, float X, float Y);

private:
    void AddHandle(const CanvasControl& ctl, int position);
    // Loads the handles of a box or straight-line layout and brings the element to the front.
    void SelectLayout(const CanvasControl& ctl, HandleLayout layout);
    void SelectFreeLine(int first, int last);
    void ShowHandle(int label);
    void PlaceHandle(int label, const CanvasControl& ctl, int position);

    SelectionContext& context_;
    std::vector<Handle> records_;
    int groupNumber_ = 0;
    CanvasControl element_;
    bool isMulti_ = false;
    int firstSegment_ = 0, lastSegment_ = -1;
    int freeFirst_ = 0, freeLast_ = 0;
};

} // namespace designer

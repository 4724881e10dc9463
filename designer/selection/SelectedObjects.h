#pragma once
// The selection set: one record per selected element in the order of adding, each with its handle
// group; the multi-select mode that four menu items follow; the hiding of the handles during a drag;
// and the commands that work on the selection (move, rubber band, delete, copy, paste, numbering,
// alignment, selection by kind, field name from labels). The set is cleared by releasing it through
// its context, which runs Terminate.
#include "designer/selection/ControlGeometry.h"
#include "designer/selection/Handles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace designer {

class SelectionContext;
class frmDesign;

// An element to number: its control and its place when the command began.
struct ReadingEntry {
    CanvasControl control;
    float left = 0, top = 0;
    bool operator==(const ReadingEntry&) const = default;
};
// Reading order: top to bottom, and left to right between neighbours whose tops lie at most 5
// pixels apart; an element listed twice comes once.
std::vector<CanvasControl> ReadingOrder(std::vector<ReadingEntry> entries);

// The database field name made from the selected labels' captions (each followed by one blank).
std::string FieldNameFromCaptions(const std::string& captions);

class SelectedObject {
public:
    explicit SelectedObject(SelectionContext& context) : context_(context) {}
    int CollectionIndex = 0;
    long FirstSegment = 0, LastSegment = 0;
    float DiffX1 = 0, DiffY1 = 0, DiffX2 = 0, DiffY2 = 0;
    CanvasControl ctlObject;
    // The element's handle group, made on first use.
    designer::Handles& Handles();
    bool HasHandles() const { return handles_ != nullptr; }
    void ReleaseHandles() { handles_.reset(); }

private:
    SelectionContext& context_;
    std::unique_ptr<designer::Handles> handles_;
};

class SelectedObjects : public std::enable_shared_from_this<SelectedObjects> {
public:
    explicit SelectedObjects(SelectionContext& context) : context_(context) {}
    ~SelectedObjects();
    SelectedObjects(const SelectedObjects&) = delete;
    SelectedObjects& operator=(const SelectedObjects&) = delete;

    // --- The set (selection records, flags, counter) ------------------------------------------------
    SelectedObject& Item(int position); // 1 .. Count
    int Count() const { return static_cast<int>(records_.size()); }
    const std::vector<std::unique_ptr<SelectedObject>>& NewEnum() const { return records_; }
    bool ShouldHide() const { return shouldHide_; }
    void SetShouldHide(bool hide);
    bool MultiSelectMode() const { return multiSelectMode_; }
    void SetMultiSelectMode(bool on);
    SelectedObject& Add(int collectionIndex, const CanvasControl& control, long firstSegment,
                        long lastSegment);
    void Deselect(const CanvasControl& control);
    void Remove(const CanvasControl& control);
    int Counter();
    bool IsAlreadyAdded(const CanvasControl& control) const;
    // The release's termination: handles off, "Name Field" hidden, the document's path shown again.
    void Terminate();

    // --- Moving -----------------------------------------------------------------------------------
    void SetDiffs(float x, float y, int group);
    // x and y in twips, relative to the element; overwritten with pixels on a left-button press.
    void SingleMouseDown(const CanvasControl& control, int index, int button, int shift, float& x, float& y);
    void MouseMoveEventForHeavyObjects(const CanvasControl& control, int index, int button, int shift,
                                       float x, float y);
    void SingleMouseMove(const CanvasControl& control, int index, int button, int shift, float& x, float& y);
    // A drag that began on a shape, line or free line: x and y in canvas pixels.
    void MultiMoveFromLightObject(float x, float y);

    // --- Rubber band --------------------------------------------------------------------------------
    void MultiSelect(float x1, float y1, float x2, float y2);
    bool IsInLoop(const CanvasControl& control, float x1, float y1, float x2, float y2);

    // --- Deleting, copying, pasting -----------------------------------------------------------------
    void DeleteSelection();
    // Writes copy.xml for the selection and sets the copy marks and state. The file is put in place
    // whole: when it cannot be written the last copy file stays and std::runtime_error tells why.
    bool EditCopy(bool unused = false);
    void DeselectForCopying();
    void EditPaste();

    // --- Numbering, alignment, selection by kind, field names --------------------------------------
    void SetTabs();
    void SetRowsNumbersInColumn();
    void AlignVertical();
    void AlignHorizontal();
    void SelectAll();
    void SelectSome(const std::string& prefix);
    void LabelFieldName();

private:
    // The elements of the set take back what the gesture or command just done changed on their controls.
    void TakeBackRecords();
    void MultiMoveFromHeavyObject(float dx, float dy);
    // The controls that a group drag moves, looked up once for the drag instead of at every step.
    // Every change of the records, a deletion and the release forget them.
    struct DragTarget {
        const SelectedObject* record = nullptr;
        DesignControl* widget = nullptr;
        ShapeControl* shape = nullptr;
        std::vector<LineControl*> lines; // a straight line, or a free line's segments
    };
    void ResolveDragTargets();
    void ForgetDragTargets() { dragTargets_.clear(); }
    std::vector<DragTarget> dragTargets_;
    CanvasControl dragTargetsFor_;
    void Number(bool rows);
    // Adds every element of the kinds whose canvas set is wanted, in the order of Select All.
    void SelectKinds(const std::function<bool(const std::string& array)>& wanted);

    SelectionContext& context_;
    std::vector<std::unique_ptr<SelectedObject>> records_;
    short counter_ = 0;
    bool multiSelectMode_ = false, shouldHide_ = false;
    bool terminated_ = false;
    CanvasControl dragged_; // the element whose own drag moves the rest of the group
};

} // namespace designer

// The canvas's selection link over the designer's selection context.
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/SelectionLink.h"
#include "designer/selection/SelectionContext.h"

#include <stdexcept>

namespace designer {
namespace {

// Looks up the selection set through the context on each call instead of keeping it, so it goes on
// working after the context has released one set and made another.
class SelectionContextLink : public SelectionLink {
public:
    explicit SelectionContextLink(SelectionContext& context) : context_(context) {}

    bool IsAlreadyAdded(const CanvasControl& control) override {
        return context_.Selection().IsAlreadyAdded(control);
    }
    void Add(int collectionIndex, const CanvasControl& control, long first, long last) override {
        context_.Selection().Add(collectionIndex, control, first, last);
    }
    void Remove(const CanvasControl& control) override { context_.Selection().Remove(control); }
    bool MultiSelectMode() override { return context_.Selection().MultiSelectMode(); }
    int Count() override { return context_.Selection().Count(); }
    SelectionOffsets First() override {
        // Positions count from 1, so the caller must have seen Count() above 0. The offsets are
        // copied out, and the result does not follow later changes to the record.
        const SelectedObject& r = context_.Selection().Item(1);
        return {r.ctlObject, r.DiffX1, r.DiffY1, r.DiffX2, r.DiffY2, r.FirstSegment, r.LastSegment};
    }
    void Release() override { context_.ReleaseSelection(); }
    void SetShouldHide(bool hide) override {
        // The release of the handles may release the set; hold it across the call.
        std::shared_ptr<SelectedObjects> set = context_.SelectionRef();
        set->SetShouldHide(hide);
    }
    void SetDiffs(float x, float y, int group) override { context_.Selection().SetDiffs(x, y, group); }
    void SingleMouseDown(const CanvasControl& control, int index, int button, int shift, float& x,
                         float& y) override {
        // The local shared pointer keeps the set alive until the call returns, even if handling
        // the press makes the context drop its own reference. The same holds for the other
        // forwards that take SelectionRef.
        std::shared_ptr<SelectedObjects> set = context_.SelectionRef();
        set->SingleMouseDown(control, index, button, shift, x, y);
    }
    void MouseMoveEventForHeavyObjects(const CanvasControl& control, int index, int button, int shift, float x,
                                       float y) override {
        std::shared_ptr<SelectedObjects> set = context_.SelectionRef();
        set->MouseMoveEventForHeavyObjects(control, index, button, shift, x, y);
    }
    void MultiMoveFromLightObject(float x, float y) override {
        context_.Selection().MultiMoveFromLightObject(x, y);
    }
    void MultiSelect(float left, float top, float right, float bottom) override {
        std::shared_ptr<SelectedObjects> set = context_.SelectionRef();
        set->MultiSelect(left, top, right, bottom);
    }
    void DeleteSelection() override {
        std::shared_ptr<SelectedObjects> set = context_.SelectionRef();
        set->DeleteSelection();
    }
    void HandleMouseMove(int index, int button, int shift, float x, float y) override {
        // Handle drags go to the handle group, not to the set; index names the handle.
        context_.ProgramHandles().MouseMove(index, button, shift, x, y);
    }

private:
    SelectionContext& context_;
};

// Turns use of the canvas before SetSelection, or after ClearSelection, into an exception instead
// of a null dereference.
SelectionContext& Require(SelectionContext* context) {
    if (!context)
        throw std::logic_error("The canvas has no selection context");
    return *context;
}

} // namespace

// Keeps only a pointer to the selection context, which must therefore outlive its use here or be
// detached with ClearSelection. The adapter is owned by ownLink_, while link_ is the pointer in
// use, and any link set before is replaced.
void CanvasContext::SetSelection(SelectionContext& selection) {
    selection_ = &selection;
    ownLink_ = std::make_unique<SelectionContextLink>(selection);
    link_ = ownLink_.get();
}

void CanvasContext::ClearSelection() {
    // Compared before the reset, while ownLink_ still holds the adapter's address. A link that
    // came from elsewhere is left in place; the adapter's own pointer is cleared so that it does
    // not dangle.
    if (link_ == ownLink_.get())
        link_ = nullptr;
    ownLink_.reset();
    selection_ = nullptr;
}

SelectedObjects& CanvasContext::Selection() {
    return Require(selection_).Selection();
}
void CanvasContext::ReleaseSelection() {
    Require(selection_).ReleaseSelection();
}
// Unlike the accessors around it, this answers false without a context and does not throw.
bool CanvasContext::HasSelection() const {
    return selection_ && selection_->HasSelection();
}
Handles& CanvasContext::HandleGroup() {
    return Require(selection_).ProgramHandles();
}
void CanvasContext::ReleaseHandles() {
    Require(selection_).ReleaseProgramHandles();
}
CopyState& CanvasContext::Copy() {
    return Require(selection_).Copy();
}

} // namespace designer

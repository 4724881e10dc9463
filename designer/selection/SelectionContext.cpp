/*
 * Creates the selection set and the program-wide handle group on demand and takes them down again.
 * Both are built with a reference to the context, through which they reach the page, canvas and
 * shell. A release empties the context's pointer before the set's termination runs, so a nested
 * release finds nothing to do.
 */
#include "designer/selection/SelectionContext.h"

#include "designer/elements/ActivePage.h"

#include <stdexcept>

namespace designer {

SelectionContext::SelectionContext(SelectionServices services) : services_(std::move(services)) {}

SelectionContext::~SelectionContext() {
    // Terminates the set while the services and the handle group still exist.
    ReleaseSelection();
    programHandles_.reset();
}

std::shared_ptr<SelectedObjects> SelectionContext::SelectionRef() {
    if (!selection_)
        selection_ = std::make_shared<SelectedObjects>(*this);
    return selection_;
}

void SelectionContext::ReleaseSelection() {
    if (!selection_)
        return;
    // The set may be the one whose member asked for the release: it lives on in its caller's hold.
    std::shared_ptr<SelectedObjects> released = std::move(selection_);
    released->Terminate();
}

Handles& SelectionContext::ProgramHandles() {
    if (!programHandles_)
        programHandles_ = std::make_unique<Handles>(*this);
    return *programHandles_;
}

ActivePage& SelectionContext::Page() const {
    // The function object may itself be empty, and calling it then would throw a different
    // exception.
    ActivePage* page = services_.page ? services_.page() : nullptr;
    if (!page)
        throw std::runtime_error("Object variable or With block variable not set");
    return *page;
}

void SelectionContext::SelectPasted(common::page::Kind kind, int index) {
    using common::page::Kind;
    std::shared_ptr<SelectedObjects> set = SelectionRef();
    set->SetMultiSelectMode(true);
    // These two kinds are recorded directly, after a search for the place whose vbIndex matches;
    // the others go through the active control record, and without one nothing is added.
    if (kind == Kind::ArtShape || kind == Kind::StraightLine) {
        const CanvasControl control = CanvasControl::Of(kind, index);
        if (set->IsAlreadyAdded(control))
            return;
        int position = 0;
        Page().PageControls().WithCollection(kind, [&](auto& coll) {
            for (int p = 1; p <= coll.Count(); ++p)
                if (coll.Item(p)->vbIndex() == index)
                    position = p;
        });
        set->Add(position, control, index, 0);
        return;
    }
    if (ActiveControlView* record = ActiveControl())
        RunElementTest(*record, kind, index);
}

} // namespace designer

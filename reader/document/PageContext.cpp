#include "reader/document/PageContext.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/SelectedObjects.h"

namespace reader {

PageContext::PageContext(Session& session) : session_(session) {}

// The record goes first: letting go of it lets go of a selection that is not a multiple one.
PageContext::~PageContext() {
    active_.reset();
}

SelectedObjects& PageContext::Selection() {
    if (!selection_)
        selection_ = std::make_unique<SelectedObjects>(&session_, handleMaker_);
    return *selection_;
}

void PageContext::DiscardSelection() {
    // Moved out first: a group's teardown may look at the selection while its labels go.
    std::unique_ptr<SelectedObjects> ending = std::move(selection_);
    ending.reset();
}

ActiveControl& PageContext::Active() {
    if (!active_)
        active_ = std::make_unique<ActiveControl>(*this);
    return *active_;
}

void PageContext::ClearActive() {
    active_.reset();
}

} // namespace reader

/*
 * Makes the active control record on first use, drops it on request, and hands out the page and
 * the selection link that others set. The record keeps a reference to this context, so it must not
 * outlive the context.
 */
#include "designer/canvas/CanvasContext.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/SelectionLink.h"

#include <stdexcept>

namespace designer {

CanvasContext::CanvasContext(CanvasShell& shell, CtlPropsWindow& properties, frmDesign& surface)
    : shell_(shell), properties_(properties), surface_(surface) {}

CanvasContext::~CanvasContext() {
    // The record's termination speaks to the selection, which must still be there.
    activeControl_.reset();
}

void CanvasContext::SetPage(ActivePage* page, ActiveDocument* document) {
    page_ = page;
    document_ = document;
}

ActiveControl& CanvasContext::ActiveControlRecord() {
    if (!activeControl_)
        activeControl_ = std::make_unique<ActiveControl>(*this);
    return *activeControl_;
}

void CanvasContext::ReleaseActiveControl() {
    activeControl_.reset();
}

void CanvasContext::SetSelectionLink(SelectionLink& link) {
    link_ = &link;
}

// A link has to be set before the first call; until then this throws instead of returning a
// reference.
SelectionLink& CanvasContext::Link() {
    if (!link_)
        throw std::logic_error("The canvas has no selection");
    return *link_;
}

} // namespace designer

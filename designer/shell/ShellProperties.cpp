/*
 * Answers the Properties window's questions by passing each one on to the main window's canvas
 * state, selection or surface. It keeps no copies, so every answer reflects the moment of the call
 * and may differ after the selection or page changes.
 */
#include "designer/shell/ShellProperties.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/elements/frmDesign.h"
#include "designer/selection/SelectionContext.h"
#include "designer/shell/ShellState.h"
#include "designer/shell/frmMain.h"

#include <stdexcept>

namespace designer {

std::string ShellProperties::ActiveControlType() { return main_.CanvasState().ActiveControlRecord().ControlType(); }
int ShellProperties::ActiveCollectionIndex() { return main_.CanvasState().ActiveControlRecord().CollectionIndex(); }
int ShellProperties::ActiveFirstIndex() { return main_.CanvasState().ActiveControlRecord().FirstIndex(); }
void ShellProperties::DiscardActiveControl() { main_.CanvasState().ReleaseActiveControl(); }

void ShellProperties::SetActiveTo(common::page::Kind kind, int position) {
    main_.CanvasState().ActiveControlRecord().SetTo(kind, position);
}

int ShellProperties::SelectedCount() {
    SelectionContext* selection = main_.SelectionState();
    // There may be no selection context at all, or one with nothing selected; both count as 0.
    return selection && selection->HasSelection() ? selection->Selection().Count() : 0;
}

SelectedEntry ShellProperties::SelectedItem(int position) {
    // Positions start at 1: with three objects selected, 1 to 3 are valid while 0 and 4 throw.
    // With no selection context the count is 0, so every position throws before the pointer is
    // used below.
    if (position < 1 || position > SelectedCount())
        throw std::out_of_range("Invalid procedure call or argument");
    const SelectedObject& r = main_.SelectionState()->Selection().Item(position);
    return {r.ctlObject.KindShown(), r.CollectionIndex};
}

ActivePage* ShellProperties::Page() { return main_.CanvasState().Page(); }
void ShellProperties::RepaintCanvas() { main_.Canvas().Refresh(); }
void ShellProperties::FocusCanvas() { main_.Surface().setFocus(); }
std::string ShellProperties::PropertyWindowKind() { return GetPropertyWindowKind(); }
// The prefix is needed because this member hides the free function of the same name and would
// otherwise call itself.
void ShellProperties::SetPropertyWindowKind(const std::string& kind) { designer::SetPropertyWindowKind(kind); }

} // namespace designer

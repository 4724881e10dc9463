// The main window's side of the page layout: the layout commands and the sizing handles of the open
// document, the window services the commands ask for, and the surface events that select a text box.
#include "reader/shell/frmMain.h"

#include "reader/document/ActiveControl.h"
#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/SurfaceEvents.h"
#include "reader/layout/Handles.h"
#include "reader/layout/PageLayout.h"
#include "reader/shell/LayoutJoin.h"
#include "reader/shell/modMain.h"

#include "common/text/Text.h"

#include <QFrame>
#include <QLabel>

namespace reader {

// Ties page layout to the open document: SetUpLayout builds the layout object, the handles and the
// command adapter, gives the adapter to the command interpreter and puts SurfaceHooks in front of
// the ordinary surface handler. From then on a press or release goes through the hooks to that
// handler, and a layout keyword from the interpreter goes through Run to PageLayout. ReleaseLayout
// undoes the wiring before it destroys the parts, because the surface and the interpreter were
// given plain pointers to them. Keywords Run does not know are ignored.
void LayoutStatements::Run(const std::string& keyword, const std::string& parameter, CommandState&) {
    if (keyword == "ControlGroupInsert")
        commands_.ControlGroupInsert(parameter);
    else if (keyword == "ControlGroupRemove")
        commands_.ControlGroupRemove(parameter);
    else if (keyword == "DocumentSectionInsert")
        commands_.DocumentSectionInsert(parameter);
}

// The element tests behind the press select the element through the document's selection set, which
// draws its handles; every release places them again.
void SurfaceHooks::MouseDown(ControlKind kind, int index, int button, int shift, int x, int y) {
    inner_.MouseDown(kind, index, button, shift, x, y);
}

void SurfaceHooks::MouseUp(ControlKind kind, int index) {
    inner_.MouseUp(kind, index);
    // The inner handler goes first so that the handles are placed after whatever the release
    // changed.
    handles_.PlaceHandles();
}

void SurfaceHooks::BackgroundDown(int button, int shift, int x, int y) {
    inner_.BackgroundDown(button, shift, x, y);
}

void SurfaceHooks::BackgroundUp() {
    inner_.BackgroundUp();
    handles_.PlaceHandles();
}

void frmMain::SetUpLayout() {
    // HookSurface does nothing while hooks_ is set, so without this a second call would leave the
    // old hooks in front of handles that are about to be replaced. With no document, everything
    // stays released.
    ReleaseLayout();
    if (!doc_)
        return;
    layout_ = std::make_unique<PageLayout>(*doc_, *this);
    handles_ = std::make_unique<SurfaceHandles>(*doc_);
    layoutCommands_ = std::make_unique<LayoutStatements>(*layout_);
    if (commands_)
        commands_->SetLayoutCommands(layoutCommands_.get());
    HookSurface();
}

void frmMain::HookSurface() {
    if (hooks_ || !events_ || !handles_)
        return;
    hooks_ = std::make_unique<SurfaceHooks>(*events_, *handles_);
    surface_->SetHandlers(hooks_.get());
}

void frmMain::ReleaseLayout() {
    if (hooks_) {
        // A handler installed since then is left in place; only our own hooks are swapped back for
        // the ordinary handler.
        if (surface_->Handlers() == hooks_.get())
            surface_->SetHandlers(events_.get());
        hooks_.reset();
    }
    if (commands_)
        commands_->SetLayoutCommands(nullptr);
    layoutCommands_.reset();
    handles_.reset();
    layout_.reset();
}

void frmMain::ReleaseSelection() {
    if (handles_)
        handles_->ReleaseSelection();
}

void frmMain::PlaceHandles() {
    if (handles_)
        handles_->PlaceHandles();
}

void frmMain::SetStretchHandlesVisible(bool visible) {
    if (!handles_)
        return;
    for (auto& [index, label] : handles_->lbl)
        if (index >= 1)
            label->setVisible(visible);
}

void frmMain::WriteSysLog(const std::string& line) {
    modMain::WriteSysLog(line);
}

float frmMain::BarPercent() {
    const int strip = pctBlueBar->width();
    // A label 50 wide in a strip 200 wide gives 25; a strip of no width gives 0 rather than a
    // division by zero.
    return strip > 0 ? static_cast<float>(lblBlueBar->width()) / static_cast<float>(strip) * 100.0f : 0.0f;
}

std::string frmMain::DataFolder() {
    return modMain::DataFolder();
}

void frmMain::StopCommands() {
    commands_->State().ScriptStopFlag = true;
}

void frmMain::SetControlByTableAndFieldAndRow(const std::string& table, const std::string& field, int row) {
    if (!doc_ || !doc_->HasPage())
        return;
    ActivePage& page = doc_->Page();
    ActiveControl& active = doc_->Context().Active();
    const QString t = common::FromAnsi(table), f = common::FromAnsi(field);
    // Table, field and row must all agree; the first match ends the search, with text boxes tried
    // before drop-downs and check boxes.
    auto matches = [&](const auto* control) {
        return control->TableName() == t && control->FieldName() == f && control->RowNumber() == row;
    };
    auto focus = [](QWidget* control) {
        if (control->isVisible() && control->isEnabled())
            control->setFocus(Qt::OtherFocusReason);
    };
    for (auto& [index, box] : surface_->txt)
        if (index > 0 && matches(box)) {
            // The test goes first, so the control has been through it even when focus then skips a
            // hidden or disabled widget.
            active.TextBoxTest(page, index);
            focus(box->axText());
            return;
        }
    for (auto& [index, box] : surface_->cbo)
        if (index > 0 && matches(box)) {
            active.DropDownBoxTest(page, index);
            focus(box);
            return;
        }
    for (auto& [index, box] : surface_->chk)
        if (index > 0 && matches(box)) {
            active.CheckBoxTest(page, index);
            focus(box);
            return;
        }
}

} // namespace reader

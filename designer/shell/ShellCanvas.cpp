// What the canvas and the selection ask of the main window.
#include "designer/shell/frmMain.h"

#include "designer/canvas/DesignCanvas.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/OwnFields.h"
#include "designer/shell/ShellState.h"
#include "designer/support/Help.h"

#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace designer {

// These members forward to free functions of the same names, so the state lives outside the window
// and is shared with other code that calls those functions. The designer:: prefix is essential:
// without it the member name hides the free function and each call would run into itself.
const InsertTool& frmMain::GetInsertTool() const { return designer::GetInsertTool(); }
void frmMain::SetInsertTool(const InsertTool& tool) { designer::SetInsertTool(tool); }
bool frmMain::GetMouseIsDown() const { return designer::GetMouseIsDown(); }
void frmMain::SetMouseIsDown(bool down) { designer::SetMouseIsDown(down); }
bool frmMain::GetToolsEnabled() const { return designer::GetToolsEnabled(); }
float frmMain::GetGrabRatioX() const { return designer::GetGrabRatioX(); }
float frmMain::GetGrabRatioY() const { return designer::GetGrabRatioY(); }
void frmMain::SetGrabRatioX(float ratio) { designer::SetGrabRatioX(ratio); }
void frmMain::SetGrabRatioY(float ratio) { designer::SetGrabRatioY(ratio); }
std::string frmMain::PropertyWindowKind() const { return designer::GetPropertyWindowKind(); }
void frmMain::SetPropertyWindowKind(const std::string& kind) { designer::SetPropertyWindowKind(kind); }

// The cursor is set on the main window, and child widgets that have not set a cursor of their own
// show it too.
void frmMain::SetMousePointer(ShellPointer pointer) {
    switch (pointer) {
    case ShellPointer::Default: setCursor(Qt::ArrowCursor); break;
    case ShellPointer::Cross: setCursor(Qt::CrossCursor); break;
    case ShellPointer::Hourglass: setCursor(Qt::WaitCursor); break;
    }
}

namespace {
// Maps an item to its action for MenuEnabled and SetMenuEnabled, which use the result without a
// null check. A new ShellMenuItem therefore needs a case here before it is passed to either.
QAction* MenuOf(const frmMain& w, ShellMenuItem item) {
    switch (item) {
    case ShellMenuItem::AlignHorizontal: return w.mnuAlignHorizontal;
    case ShellMenuItem::AlignVertical: return w.mnuAlignVertical;
    case ShellMenuItem::SetTabs: return w.mnuSetTabs;
    case ShellMenuItem::EditGroupMake: return w.mnuEditGroupMake;
    }
    return nullptr;
}
} // namespace

bool frmMain::MenuEnabled(ShellMenuItem item) const { return MenuOf(*this, item)->isEnabled(); }
void frmMain::SetMenuEnabled(ShellMenuItem item, bool enabled) { MenuOf(*this, item)->setEnabled(enabled); }
// Visibility is read from and set on the action, so widgets that show this action, such as its
// toolbar button, follow it.
bool frmMain::FieldsButtonVisible() const { return fieldsButtonAction_->isVisible(); }
void frmMain::SetFieldsButtonVisible(bool visible) { fieldsButtonAction_->setVisible(visible); }
// Text leaves the window in the local 8-bit encoding, and characters it cannot represent are lost
// on the way. SetFullPath and SetPageIndicator convert in the other direction.
std::string frmMain::FullPathText() const { return txtFullPath->text().toLocal8Bit().toStdString(); }
void frmMain::SetPageIndicator(const std::string& caption) { setPageLabel(common::FromAnsi(caption)); }
bool frmMain::PasteStraightDown() const { return mnuPasteStraightDown->isChecked(); }
bool frmMain::PasteAutoIncrement() const { return mnuPasteAutoIncrement->isChecked(); }

void frmMain::UnloadFieldWindows() {
    // topLevelWidgets() returns a list of its own, so closing windows does not disturb the loop.
    // The windows are recognised by object name, so renaming either one in its own class must be
    // matched here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmFieldList") || w->objectName() == QLatin1String("frmFieldsOnPage"))
            w->close();
}

int frmMain::GetHighestRowNumber(const std::string& tableName) {
    // The page is reached only after both checks; without a document or a page the answer is 0.
    if (!document_ || !document_->HasPage())
        return 0;
    return HighestRowNumber(Page().Surface(), tableName);
}

// This overload serves the selection's own enum but switches the same four actions as the
// ShellMenuItem one, so whichever call comes last decides the state.
void frmMain::SetMenuEnabled(SelectionMenu item, bool enabled) {
    switch (item) {
    case SelectionMenu::AlignHorizontal: mnuAlignHorizontal->setEnabled(enabled); break;
    case SelectionMenu::AlignVertical: mnuAlignVertical->setEnabled(enabled); break;
    case SelectionMenu::SetTabs: mnuSetTabs->setEnabled(enabled); break;
    case SelectionMenu::EditGroupMake: mnuEditGroupMake->setEnabled(enabled); break;
    }
}

void frmMain::SetFullPath(const std::string& text) { setFullPath(common::FromAnsi(text)); }
bool frmMain::IsPropertyWindowOpen() const { return designer::IsPropertyWindowOpen(); }

void frmMain::ShowHelpTopic(const std::string& key) { designer::ShowHelpTopic(key); }

// Stores the choice, then paints it. A density of 8 writes LayoutGrid=dots and DotDensity=8.
void frmMain::DrawGridDots(int density) {
    common::WriteIniValue("GENERAL", "LayoutGrid", "dots");
    common::WriteIniValue("GENERAL", "DotDensity", std::to_string(density));
    canvas_->PaintGridDots(density);
}

// Shares the LayoutGrid key with DrawGridDots, so the last of the two called decides which grid is
// on record. DotDensity is left alone, and an earlier density stays stored while lines are shown.
void frmMain::DrawRuleLines(const std::string& kind) {
    common::WriteIniValue("GENERAL", "LayoutGrid", "lines");
    common::WriteIniValue("GENERAL", "RuleLines", kind);
    canvas_->PaintRuleLines(kind);
}

} // namespace designer

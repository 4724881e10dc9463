// The Edit menu: copy and paste, selecting by kind, tabs and rows, alignment, and the document's
// embedded control groups.
#include "designer/shell/frmMain.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/frmControlGroups.h"
#include "designer/shell/ShellSeams.h"

#include "common/Dialogs.h"
#include "common/Errors.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/ValueRules.h"
#include "common/WorkingFolder.h"

#include <QAction>

namespace designer {

namespace {

// A group name stands inside the footer's tag text: it may not hold what would end or split a tag.
std::optional<char> ReservedIn(const std::string& name) {
    for (char c : {'<', '>', '|', '^'})
        if (name.find(c) != std::string::npos)
            return c;
    return std::nullopt;
}

} // namespace

void frmMain::ConnectEditCommands() {
    const auto on = [this](QAction* a, const char* name, std::function<void()> body) {
        connect(a, &QAction::triggered, this, [this, name, body] {
            common::Guarded(name, [&] {
                if (document_ && IsDocumentOpen())
                    body();
            });
        });
    };
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    const auto some = [](std::initializer_list<const char*> arrays) {
        return [arrays] {
            if (Selection().selectSome)
                for (const char* a : arrays)
                    Selection().selectSome(a);
        };
    };
    on(mnuEditCopy, "mnuEditCopy_Click", [call] { call(Selection().copy); });
    on(mnuEditPaste, "mnuEditPaste_Click", [call] {
        call(Selection().paste);
        // The pasted elements are copied at once, so the next paste lays them out one step further.
        call(Selection().copy);
    });
    on(mnuSelAll, "mnuSelAll_Click", [call] { call(Selection().selectAll); });
    on(mnuSelDataEntryControls, "mnuSelDataEntryControls_Click", some({"cbo", "cmd", "chk", "txt", "grd"}));
    on(mnuSelCheck, "mnuSelCheck_Click", some({"chk"}));
    on(mnuSelCBO, "mnuSelCBO_Click", some({"cbo"}));
    on(mnuSelGrid, "mnuSelGrid_Click", some({"grd"}));
    on(mnuSelLabels, "mnuSelLabels_Click", some({"lab"}));
    on(mnuSelLines, "mnuSelLines_Click", some({"lin", "fln"}));
    on(mnuSelText, "mnuSelText_Click", some({"txt"}));
    on(mnuSetTabs, "mnuSetTabs_Click", [call] { call(Selection().setTabs); });
    on(mnuSetRowsNumbersInColumn, "mnuSetRowsNumbersInColumn_Click", [call] { call(Selection().setRowsNumbersInColumn); });
    on(mnuViewTabs, "mnuViewTabs_Click", [this] { Page().ShowTabs(true); });
    on(mnuClearText, "mnuClearText_Click", [this] { Page().ShowTabs(false); });
    const auto align = [this, call](const std::function<void()>& how) {
        call(how);
        call(Selection().release);
        // A move like any other: the page is changed, so a page switch stores it, and Undo can go back.
        Page().SetIsDirty(true);
        Page().PageSave(true);
    };
    on(mnuAlignHorizontal, "mnuAlignHorizontal_Click", [align] { align(Selection().alignHorizontal); });
    on(mnuAlignVertical, "mnuAlignVertical_Click", [align] { align(Selection().alignVertical); });
    on(mnuEditGroupMake, "mnuEditGroupMake_Click", [this] { mnuEditGroupMake_Click(); });
    on(mnuEditGroupView, "mnuEditGroupView_Click", [this] {
        frmControlGroups groups(this);
        groups.exec();
    });
    connect(cmdFields, &QPushButton::clicked, this, [this, call] {
        common::Guarded("cmdFields_Click", [&] {
            if (!document_)
                return;
            call(Selection().labelFieldName);
            Page().SetIsDirty(true);
        });
    });
}

void frmMain::mnuEditGroupMake_Click() {
    if (!Selection().count || Selection().count() == 0) {
        common::MsgBox(QStringLiteral("First, you must select one or more controls."), common::MsgButtons::OK,
                       common::MsgIcon::Information, QStringLiteral("Not so fast . . ."), 1, this);
        return;
    }
    QString prompt = QStringLiteral("This screen creates an insertable section object in this form. It was "
                                    "orignally designed to provide flexibility in arranging sections of a "
                                    "resume. \r\n\r\nPlease enter a unique name for this section.");
    for (;;) {
        const std::optional<QString> answer =
            common::InputBox(prompt, QStringLiteral("Make Document Section"), {}, false, this);
        const std::string name = answer ? common::ToAnsi(*answer) : std::string();
        if (name.empty()) {
            common::MsgBox(QStringLiteral("No action was taken."), common::MsgButtons::OK, common::MsgIcon::Information,
                           QStringLiteral("No name was entered, so . . ."), 1, this);
            return;
        }
        if (const std::optional<char> reserved = ReservedIn(name)) {
            common::MsgBox(common::FromAnsi(common::ReservedCharacterMessage(*reserved)), common::MsgButtons::OK,
                           common::MsgIcon::Information, QStringLiteral("Reserved Character."), 1, this);
            continue;
        }
        if (Selection().copy)
            Selection().copy();
        const std::string copied = common::GetFileData(common::WorkingFolder() + "copy.xml");
        const std::string closing = "</@#$%" + name + ">";
        if (document_->FooterText().find(closing) == std::string::npos) {
            std::string block = copied;
            const std::string marker = "copy.xml>", named = "@#$%" + name + ">";
            for (std::size_t at = block.find(marker); at != std::string::npos; at = block.find(marker, at + named.size()))
                block.replace(at, marker.size(), named);
            document_->SetFooterText(document_->FooterText() + block);
            document_->SetIsDirty(true);
            common::MsgBox(QStringLiteral("If you want to delete the original at this point, you can. You will still "
                                          "be able to retrieve the copy. To do so, place a button on the screen with "
                                          "using the command, ''InsertSection.''"),
                           common::MsgButtons::OK, common::MsgIcon::Information,
                           QStringLiteral("Done! The control group, ") + common::FromAnsi(name) +
                               QStringLiteral(", has just been embedded into the document."),
                           1, this);
            return;
        }
        prompt = QStringLiteral("The control group name that you entered was not unique. Please try again.\r\n\r\n"
                                "If you want to delete this group, please select the ''List Embedded Control "
                                "Groups'' item from the Edit Menu.");
    }
}

} // namespace designer

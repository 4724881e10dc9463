// The Edit menu: copy and paste, selecting by kind, tabs and rows, alignment, and the document's
// embedded control groups.
#include "designer/shell/frmMain.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/frmControlGroups.h"
#include "designer/selection/SelectionContext.h"
#include "designer/shell/ShellSeams.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "common/page/Kinds.h"

#include <QAction>

namespace designer {

namespace {

// A group name stands inside the footer's tag text: it may not hold what would end or split a tag.
std::optional<char> ReservedIn(const std::string& name) {
    // The characters are tried in this order, not in the order they stand in the name: for "a|b<c"
    // the answer is '<', though '|' comes first in the text. A name free of all four gives
    // nullopt.
    for (char c : {'<', '>', '|', '^'})
        if (name.find(c) != std::string::npos)
            return c;
    return std::nullopt;
}

// The Edit menu's calls into the window's own selection set, asked for at each call: a paste or an
// alignment releases the set, and the next use makes a fresh one.
SelectionCommands DocumentSelection(frmMain& w) {
    // Turns a body that works on a set into a command that can be stored. The body is copied in
    // but the window is held by reference, so the commands may outlive this function but not the
    // window.
    const auto with = [&w](auto body) {
        return [&w, body](const auto&... args) {
            SelectionContext* context = w.SelectionState();
            if (!context)
                return;
            // The command may release the set it runs on.
            const std::shared_ptr<SelectedObjects> set = context->SelectionRef();
            // The set stays alive until the body returns, because the shared pointer above holds
            // it even if the context drops its own.
            body(*set, args...);
        };
    };
    SelectionCommands c;
    c.count = [&w] {
        SelectionContext* context = w.SelectionState();
        // HasSelection is asked before Selection, so counting touches a set only when there is
        // one. A window without a context counts as 0, which mnuEditGroupMake_Click takes as
        // nothing selected.
        return context && context->HasSelection() ? context->Selection().Count() : 0;
    };
    c.copy = with([](SelectedObjects& s) {
        s.DeselectForCopying();
        s.EditCopy(false);
    });
    c.paste = with([](SelectedObjects& s) { s.EditPaste(); });
    c.selectAll = with([](SelectedObjects& s) { s.SelectAll(); });
    c.selectSome = with([](SelectedObjects& s, const std::string& array) { s.SelectSome(array); });
    c.alignHorizontal = with([](SelectedObjects& s) { s.AlignHorizontal(); });
    c.alignVertical = with([](SelectedObjects& s) { s.AlignVertical(); });
    c.setTabs = with([](SelectedObjects& s) { s.SetTabs(); });
    c.setRowsNumbersInColumn = with([](SelectedObjects& s) { s.SetRowsNumbersInColumn(); });
    c.labelFieldName = with([](SelectedObjects& s) { s.LabelFieldName(); });
    // Release goes to the context itself, since it is the context that gives up its set; going
    // through the wrapper above would fetch the set first.
    c.release = [&w] {
        if (SelectionContext* context = w.SelectionState())
            context->ReleaseSelection();
    };
    return c;
}

// Installed commands take the place of the window's own. The choice is made anew at each call, so
// callers ask again at each click instead of storing the result.
SelectionCommands Edits(frmMain& w) {
    return SelectionCommandsInstalled() ? Selection() : DocumentSelection(w);
}

} // namespace

// Run this once per window: a second call would connect the actions again, and one click would
// then carry out its command twice.
void frmMain::ConnectEditCommands() {
    // Wraps a menu body so that it runs under Guarded and only while a document is open; otherwise
    // the click does nothing. The name is kept as a bare pointer until the click, so pass a string
    // literal.
    const auto on = [this](QAction* a, const char* name, std::function<void()> body) {
        connect(a, &QAction::triggered, this, [this, name, body] {
            common::Guarded(name, [&] {
                if (document_ && IsDocumentOpen())
                    body();
            });
        });
    };
    // A command set may leave members empty, and calling an empty std::function throws, so an
    // empty one is passed over here.
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // The kinds are kept by value: an initializer list would refer to a temporary gone by the click.
    const auto some = [this](std::initializer_list<common::page::Kind> kinds) {
        // The commands are fetched at the click, then selectSome runs once per kind in the order
        // listed: the lines item asks for StraightLine first and FreeLine second.
        return [this, chosen = std::vector<common::page::Kind>(kinds.begin(), kinds.end())] {
            const SelectionCommands edits = Edits(*this);
            if (edits.selectSome)
                for (const common::page::Kind kind : chosen)
                    edits.selectSome(std::string(common::page::Facts(kind).array));
        };
    };
    on(mnuEditCopy, "mnuEditCopy_Click", [this, call] { call(Edits(*this).copy); });
    on(mnuEditPaste, "mnuEditPaste_Click", [this, call] {
        call(Edits(*this).paste);
        // The pasted elements are copied at once, so the next paste lays them out one step further.
        call(Edits(*this).copy);
    });
    on(mnuSelAll, "mnuSelAll_Click", [this, call] { call(Edits(*this).selectAll); });
    using common::page::Kind;
    on(mnuSelDataEntryControls, "mnuSelDataEntryControls_Click",
       some({Kind::DropDownBox, Kind::PushButton, Kind::CheckBox, Kind::TextBox, Kind::GridBox}));
    on(mnuSelCheck, "mnuSelCheck_Click", some({Kind::CheckBox}));
    on(mnuSelCBO, "mnuSelCBO_Click", some({Kind::DropDownBox}));
    on(mnuSelGrid, "mnuSelGrid_Click", some({Kind::GridBox}));
    on(mnuSelLabels, "mnuSelLabels_Click", some({Kind::LabelBox}));
    on(mnuSelLines, "mnuSelLines_Click", some({Kind::StraightLine, Kind::FreeLine}));
    on(mnuSelText, "mnuSelText_Click", some({Kind::TextBox}));
    on(mnuSetTabs, "mnuSetTabs_Click", [this, call] { call(Edits(*this).setTabs); });
    on(mnuSetRowsNumbersInColumn, "mnuSetRowsNumbersInColumn_Click",
       [this, call] { call(Edits(*this).setRowsNumbersInColumn); });
    on(mnuViewTabs, "mnuViewTabs_Click", [this] { Page().ShowTabs(true); });
    on(mnuClearText, "mnuClearText_Click", [this] { Page().ShowTabs(false); });
    // Both alignments end alike: the set is released after the move, then the page is marked as
    // changed and saved, so the save sees the aligned positions.
    const auto align = [this, call](const std::function<void()>& how) {
        call(how);
        call(Edits(*this).release);
        // A move like any other: the page is changed, so a page switch stores it, and Undo can go back.
        Page().SetIsDirty(true);
        Page().PageSave(true);
    };
    // The command is passed by reference out of the temporary that Edits returns. That temporary
    // lives until the whole call ends, so the reference holds while align runs; storing it for
    // later would leave it dangling.
    on(mnuAlignHorizontal, "mnuAlignHorizontal_Click", [this, align] { align(Edits(*this).alignHorizontal); });
    on(mnuAlignVertical, "mnuAlignVertical_Click", [this, align] { align(Edits(*this).alignVertical); });
    on(mnuEditGroupMake, "mnuEditGroupMake_Click", [this] { mnuEditGroupMake_Click(); });
    on(mnuEditGroupView, "mnuEditGroupView_Click", [this] {
        frmControlGroups groups(this);
        groups.exec();
    });
    // This is a push button, not a QAction, so it cannot go through the helper above and repeats
    // the Guarded wrapping itself.
    connect(cmdFields, &QPushButton::clicked, this, [this, call] {
        common::Guarded("cmdFields_Click", [&] {
            if (!document_)
                return;
            call(Edits(*this).labelFieldName);
            Page().SetIsDirty(true);
        });
    });
}

// Embeds the selected controls in the document under a name: the selection is copied, read back
// from copy.xml in the working folder, its tags are renamed to the group, and the block is added
// to the footer text.
void frmMain::mnuEditGroupMake_Click() {
    const SelectionCommands edits = Edits(*this);
    if (!edits.count || edits.count() == 0) {
        common::MsgBox(QStringLiteral("First, you must select one or more controls."), common::MsgButtons::OK,
                       common::MsgIcon::Information, QStringLiteral("Not so fast . . ."), 1, this);
        return;
    }
    QString prompt = QStringLiteral("This screen creates an insertable section object in this form. It was "
                                    "orignally designed to provide flexibility in arranging sections of a "
                                    "resume. \r\n\r\nPlease enter a unique name for this section.");
    // Asks until a name is accepted or none is given. A reserved character or a name already in
    // use starts another round.
    for (;;) {
        const std::optional<QString> answer =
            common::InputBox(prompt, QStringLiteral("Make Document Section"), {}, false, this);
        // Cancel and an empty entry both become the empty string, so they end the same way.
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
        if (edits.copy)
            edits.copy();
        const std::string copied = common::GetFileData(common::WorkingFolder() + "copy.xml");
        // The closing tag serves as the test for a name in use. With its '>' it matches whole
        // names only: for Work it is "</@#$%Work>", which is not found in "</@#$%WorkHistory>".
        const std::string closing = "</@#$%" + name + ">";
        if (document_->FooterText().find(closing) == std::string::npos) {
            std::string block = copied;
            const std::string marker = "copy.xml>", named = "@#$%" + name + ">";
            // The marker has no opening bracket, so it fits both ends of a block: "<copy.xml>"
            // becomes "<@#$%Work>" and "</copy.xml>" becomes "</@#$%Work>". The search goes on
            // behind the inserted text; a group named copy.xml would otherwise be found again
            // forever.
            for (std::size_t at = block.find(marker); at != std::string::npos; at = block.find(marker, at + named.size()))
                block.replace(at, marker.size(), named);
            // The block goes behind the groups already in the footer. The footer belongs to the
            // document and not to a page, so the document is marked as changed, which makes
            // bttnClose_Click offer to save.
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
        // Only the prompt changes for the next round; the footer is left as it was.
        prompt = QStringLiteral("The control group name that you entered was not unique. Please try again.\r\n\r\n"
                                "If you want to delete this group, please select the ''List Embedded Control "
                                "Groups'' item from the Edit Menu.");
    }
}

} // namespace designer

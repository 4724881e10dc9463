/*
 * Shared steps for wizard forms that ask for a field, its table and its row. The boxes are filled
 * first, a field name can then be checked against the whole document, and a last check decides
 * whether the form's answers may be used. The form's widgets are looked up by object name, and a
 * missing one throws. The last check takes the main table from the second item of the table box,
 * so that box must have been filled by SetTableList.
 */
#include "designer/wizards/ActiveWizard.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "designer/document/ActiveDocument.h"
#include "designer/support/Catalogues.h"

#include <QCheckBox>
#include <QComboBox>
#include <string_view>

namespace designer {

namespace {

QComboBox& Combo(QWidget& form, const char* name) {
    auto* box = form.findChild<QComboBox*>(name);
    if (!box)
        throw std::runtime_error(std::string("Object required: ") + name);
    return *box;
}

bool Repeating(QWidget& form) {
    auto* box = form.findChild<QCheckBox*>("chkIsRepeatingField");
    if (!box)
        throw std::runtime_error("Object required: chkIsRepeatingField");
    return box->isChecked();
}

std::string Text(const QComboBox& box) {
    return common::ToAnsi(box.currentText());
}

bool Blank(const std::string& s) {
    return common::Trim(s).empty();
}

// Equal but for the case of the letters A to Z; `lower` is in lower case already.
bool SameLetters(std::string_view text, std::string_view lower) {
    // With equal lengths, one index serves both strings in the loop.
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains `what` is not
    // replaced again. `what` must not be empty, since an empty string is found at every position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

// Holds and owns the one current wizard; assigning another destroys the one before it.
std::unique_ptr<ActiveWizard>& CurrentWizard() {
    static std::unique_ptr<ActiveWizard> current;
    return current;
}

void ActiveWizard::SetRowCombo(QComboBox& box) {
    QStringList rows;
    // Rows run from 0 to 100, so in a box that was empty before, an item's index equals its row
    // number.
    for (int n = 0; n <= 100; ++n)
        rows.append(QString::number(n));
    box.addItems(rows); // in one insertion
    box.setCurrentIndex(0);
}

void ActiveWizard::SetTableList(QComboBox& box, ActiveDocument& document) {
    // The first name that is not blank wins: database table, then workflow, then document. A
    // document named "Orders.dsgn" without the other two gives "Orders".
    std::string main = !Blank(document.DatabaseTableName()) ? document.DatabaseTableName()
                       : !Blank(document.WorkflowName())    ? document.WorkflowName()
                       : !Blank(document.NameOfDocument())  ? document.NameOfDocument()
                                                            : std::string();
    ReplaceAll(main, ".dsgn", "");
    // Items go in by the list: each insertion into an editable box also updates its completer.
    box.addItems({QString(), common::FromAnsi(main)});
    // Index 1 is the main table only if the box was empty on entry. FinalCheck reads the same
    // position, so the blank item must stay first and the main name second.
    box.setCurrentIndex(1);
    if (box.isEditable())
        box.setEditText(common::FromAnsi(main));
    // The outer bars give each name a bar on both sides, so a whole name is matched and not a part
    // of a longer one. This call also rebuilds the catalogue's table notes and table list.
    std::string tables = "|" + GetDocumentTables(document) + "|";
    ReplaceAll(tables, "|" + main + "|", "|");
    QStringList others;
    std::size_t start = 0;
    while (start < tables.size()) {
        std::size_t bar = tables.find('|', start);
        if (bar == std::string::npos)
            bar = tables.size();
        // Bars that stand side by side enclose nothing and are skipped: "|A||B|" yields A and B.
        if (bar > start)
            others.append(common::FromAnsi(tables.substr(start, bar - start)));
        start = bar + 1;
    }
    box.addItems(others);
}

void ActiveWizard::ControlGridOptions(QWidget& form) {
    // The table and row boxes can be used only while the repeating box is checked. FinalCheck
    // reads their texts even when they are disabled.
    const bool on = Repeating(form);
    Combo(form, "cboTableName").setEnabled(on);
    Combo(form, "cboRowNum").setEnabled(on);
}

void ActiveWizard::Validate(QWidget& form, ActiveDocument& document, const std::string& rowText) {
    QComboBox& box = Combo(form, "cboFieldName");
    const std::string name = Text(box);
    if (Blank(name))
        return;
    // Catalogue entries are "NAME (row)"; the same name may stand again in another row.
    const std::string wanted = common::Lower(common::Trim(name));
    const std::string row = common::Trim(rowText);
    // Reading the fields also empties and regathers the catalogue's field notes. The string must
    // live as long as the loop, because the entries below are views into it.
    const std::string fields = GetDocumentFields(document);
    const std::string_view all(fields);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t bar = all.find('|', start);
        if (bar == std::string::npos)
            bar = all.size();
        const std::string_view entry = all.substr(start, bar - start);
        start = bar + 1;
        // The last " (" is taken, since a name may hold brackets itself: "Total (net) (3)" splits
        // at 11 into "Total (net)" and row "3".
        const std::size_t open = entry.rfind(" (");
        // An empty entry has no " (" and stops at the first test, so back() is not called on it.
        if (open == std::string::npos || entry.back() != ')')
            continue;
        // The row is compared as text, so "03" and "3" count as different rows.
        if (SameLetters(entry.substr(0, open), wanted) && entry.substr(open + 2, entry.size() - open - 3) == row) {
            common::MsgBox("You already have a field with this name.", common::MsgButtons::OK,
                           common::MsgIcon::Information, "Name not acceptable.", 1, &form);
            // The refused name is cleared, and the length check below is left out.
            box.setEditText(QString());
            return;
        }
    }
    // This is advice only, and the name stays in the box: one of 33 characters is reported as 3
    // too long. The length is that of the text as typed, with outer blanks counted.
    if (name.size() > 30)
        common::MsgBox(common::FromAnsi("The field name, " + name + " is " + std::to_string(name.size() - 30) +
                                        " characters too long. \r\n Certain databases will not accept field "
                                        "names over 30 characters."),
                       common::MsgButtons::OK, common::MsgIcon::None, {}, 1, &form);
}

// The checks run in order, and the first that fails shows its message and ends the call with
// false, so the user sees one problem at a time.
bool ActiveWizard::FinalCheck(QWidget& form) {
    const QComboBox& tableBox = Combo(form, "cboTableName");
    const std::string table = Text(tableBox);
    const std::string main = tableBox.count() > 1 ? common::ToAnsi(tableBox.itemText(1)) : std::string();
    const std::string row = Text(Combo(form, "cboRowNum"));
    const bool repeating = Repeating(form);
    // It returns false in every case, so a check can show its message and fail in a single return
    // statement.
    auto say = [&](const std::string& text, common::MsgIcon icon, const QString& title = {}) {
        common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, icon, title, 1, &form);
        return false;
    };
    if (Text(Combo(form, "cboFieldName")).empty())
        return say("Please, at least, answer the field name question before continuing.", common::MsgIcon::None);
    if (Blank(table))
        return say("Please select a table name.", common::MsgIcon::Information, "Table Name Missing");
    // Outer blanks are ignored, but letter case counts.
    const bool isMain = common::Trim(main) == common::Trim(table);
    if (isMain && repeating)
        return say("The main table for this form, " + table + " cannot be a repeating field.\r\n"
                   "Repeating fields belong in child tables only. As such, you have one of two choices: \r\n"
                   "You can (1) uncheck the box or (2) type or select the name of a child table in place of \r\n" +
                       table + ".",
                   common::MsgIcon::Information);
    // A repeating field on the main table has already been turned away, so both cases below
    // concern other tables and differ only in wording. The main table with row 0 and the box
    // unchecked passes.
    std::string chosen;
    if (row == "0" && repeating)
        chosen = "Repeating fields CANNOT have a row number of ''0''.";
    else if (!isMain && row == "0")
        chosen = "Child tables CANNOT have a row number of ''0''.";
    if (!chosen.empty())
        return say(chosen + "\r\nOnly the Main Table's fields have Row Numbers of ''0''.\r\nPlease select a higher "
                            "Row Number.",
                   common::MsgIcon::Information);
    return true;
}

} // namespace designer

/*
 * Lets the user browse, add, edit and delete pairs of configuration name and password held by a
 * PasswordList. The list box rows carry both halves of a pair in their text, and the PasswordList
 * holds them as two bar-separated strings matched by position, so the two views have to be changed
 * together. SetEditState switches between browsing and editing, and Save and Delete pass their
 * changes on to SaveAndEncrypt. The PasswordList is held by reference and has to outlive the
 * dialog.
 */
#include "processor/frmPasswords.h"

#include "processor/PasswordList.h"

#include "common/dialogs/AddressDialogs.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace processor {

namespace {
const QString Gap(100, ' ');

// Undoes RowText, so the two have to change together. A row without the gap gives its whole text
// as the name and an empty password, as value() returns an empty string for a part that is not
// there.
std::pair<QString, QString> SplitRow(const QString& row) {
    const QStringList parts = row.split(Gap);
    return {parts.value(0), parts.value(1)};
}

// Neither half of an entry may hold the list's separator.
bool Clean(const QString& s) {
    return !s.contains('|') && !s.contains(Gap);
}
} // namespace

QString frmPasswords::RowText(const QString& name, const QString& password) {
    return name + Gap + password;
}

frmPasswords::frmPasswords(PasswordList& list, QWidget* parent) : QDialog(parent), list_(list) {
    setObjectName("frmPasswords");
    setWindowTitle("Password Protected Veruz");
    auto* grid = new QGridLayout(this);
    // A dialog of a fixed size, the size its contents need: the note wraps onto as many lines as it has
    // at the width it is given, and the height follows.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    LstItems = new QListWidget(this);
    LstItems->setObjectName("LstItems");
    LstItems->setSortingEnabled(true);
    grid->addWidget(LstItems, 0, 0, 7, 1);
    Label1 = new QLabel(
        "NOTE:  This property screen is only for forms that were already password protected in the "
        "Plotwright. If you "
        "expect that the Processor will receive such forms, then press the ADD button and enter each form's "
        "configuration name and password. Click on the list box on the left to select and edit an item. ",
        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    grid->addWidget(Label1, 0, 1);
    auto field = [&](int row, const char* name, const char* label, bool masked) {
        grid->addWidget(new QLabel(label, this), row, 1);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        if (masked)
            box->setEchoMode(QLineEdit::Password);
        grid->addWidget(box, row + 1, 1);
        // textEdited fires for typing but not for setText, so showing a row in ShowRow does not
        // count as an edit.
        connect(box, &QLineEdit::textEdited, this, [this] { dirty_ = state_ == "A" || state_ == "E"; });
        return box;
    };
    txtCfg = field(1, "txtCfg", "Configuration Name", false);
    txtPW1 = field(3, "txtPW1", "Enter Password", true);
    txtPW2 = field(5, "txtPW2", "Reenter Password", true);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
        // would then press one of them.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    bttnAdd = button("bttnAdd", "Add");
    bttnEdit = button("bttnEdit", "Edit");
    bttnSave = button("bttnSave", "Save");
    bttnDelete = button("bttnDelete", "Delete");
    bttnHelp = button("bttnHelp", "Help");
    bttnClose = button("bttnClose", "Close");
    grid->addLayout(row, 7, 0, 1, 2);

    const auto names = SplitBars(list_.ListedConfigNames);
    const auto passwords = SplitBars(list_.ListedPasswords);
    // Names and passwords are paired by position, so unequal counts leave no telling which belongs
    // to which and both strings are emptied, in memory only at this point. The loop stops one
    // short because a bar also follows the last entry: "a|b|" splits into "a", "b" and an empty
    // part.
    if (names.size() == passwords.size()) {
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            LstItems->addItem(RowText(common::FromAnsi(names[i]), common::FromAnsi(passwords[i])));
    } else {
        list_.ListedConfigNames.clear();
        list_.ListedPasswords.clear();
    }
    if (LstItems->count()) {
        LstItems->setCurrentRow(0);
        ShowRow();
    }
    SetEditState("B");
    connect(LstItems, &QListWidget::itemClicked, this, [this] { ShowRow(); });
    connect(bttnAdd, &QPushButton::clicked, this, [this] { SetEditState("A"); });
    connect(bttnEdit, &QPushButton::clicked, this, [this] { SetEditState("E"); });
    connect(bttnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(bttnDelete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(bttnHelp, &QPushButton::clicked, this, [] { common::ShowHelp("Sortwright.html"); });
    connect(bttnClose, &QPushButton::clicked, this, [this] {
        if (dirty_ &&
            common::MsgBox(
                "You have made edits to this record. Are you sure that you want to close without saving?",
                common::MsgButtons::YesNo) == common::MsgAnswer::No)
            return;
        accept();
    });
}

// A is adding, E editing, B browsing and D the state after a deletion; another value is stored but
// leaves the controls as they were.
void frmPasswords::SetEditState(const QString& state) {
    state_ = state;
    const bool editing = state == "A" || state == "E";
    if (!editing && state != "B" && state != "D")
        return;
    for (QLineEdit* box : {txtCfg, txtPW1, txtPW2}) {
        box->setReadOnly(!editing);
        box->setStyleSheet(editing ? "background: white" : "background: rgb(255,255,192)");
    }
    // With the list disabled, a click cannot bring ShowRow to overwrite what is being typed, and
    // the current row stays the one that an edit writes back to.
    LstItems->setEnabled(!editing);
    if (state == "B")
        dirty_ = false;
}

void frmPasswords::ShowRow() {
    if (!LstItems->currentItem())
        return;
    const auto [name, password] = SplitRow(LstItems->currentItem()->text());
    txtCfg->setText(name);
    txtPW1->setText(password);
    txtPW2->setText(password);
}

// Writes both strings afresh from the rows, in the order the sorted list shows them. Rows a/x and
// b/y give "a|b|" and "x|y|", the trailing bar included, as the constructor expects.
void frmPasswords::RebuildLists() {
    list_.ListedConfigNames.clear();
    list_.ListedPasswords.clear();
    for (int i = 0; i < LstItems->count(); ++i) {
        const auto [name, password] = SplitRow(LstItems->item(i)->text());
        list_.ListedConfigNames += common::ToAnsi(name) + "|";
        list_.ListedPasswords += common::ToAnsi(password) + "|";
    }
}

void frmPasswords::Save() {
    if (txtCfg->text().trimmed().isEmpty() || txtPW1->text().trimmed().isEmpty() ||
        txtPW2->text().trimmed().isEmpty()) {
        common::MsgBox("All blanks must be filled", common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Aborting Save");
        return;
    }
    if (txtPW1->text() != txtPW2->text()) {
        common::MsgBox("Passwords are not equal", common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Aborting Save");
        return;
    }
    if ((state_ == "A" || state_ == "E") && (!Clean(txtCfg->text()) || !Clean(txtPW1->text()))) {
        common::MsgBox("A name or password cannot hold \"|\".", common::MsgButtons::OK,
                       common::MsgIcon::Critical, "Aborting Save");
        return;
    }
    if (state_ == "A") {
        const QString name = txtCfg->text().trimmed(), password = txtPW1->text().trimmed();
        list_.ListedConfigNames += common::ToAnsi(name) + "|";
        list_.ListedPasswords += common::ToAnsi(password) + "|";
        LstItems->addItem(RowText(name, password));
        LstItems->setCurrentRow(LstItems->count() - 1);
        ShowRow();
        list_.SaveAndEncrypt();
    } else if (state_ == "E" && LstItems->currentItem()) {
        // The rows are sorted and the strings may not be, so the edited pair has no known place in
        // them; rebuilding both from the rows avoids having to find it.
        LstItems->currentItem()->setText(RowText(txtCfg->text(), txtPW1->text()));
        RebuildLists();
        list_.SaveAndEncrypt();
    }
    dirty_ = false;
    SetEditState("B");
}

void frmPasswords::Delete() {
    if (LstItems->count() == 0) {
        common::MsgBox("There is nothing to delete.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast . . .");
        return;
    }
    if (common::MsgBox("Are you sure?", common::MsgButtons::YesNo, common::MsgIcon::Question,
                       "Delete Requested.") != common::MsgAnswer::Yes)
        return;
    // Without a row left, ShowRow would return early and leave the deleted pair in the boxes, so
    // the last deletion clears them itself.
    if (LstItems->count() == 1) {
        delete LstItems->takeItem(0);
        list_.ListedConfigNames.clear();
        list_.ListedPasswords.clear();
        txtCfg->clear();
        txtPW1->clear();
        txtPW2->clear();
    } else {
        // currentRow() is -1 with nothing selected, and the first row is then taken. The row above
        // is shown next: deleting row 2 shows row 1, deleting row 0 shows the row that moved up
        // into its place.
        const int selected = std::max(0, LstItems->currentRow());
        const int next = selected == 0 ? 0 : selected - 1;
        delete LstItems->takeItem(selected);
        RebuildLists();
        LstItems->setCurrentRow(next);
        ShowRow();
    }
    list_.SaveAndEncrypt();
    SetEditState("D");
}

} // namespace processor

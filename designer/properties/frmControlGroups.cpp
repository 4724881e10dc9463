/*
 * Lets the user read and change the control groups embedded in the document's footer text.
 * Clicking a group, saving and deleting each read the footer afresh, look the block up by the
 * selected name and work from the offsets just found, so no offset outlives a handler. The text
 * box holds a copy of one group's records: Save writes it back between the block's markers, while
 * Render sends it to the page through a temporary file without touching the footer. The two find
 * buttons share lastMatch_, which tells Find Next where to resume.
 */
#include "designer/properties/frmControlGroups.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "designer/elements/ActivePage.h"
#include "designer/properties/ControlGroups.h"
#include "designer/properties/DialogSession.h"
#include "designer/properties/ListItems.h"
#include "designer/support/Help.h"
#include "designer/support/ShellLists.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QTextCursor>
#include <stdexcept>

namespace designer {

namespace {

void SetBackground(QPlainTextEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// The records' lines end in CR LF; the text box keeps bare line feeds, so they are turned back on the way out.
QString ToBox(const std::string& text) {
    QString shown = common::FromAnsi(text);
    shown.replace("\r\n", "\n");
    return shown;
}

// The reverse of ToBox, needed before the text goes to the footer or to a file. A lone line feed
// in the stored text comes back as CR LF.
std::string FromBox(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace("\n", "\r\n");
    return common::ToAnsi(text);
}

} // namespace

frmControlGroups::frmControlGroups(QWidget* owner) : QDialog(owner) {
    setObjectName("frmControlGroups");
    setWindowTitle("WARNING: Please don't edit the XML text if you don't know what you are doing!");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel("Search for", this);
    Label1->setObjectName("Label1");
    txtTarget = new QLineEdit(this);
    txtTarget->setObjectName("txtTarget");
    LstGroups = new QListWidget(this);
    LstGroups->setObjectName("LstGroups");
    // Sorted by name, so a row's number says nothing about where the group lies in the footer; the
    // handlers go by the item's text.
    LstGroups->setSortingEnabled(true);
    txtGroup = new QPlainTextEdit(this);
    txtGroup->setObjectName("txtGroup");
    txtGroup->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtGroup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtGroup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtTarget, 0, 1);
    grid->addWidget(cmdFind = NamedButton(this, "cmdFind", "Find"), 0, 2);
    grid->addWidget(cmdFindNext = NamedButton(this, "cmdFindNext", "Find Next"), 0, 3);
    grid->addWidget(LstGroups, 1, 0, 1, 1);
    grid->addWidget(txtGroup, 1, 1, 1, 3);
    auto* row = new QHBoxLayout;
    row->addWidget(bttnRender = NamedButton(this, "bttnRender", "Render to Page"));
    row->addWidget(cmdEdit = NamedButton(this, "cmdEdit", "Edit"));
    row->addWidget(cmdSave = NamedButton(this, "cmdSave", "Save"));
    row->addWidget(cmdDelete = NamedButton(this, "cmdDelete", "Delete"));
    row->addWidget(cmdClose = NamedButton(this, "cmdClose", "Close"));
    row->addWidget(bttnHelp = NamedButton(this, "bttnHelp", "Help"));
    grid->addLayout(row, 2, 0, 1, 4);

    common::Guarded("Form_Load", [this] { FillList(); });

    connect(LstGroups, &QListWidget::itemClicked, this, [this] {
        common::Guarded("LstGroups_Click", [this] {
            // Cleared first, so that a group without a complete block leaves an empty box and not
            // the text of the group before it.
            txtGroup->clear();
            const std::string footer = DialogDocument().FooterText();
            const std::string name = SelectedGroup();
            if (const auto block = FindGroupBlock(footer, name))
                txtGroup->setPlainText(ToBox(footer.substr(block->textStart, block->close - block->textStart)));
            ViewMode();
        });
    });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { common::Guarded("cmdEdit_Click", [this] { EditMode(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdSave_Click", [this] {
            const std::string name = SelectedGroup();
            if (name.empty())
                return;
            ActiveDocument& document = DialogDocument();
            const std::string footer = document.FooterText();
            // The block is looked up before anything changes: without both markers there is no
            // place to put the text, and the footer stays as it was.
            const auto block = FindGroupBlock(footer, name);
            if (!block) {
                common::MsgBox(common::FromAnsi("The group " + name +
                                                " cannot be saved: its opening or closing marker is missing "
                                                "from this document."),
                               common::MsgButtons::OK, common::MsgIcon::Exclamation);
                return;
            }
            ViewMode();
            // Replaces the text between the markers and keeps the markers. With textStart 20 and
            // close 50, the first 20 characters stay, the box's text follows, and the rest runs on
            // from offset 50, whatever the new length.
            document.SetFooterText(footer.substr(0, block->textStart) + FromBox(txtGroup) +
                                   footer.substr(block->close));
            DialogPage().SetIsDirty(true);
            document.SetIsDirty(true);
        });
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdDelete_Click", [this] {
            const std::string name = SelectedGroup();
            if (name.empty())
                return;
            txtGroup->clear();
            ActiveDocument& document = DialogDocument();
            const std::string footer = document.FooterText();
            const auto block = FindGroupBlock(footer, name);
            if (!block)
                throw std::runtime_error("The group " + name + " has no complete block in this document");
            // Cuts the markers along with the text: with open 10 and end 60, offsets 10 to 59 go.
            document.SetFooterText(footer.substr(0, block->open) + footer.substr(block->end));
            // Unmarked, the deletion would be lost without a question when the document closes.
            document.SetIsDirty(true);
            FillList();
        });
    });
    connect(cmdFind, &QPushButton::clicked, this, [this] { common::Guarded("cmdFind_Click", [this] { FindText(1); }); });
    // Resumes one place after the start of the last match, so overlapping matches are found: "aa"
    // in "aaa" is met at 1 and then at 2. Before a first match lastMatch_ is 0 and this equals
    // Find.
    connect(cmdFindNext, &QPushButton::clicked, this,
            [this] { common::Guarded("cmdFindNext_Click", [this] { FindText(lastMatch_ + 1); }); });
    connect(bttnRender, &QPushButton::clicked, this, [this] {
        common::Guarded("bttnRender_Click", [this] {
            if (common::MsgBox("You are advised put this on a blank page\r\nPress OK to continue and Cancel to quit.",
                               common::MsgButtons::OKCancel, common::MsgIcon::None, "IMPORTANT NOTE") !=
                common::MsgAnswer::OK)
                return;
            const std::string path = common::WorkingFolder() + "Temp.xml";
            // Retrieve is given a path, so the box's present text, unsaved edits included, is
            // written out first.
            common::WriteFileAtomically(path, FromBox(txtGroup) + "\r\n");
            ActivePage& page = DialogPage();
            page.Retrieve(page.PageNumber, path, "");
            page.SetIsDirty(true);
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { common::Guarded("cmdClose_Click", [this] { accept(); }); });
    connect(bttnHelp, &QPushButton::clicked, this,
            [] { common::Guarded("bttnHelp_Click", [] { ShowHelpTopic("frmControlGroups"); }); });
}

void frmControlGroups::keyPressEvent(QKeyEvent* event) {
    // QDialog closes on Esc; handling the key here keeps the window open.
    if (event->key() == Qt::Key_Escape) {
        bttnHelp->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmControlGroups::FillList() {
    ListWidgetItems items(*LstGroups);
    FillControlGroupList(items, DialogDocument().FooterText());
}

void frmControlGroups::ViewMode() {
    txtGroup->setReadOnly(true);
    SetBackground(txtGroup, QColor(0xFF, 0xFF, 0xC0));
}

void frmControlGroups::EditMode() {
    txtGroup->setReadOnly(false);
    SetBackground(txtGroup, Qt::white);
}

// Empty when nothing is selected, which Save and Delete take as nothing to do. The current item of
// a list can be unselected, so both are tested.
std::string frmControlGroups::SelectedGroup() const {
    const QListWidgetItem* item = LstGroups->currentItem();
    return item && item->isSelected() ? common::ToAnsi(item->text()) : std::string();
}

// The start counts from 1 and string offsets from 0: a start of 5 searches from offset 4, and a
// match at offset 4 is kept as 5. A failed search leaves lastMatch_ alone, so Find Next repeats
// from the same place.
void frmControlGroups::FindText(long start) {
    common::Guarded("FindText", [&] {
        const std::string target = common::Lower(common::ToAnsi(txtTarget->text()));
        // Searched as shown, so that a match's place is its place in the text box.
        const std::string text = common::Lower(common::ToAnsi(txtGroup->toPlainText()));
        const std::size_t at = start >= 1 ? text.find(target, static_cast<std::size_t>(start - 1)) : std::string::npos;
        if (at == std::string::npos) {
            common::MsgBox("Not found.", common::MsgButtons::OK);
        } else {
            lastMatch_ = static_cast<long>(at) + 1;
            QTextCursor cursor = txtGroup->textCursor();
            // The first position sets the anchor and the second extends the selection over the
            // match; textCursor gave a copy, so the box changes when it is set back.
            cursor.setPosition(static_cast<int>(at));
            cursor.setPosition(static_cast<int>(at + target.size()), QTextCursor::KeepAnchor);
            txtGroup->setTextCursor(cursor);
        }
        txtGroup->setFocus();
    });
}

void EditControlGroups(QWidget* owner) {
    // exec blocks until the window closes; edits reach the document as the commands run, so its
    // result is not needed.
    frmControlGroups window(owner);
    window.exec();
}

} // namespace designer

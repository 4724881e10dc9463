/*
 * Shows the note of the resume selected in the owner's list and writes it back to the same row.
 * The constructor builds the widgets and loads the text; a key press in the editor marks it
 * changed. Save, Close and Escape all end in close(), so closeEvent is the one place that asks
 * about unsaved text, has the owner redraw the resume and sets the dialog result. The row is
 * looked up from the list selection at loading and again at storing.
 */
#include "resume/reporter/frmNote.h"

#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace resume {

namespace {
int Px(int twips) {
    return twips / common::TwipsPerPixel;
}

// The current item counts only while it is selected; otherwise the first selected one is taken.
// The id follows a two-character prefix in the key, so "xx42" gives 42, and a key with no number
// after the prefix gives nullopt.
std::optional<long long> IdOf(const frmReporter* owner) {
    QTreeWidgetItem* item = owner->LstMain->currentItem();
    if (!item || !item->isSelected()) {
        const auto selected = owner->LstMain->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.front();
    }
    if (!item)
        return std::nullopt;
    bool ok = false;
    const long long id = item->data(0, KeyRole).toString().mid(2).toLongLong(&ok);
    return ok ? std::optional<long long>(id) : std::nullopt;
}
} // namespace

frmNote::frmNote(frmReporter* owner) : QDialog(owner), owner_(owner) {
    setObjectName("frmNote");
    setWindowTitle("Add Note to the Resume");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(7890), Px(4545));
    QFont font("MS Sans Serif", 9);
    font.setPointSizeF(9.75);
    font.setBold(true);
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName("txtNote");
    txtNote->setGeometry(Px(270), Px(225), Px(7260), Px(3660));
    txtNote->setFont(font);
    txtNote->installEventFilter(this);
    cmdSave = new QPushButton("Save", this);
    cmdSave->setObjectName("cmdSave");
    cmdSave->setGeometry(Px(270), Px(4050), Px(1500), Px(375));
    cmdSave->setFont(font);
    cmdSave->setAutoDefault(false);
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setGeometry(Px(6030), Px(4050), Px(1500), Px(375));
    cmdClose->setFont(font);
    cmdClose->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, &frmNote::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmNote::cmdClose_Click);
    // Runs last because it fills txtNote, which must exist by then.
    Form_Load();
}

void frmNote::Form_Load() {
    try {
        const auto id = IdOf(owner_);
        if (!id)
            throw DbFailure(91, "No resume is selected.");
        QSqlQuery q = Run(owner_->database(), "Select notes from Tallywright WHERE ID = ?", {*id});
        // A missing row leaves the editor empty. The editor works with bare line feeds, and Store
        // turns them back into pairs.
        if (q.next())
            txtNote->setPlainText(common::FromAnsi(Text(q.value(0))).replace("\r\n", "\n"));
    } catch (const std::exception& e) {
        ReportFailure(e);
    }
}

// False means the failure has already been reported, so a caller only has to keep the dialog open.
bool frmNote::Store() {
    try {
        const auto id = IdOf(owner_);
        if (!id)
            throw DbFailure(91, "No resume is selected.");
        // Line breaks are kept as the pages expect them.
        QString text = txtNote->toPlainText();
        text.replace("\n", "\r\n");
        Run(owner_->database(), "UPDATE Tallywright SET notes = ? WHERE ID = ?", {text, *id});
        return true;
    } catch (const std::exception& e) {
        ReportFailure(e);
        return false;
    }
}

void frmNote::cmdSave_Click() {
    if (!Store())
        return;
    // Cleared before close(), or closeEvent would ask about text that was just stored.
    changed_ = false;
    saved_ = true;
    close();
}

void frmNote::cmdClose_Click() {
    close();
}

// Escape arrives here; going through close() gives it the same question as the Close button.
void frmNote::reject() {
    close();
}

void frmNote::closeEvent(QCloseEvent* event) {
    if (changed_) {
        const auto answer = common::MsgBox("Do you want to save your changes?", common::MsgButtons::YesNoCancel,
                                           common::MsgIcon::None, "Not so fast . . .", 1, this);
        if (answer == common::MsgAnswer::Cancel) {
            event->ignore();
            owner_->QueryOutput();
            return;
        }
        if (answer == common::MsgAnswer::Yes && !Store()) {
            // A note that could not be stored keeps the dialog open with the text.
            event->ignore();
            return;
        }
        changed_ = false;
    }
    event->accept();
    owner_->QueryOutput();
    done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

// Setting the text in Form_Load raises no key press, so a freshly loaded note counts as unchanged.
// The event is passed on, and the editor still receives the key.
bool frmNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNote && event->type() == QEvent::KeyPress)
        changed_ = true;
    return QDialog::eventFilter(watched, event);
}

} // namespace resume

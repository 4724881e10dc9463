#include "designer/wizards/WizardForm.h"

#include "common/Errors.h"
#include "common/text/Ini.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "designer/support/Help.h"

#include "designer/wizards/ActiveWizard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

namespace designer {

namespace {
const char* kPickOnly = "pickOnly";
const char* kKeyDownOnly = "keyDownOnly";
const char* kFieldName = "fieldNameFilter";

// The keys a box that takes no typing still answers: those that move the focus on and those that open its
// list, whose entries are then picked as with the mouse.
bool MovesOrOpensList(const QKeyEvent& key) {
    const bool alt = key.modifiers() & Qt::AltModifier;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F4:
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        return alt;
    default:
        return false;
    }
}
} // namespace

WizardForm::WizardForm(const char* name, const QString& caption, int widthTwips, int heightTwips, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    resize(widthTwips / common::TwipsPerPixel, heightTwips / common::TwipsPerPixel);
}

void WizardForm::showEvent(QShowEvent* event) {
    // The window's size is its own, but a caption that wraps onto more lines than that height has room
    // for would be cut off at the bottom. It grows no higher than the screen.
    if (QLayout* l = layout(); l && l->hasHeightForWidth()) {
        int needed = l->totalHeightForWidth(width());
        if (const QScreen* s = screen())
            needed = std::min(needed, s->availableGeometry().height());
        if (needed > height())
            resize(width(), needed);
    }
    QDialog::showEvent(event);
}

void WizardForm::MakeHelpButton() {
    bttnHelp = MakeButton(this, "bttnHelp", "Help");
    // A click leaves the focus on the button, so its window's topic opens; Esc and F1 keep the focus
    // where it is and pass that control.
    connect(bttnHelp, &QPushButton::clicked, this, [this] {
        Handle("bttnHelp_Click", [this] {
            bttnHelp->setFocus();
            GetHelpContext(bttnHelp);
        });
    });
    // The window sees every key before its controls, so F1 and Esc work wherever the focus is.
    qApp->installEventFilter(this);
}

QCheckBox* WizardForm::MakeNoShow() {
    chkNoShow = new QCheckBox("Check here to stop showing this wizard", this);
    chkNoShow->setObjectName("chkNoShow");
    chkNoShow->setStyleSheet("color: red;");
    return chkNoShow;
}

void WizardForm::MakePickOnly(QComboBox* box, bool keyDownOnly) {
    box->setProperty(keyDownOnly ? kKeyDownOnly : kPickOnly, true);
    box->installEventFilter(box->window());
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(box->window());
}

void WizardForm::FilterFieldName(QComboBox* box) {
    box->setProperty(kFieldName, true);
    box->installEventFilter(box->window());
    if (box->lineEdit()) {
        box->lineEdit()->setProperty(kFieldName, true);
        box->lineEdit()->installEventFilter(box->window());
    }
}

bool WizardForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this)
            return QDialog::eventFilter(watched, event);
        QWidget* focused = focusWidget();
        Handle(key->key() == Qt::Key_F1 ? "Form_KeyDown" : "bttnHelp_Click",
               [focused] { GetHelpContext(focused); });
        return true;
    }
    QObject* owner = qobject_cast<QLineEdit*>(watched) && watched->parent() ? watched->parent() : watched;
    if (owner->property(kPickOnly).toBool() || owner->property(kKeyDownOnly).toBool())
        return !MovesOrOpensList(*key);
    if (owner->property(kFieldName).toBool() && !key->text().isEmpty()) {
        auto* box = qobject_cast<QComboBox*>(owner);
        if (key->text() == " " || (box && box->currentText().size() > 30))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void WizardForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F1)
        return; // the window's shortcuts answer them
    QDialog::keyPressEvent(event);
}

void WizardForm::Handle(const char* procedure, const std::function<void()>& body) {
    common::Guarded(procedure, body);
}

void WizardForm::WriteNoShowKey(const char* key) const {
    common::WriteIniValue("Wizards", key, chkNoShow && chkNoShow->isChecked() ? "1" : "0");
}

std::string ReadWizardKey(const std::string& key) {
    return common::ReadProfileString(common::FindFileIgnoringCase(common::WorkingFolder(), "config.ini"), "Wizards",
                                     key, "0");
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QLabel* MakeNote(QWidget* parent, const QString& text, const char* name) {
    QLabel* l = MakeLabel(parent, text, name);
    l->setAlignment(Qt::AlignCenter);
    QFont italic = l->font();
    italic.setItalic(true);
    l->setFont(italic);
    return l;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        // A name is taken as typed: completing it from the list would turn "AGREE" into "AGREED"
        // without the author noticing. The list still offers its entries.
        c->setCompleter(nullptr);
    }
    return c;
}

QGroupBox* WizardForm::MakeRepeatingFrame(const QString& caption, const QString& tableLabel, QCheckBox*& repeating,
                                          QComboBox*& table, QComboBox*& row) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName("Frame1");
    repeating = new QCheckBox(frame);
    repeating->setObjectName("chkIsRepeatingField");
    table = MakeCombo(frame, "cboTableName", true);
    row = MakeCombo(frame, "cboRowNum", false);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(repeating, 0, 1, Qt::AlignRight);
    grid->addWidget(MakeLabel(frame, tableLabel, "Label1"), 1, 0, 1, 2);
    grid->addWidget(table, 2, 0, 1, 2);
    grid->addWidget(MakeLabel(frame, "Select a Row Number", "Label5"), 3, 0);
    grid->addWidget(row, 3, 1);
    return frame;
}

QHBoxLayout* WizardForm::BottomStrip(QPushButton* cancel, QPushButton* finish) {
    auto* strip = new QHBoxLayout;
    strip->addWidget(chkNoShow);
    strip->addStretch();
    strip->addWidget(cancel);
    strip->addWidget(bttnHelp);
    strip->addWidget(finish);
    return strip;
}

void WizardForm::ConnectCancel(QPushButton* cancel, const char* procedure) {
    connect(cancel, &QPushButton::clicked, this, [this, procedure] {
        Handle(procedure, [this] {
            if (CurrentWizard())
                CurrentWizard()->CancelFlag = true;
            done(QDialog::Rejected);
        });
    });
}

std::string TextOf(const QComboBox* box) {
    return common::ToAnsi(box->currentText());
}

} // namespace designer

/*
 * Asks the user through Qt's standard dialogs, or takes the answers from a DialogScript without
 * opening a window. Each asking function first settles the owner window, then looks for an active
 * script, and only without one builds the Qt dialog and runs it through ExecInFront. Scripted
 * requests go through take(), which records them and hands out the queued answers in order. The
 * active script, the fallback owner and the title are shared by the whole program and have no
 * lock, so they belong to the main thread.
 */
#include "common/dialogs/Dialogs.h"
#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace common {

namespace {

// The innermost active script; the ones around it hang on its previous_ chain. Null means that
// real dialogs are shown.
DialogScript* g_current = nullptr;
// A QPointer turns null when its window is destroyed, so DialogOwner cannot reach a deleted one.
QPointer<QWidget> g_focusGivenBack;
QString g_title;

QString EffectiveTitle(const QString& title) {
    return title.isEmpty() ? ApplicationTitle() : title;
}

const char* KindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message:
        return "message box";
    case DialogKind::Input:
        return "input box";
    case DialogKind::OpenFile:
        return "open-file dialog";
    case DialogKind::SaveFile:
        return "save-file dialog";
    case DialogKind::Folder:
        return "folder dialog";
    case DialogKind::Color:
        return "colour dialog";
    case DialogKind::Font:
        return "font dialog";
    case DialogKind::Print:
        return "print dialog";
    }
    return "dialog";
}

// The order counts: MsgBox numbers the default button by it, and CancelAnswer falls back to the
// last entry. The list must therefore never be empty.
std::vector<MsgAnswer> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK:
        return {MsgAnswer::OK};
    case MsgButtons::OKCancel:
        return {MsgAnswer::OK, MsgAnswer::Cancel};
    case MsgButtons::YesNo:
        return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel:
        return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    }
    return {MsgAnswer::OK};
}

// Used in both directions: MsgBox adds the buttons with it and finds the clicked one by comparing
// again, so no two answers may share a Qt button.
QMessageBox::StandardButton QtButton(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::OK:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The answer a cancelled message box gives: its Cancel button when it has one, else its last button.
MsgAnswer CancelAnswer(MsgButtons buttons) {
    auto list = ButtonsOf(buttons);
    for (MsgAnswer a : list)
        if (a == MsgAnswer::Cancel)
            return a;
    // YesNo thus gives No, AbortRetryIgnore gives Ignore, and a box with OK alone gives OK.
    return list.back();
}

// Takes the next scripted answer and checks that it holds a T; a missing or wrong-typed answer is
// reported and gives std::nullopt.
template <typename T> std::optional<T> Scripted(DialogScript& script, const DialogRequest& request) {
    std::optional<DialogAnswer> a = script.take(request);
    if (!a)
        return std::nullopt;
    if (const T* v = std::get_if<T>(&*a))
        return *v;
    // fail() comes back only when the script has an onUnanswered handler; the caller then goes on
    // as if there were no answer.
    script.fail(request, "answer of the wrong kind");
    return std::nullopt;
}

// For the dialogs whose answer is itself optional: nullopt both when cancelled and when unanswered.
template <typename T> std::optional<T> ScriptedOptional(DialogScript& script, const DialogRequest& request) {
    // Two layers of optional: the outer one is empty when the script had no fitting answer, the
    // inner one when the scripted answer is a cancel.
    auto v = Scripted<std::optional<T>>(script, request);
    return v ? *v : std::nullopt;
}

} // namespace

void KeepDialogAbove(QWidget& dialog, QWidget* owner) {
    // Above a window that stays on top of the others, or shown while any window of the program does, a
    // dialog stays on top as well: it would open behind that window otherwise.
    bool above = owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Hidden windows do not count, and neither does the dialog itself, whose own flag says nothing
    // about the others.
    for (QWidget* top : QApplication::topLevelWidgets())
        above = above ||
                (top != &dialog && top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a visible window when its flags change, so this has to run before the dialog is
    // shown.
    if (above)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The first match wins. A modal window comes before the active one because it blocks input to the
// other windows, and a dialog belongs above it. The window remembered by FocusGivenBackTo serves
// only when the program has no active window, and only while it is visible.
QWidget* DialogOwner(QWidget* asked) {
    if (asked)
        return asked->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (g_focusGivenBack && g_focusGivenBack->isVisible())
        return g_focusGivenBack->window();
    return nullptr;
}

void FocusGivenBackTo(QWidget* window) {
    g_focusGivenBack = window;
}

// previous_ takes the outer script before g_current is overwritten, which lets scripts nest.
DialogScript::DialogScript() : previous_(g_current) {
    g_current = this;
}

// Scripts have to end in the reverse order of their making, as local objects do; otherwise
// g_current would be set back to the wrong one.
DialogScript::~DialogScript() {
    g_current = previous_;
}

// Returns the script itself so that answers can be chained; they are used up in the order given.
DialogScript& DialogScript::answer(DialogAnswer a) {
    answers_.push_back(std::move(a));
    return *this;
}

DialogScript* DialogScript::current() {
    return g_current;
}

// Gives the oldest queued answer and removes it. The thread check is skipped when there is no
// application object, as there is then no main thread to compare with.
std::optional<DialogAnswer> DialogScript::take(const DialogRequest& request) {
    // Windows belong to the main thread; a dialog asked from any other is a fault of the caller.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        fail(request, "asked off the main thread");
        return std::nullopt;
    }
    // Recorded before the queue is looked at, so a request that finds no answer left still shows
    // up in asked_.
    asked_.push_back(request);
    if (answers_.empty()) {
        fail(request, "no answer left");
        return std::nullopt;
    }
    DialogAnswer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

// With a handler the request is passed on and control returns, which the callers treat as a
// cancelled dialog. Without one the process ends here.
void DialogScript::fail(const DialogRequest& request, const char* why) {
    if (onUnanswered) {
        onUnanswered(request);
        return;
    }
    // A modal window in a test would block the run for ever; stop it here, loudly.
    std::fprintf(stderr, "Dialog seam: %s: %s\n", why, DescribeRequest(request).toLocal8Bit().constData());
    // abort() does not promise to flush open streams.
    std::fflush(stderr);
    std::abort();
}

// Empty parts are left out, but the title is always named: an input box may read: input box titled
// "Name" with text "Enter it" value "A".
QString DescribeRequest(const DialogRequest& r) {
    QString s = QString::fromLatin1(KindName(r.kind));
    s += QStringLiteral(" titled \"%1\"").arg(r.title);
    if (!r.text.isEmpty())
        s += QStringLiteral(" with text \"%1\"").arg(r.text);
    if (!r.value.isEmpty())
        s += QStringLiteral(" value \"%1\"").arg(r.value);
    return s;
}

void SetApplicationTitle(const QString& title) {
    g_title = title;
}

QString ApplicationTitle() {
    if (!g_title.isEmpty())
        return g_title;
    return QGuiApplication::applicationDisplayName();
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                 int defaultButton, QWidget* parent) {
    const auto list = ButtonsOf(buttons);
    // Buttons count from 1, and a number out of range means the first. For YesNo, 2 makes No the
    // default, while 0 or 3 gives Yes.
    const int def = defaultButton >= 1 && defaultButton <= static_cast<int>(list.size()) ? defaultButton : 1;
    QWidget* owner = DialogOwner(parent);
    if (DialogScript* script = DialogScript::current()) {
        DialogRequest r;
        r.kind = DialogKind::Message;
        r.owner = owner;
        r.title = EffectiveTitle(title);
        r.text = text;
        r.buttons = buttons;
        r.icon = icon;
        r.defaultButton = def;
        auto a = Scripted<MsgAnswer>(*script, r);
        if (!a)
            return CancelAnswer(buttons);
        // A real box could never return such an answer, for instance Cancel from a YesNo box, so a
        // script may not either.
        if (std::find(list.begin(), list.end(), *a) == list.end()) {
            script->fail(r, "answer names a button the box does not show");
            return CancelAnswer(buttons);
        }
        return *a;
    }
    QMessageBox box(QtIcon(icon), EffectiveTitle(title), text, QMessageBox::NoButton, owner);
    for (MsgAnswer a : list)
        box.addButton(QtButton(a));
    box.setDefaultButton(QtButton(list[static_cast<std::size_t>(def - 1)]));
    ExecInFront(box, owner);
    // Qt reports the button, not the answer, so the clicked one is matched against the buttons
    // that were added. With no clicked button the box counts as cancelled.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked) {
        const auto sb = box.standardButton(clicked);
        for (MsgAnswer a : list)
            if (QtButton(a) == sb)
                return a;
    }
    return CancelAnswer(buttons);
}

// A cancel gives nullopt, while OK on an empty box gives an empty string; callers can tell the two
// apart.
std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& def, bool masked,
                                QWidget* parent) {
    QWidget* owner = DialogOwner(parent);
    if (DialogScript* script = DialogScript::current()) {
        DialogRequest r;
        r.kind = DialogKind::Input;
        r.title = EffectiveTitle(title);
        r.text = prompt;
        r.value = def;
        r.masked = masked;
        r.owner = owner;
        return ScriptedOptional<QString>(*script, r);
    }
    QInputDialog dialog(owner);
    dialog.setWindowTitle(EffectiveTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(def);
    if (ExecInFront(dialog, owner) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

// Needs an active script, since current() is dereferenced unchecked. The title goes in as it
// stands: unlike in MsgBox and InputBox, an empty one is not replaced by the application title.
std::optional<QString> FileRequest(DialogKind kind, const QString& title, const QString& startPath,
                                   const QString& filter, QWidget* owner) {
    DialogRequest r;
    r.kind = kind;
    r.title = title;
    r.value = startPath;
    r.extra = filter;
    r.owner = owner;
    return ScriptedOptional<QString>(*DialogScript::current(), r);
}

// The common body of the open, save and folder dialogs; `overwrite` matters only for saving and is
// not part of a scripted request.
std::optional<QString> ChooseFile(DialogKind kind, const QString& title, const QString& startPath,
                                  const QString& filter, QWidget* parent,
                                  OverwriteQuestion overwrite = OverwriteQuestion::Dialog) {
    QWidget* owner = DialogOwner(parent);
    if (DialogScript::current())
        return FileRequest(kind, title, startPath, filter, owner);
    QFileDialog dialog(owner, title, startPath, filter);
    if (kind == DialogKind::OpenFile) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else if (kind == DialogKind::SaveFile) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // When the caller asks about overwriting itself, Qt's own question is switched off, or the
        // user would be asked twice.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == OverwriteQuestion::Caller);
    } else {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    // The order matters: the selection counts only once the dialog was accepted, and front() may
    // be called only on a list that is not empty.
    if (ExecInFront(dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        dialog.selectedFiles().front().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

std::optional<QString> OpenFileDialog(const QString& title, const QString& startPath, const QString& filter,
                                      QWidget* parent) {
    return ChooseFile(DialogKind::OpenFile, title, startPath, filter, parent);
}

std::optional<QString> SaveFileDialog(const QString& title, const QString& startPath, const QString& filter,
                                      QWidget* parent, OverwriteQuestion overwrite) {
    return ChooseFile(DialogKind::SaveFile, title, startPath, filter, parent, overwrite);
}

std::optional<QString> FolderDialog(const QString& title, const QString& startPath, QWidget* parent) {
    return ChooseFile(DialogKind::Folder, title, startPath, {}, parent);
}

std::optional<QColor> ColorDialog(const QColor& initial, QWidget* parent) {
    QWidget* owner = DialogOwner(parent);
    if (DialogScript* script = DialogScript::current()) {
        DialogRequest r;
        r.kind = DialogKind::Color;
        // An invalid colour would be named "#000000" and look like black in the request, so it is
        // given as an empty value.
        r.value = initial.isValid() ? initial.name() : QString();
        r.owner = owner;
        return ScriptedOptional<QColor>(*script, r);
    }
    QColorDialog dialog(initial, owner);
    // An accepted dialog without a valid colour counts as cancelled, so a returned colour is valid
    // here.
    if (ExecInFront(dialog, owner) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> FontDialog(const QFont& initial, QWidget* parent) {
    QWidget* owner = DialogOwner(parent);
    if (DialogScript* script = DialogScript::current()) {
        DialogRequest r;
        r.kind = DialogKind::Font;
        // The font's text form lets a script's user see which font the dialog would have started
        // from.
        r.value = initial.toString();
        r.owner = owner;
        return ScriptedOptional<QFont>(*script, r);
    }
    QFontDialog dialog(initial, owner);
    if (ExecInFront(dialog, owner) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

bool PrintDialog(QPrinter* printer, QWidget* parent) {
    QWidget* owner = DialogOwner(parent);
    if (DialogScript* script = DialogScript::current()) {
        DialogRequest r;
        r.kind = DialogKind::Print;
        r.owner = owner;
        // A missing answer counts as a cancel, so nothing is printed on it.
        return Scripted<bool>(*script, r).value_or(false);
    }
    // Checked after the script, so a scripted run can answer without any printer object.
    if (!printer)
        return false;
    QPrintDialog dialog(printer, owner);
    // On acceptance Qt has put the user's choices into `printer`, which the caller then prints
    // with.
    return ExecInFront(dialog, owner) == QDialog::Accepted;
}

} // namespace common

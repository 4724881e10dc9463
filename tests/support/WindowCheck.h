#pragma once
// What a person would find wrong in a window at a glance: a caption wider than the room its control
// has (unless it wraps or elides on purpose), a control that lies outside its window, a read-only text
// that needs a scroll bar to be read whole. Each finding is one readable line naming the control.
#include "tests/support/Waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

inline std::string NameOf(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name.toStdString();
}

// The width a caption takes on one line, without the mnemonic's ampersand.
inline int CaptionWidth(const QWidget* w, QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove('&');
    text.replace(QChar(1), QChar('&'));
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Findings for the controls of `window` that are visible in it; with `wrapped`, also the captions that
// wrap onto more lines than their label is high.
inline std::vector<std::string> WindowFindings(QWidget* window, bool wrapped = false) {
    std::vector<std::string> found;
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const std::string name = NameOf(w);
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!w->size().isEmpty() && !inside.contains(at) && w->parentWidget() == window)
            found.push_back(name + " lies outside its window");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
                continue;
            // A caption that wraps needs the height of its lines at the width it has.
            if (label->wordWrap()) {
                const QRect room = label->contentsRect();
                const QRect lines = label->fontMetrics().boundingRect(
                    room.adjusted(label->margin(), label->margin(), -label->margin(), -label->margin()),
                    Qt::TextWordWrap | int(label->alignment()), label->text());
                if (wrapped && lines.height() > room.height() - 2 * label->margin())
                    found.push_back(name + " \"" + label->text().toStdString() + "\" is cut off at the bottom");
                continue;
            }
            const int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
            if (CaptionWidth(label, label->text()) > room)
                found.push_back(name + " \"" + label->text().toStdString() + "\" is wider than its room");
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // By its class's name: the look from inside a program of the optimised build has the program's
            // own copy of the class to compare with, not the one a cast would compare with.
            if (button->inherits("common::WrappingCheckBox") || button->text().isEmpty())
                continue;
            if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QCheckBox*>(button) &&
                !qobject_cast<QRadioButton*>(button))
                continue;
            // A push button needs its caption and a little frame; a check box or radio button its
            // indicator, the gap and the caption, which is what it asks for.
            const int needed = qobject_cast<QPushButton*>(button) ? CaptionWidth(button, button->text()) + 8
                                                                  : button->sizeHint().width();
            if (needed > button->width())
                found.push_back(name + " \"" + button->text().toStdString() + "\" is wider than its room");
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            if (text->isReadOnly() && text->verticalScrollBar()->maximum() > 0)
                found.push_back(name + " needs a scroll bar to show its text");
        }
    }
    return found;
}

// A box (a dialog or a tool window) that belongs to no window opens wherever the desktop puts it,
// often behind the window that asked for it.
inline std::vector<std::string> OwnerFindings(QWidget* window) {
    const bool box = qobject_cast<QDialog*>(window) || window->windowType() == Qt::Tool;
    if (box && !window->parentWidget())
        return {NameOf(window) + " has no owner window"};
    return {};
}

// One window of a program for the window check: `open` opens it as the program does (a menu
// command, a button, or the construction the program makes, whose window it returns to be held while
// it is looked at); `window` names it when others open on the way; `kept` names the controls whose
// findings stay, each with its reason.
struct WindowRow {
    std::string name;
    std::function<std::shared_ptr<QWidget>()> open;
    std::map<std::string, std::string> kept = {};
    QString window = {};
    bool wrapped = false; // see WindowFindings
};

// Opens the row's window and returns what the check finds in it. The window is the first top-level
// window that shows while `open` runs (a modal one is looked at from within its own loop and then
// closed, so that the command goes on) or that stands open when it has returned.
inline std::vector<std::string> OpenedWindowFindings(const WindowRow& row) {
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    const auto fresh = [&](bool modal) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && (!modal || w->isModal()) && w->windowType() != Qt::Popup &&
                w->windowType() != Qt::ToolTip && (row.window.isEmpty() || w->objectName() == row.window))
                return w;
        return nullptr;
    };
    std::vector<std::string> found;
    bool looked = false;
    const auto look = [&](QWidget* window, bool close) {
        looked = true;
        for (auto&& list : {WindowFindings(window, row.wrapped), OwnerFindings(window)})
            for (const std::string& f : list)
                if (std::none_of(row.kept.begin(), row.kept.end(),
                                 [&f](const auto& k) { return f.rfind(k.first + " ", 0) == 0; }))
                    found.push_back(f);
        if (!close)
            return;
        QPointer<QWidget> held(window);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->done(QDialog::Rejected);
        else
            window->close();
        if (held && held->isVisible())
            held->hide();
    };
    // A modal window runs its own loop: it is looked at from there once it has been shown a moment. A
    // modeless one is looked at when the command is done.
    QTimer poll;
    poll.setInterval(10);
    QPointer<QWidget> seen;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (looked)
            return;
        if (!seen) {
            seen = fresh(true);
            return;
        }
        if (!seen->isVisible())
            return;
        poll.stop();
        look(seen, true);
    });
    poll.start();
    const std::shared_ptr<QWidget> made = row.open();
    poll.stop();
    QCoreApplication::processEvents();
    if (!looked && made && made->isVisible())
        look(made.get(), false); // the row holds it and lets it go
    else if (QWidget* window = looked ? nullptr : fresh(false))
        look(window, true);
    if (!looked)
        found.push_back("no window opened");
    return found;
}

} // namespace testsupport

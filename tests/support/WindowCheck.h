#pragma once
// What a person would find wrong in a window at a glance: a caption wider than the room its control
// has (unless it wraps or elides on purpose), a control that lies outside its window, a read-only text
// that needs a scroll bar to be read whole. Each finding is one readable line naming the control.
#include "common/WrappingCheckBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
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

// Findings for the controls of `window` that are visible in it.
inline std::vector<std::string> WindowFindings(QWidget* window) {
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
            if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
                Qt::mightBeRichText(label->text()))
                continue;
            const int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
            if (CaptionWidth(label, label->text()) > room)
                found.push_back(name + " \"" + label->text().toStdString() + "\" is wider than its room");
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<common::WrappingCheckBox*>(button) || button->text().isEmpty())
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

} // namespace testsupport

/*
 * Keeps a control's bounds as floating-point pixels, applies them rounded to the Qt widget, and
 * turns Qt input into signals with button masks, shift masks and twip coordinates. Geometry runs
 * from the setters through ApplyGeometry to LayoutFace. Mouse input comes through the event filter
 * that ForwardMouse installs on inner widgets, and keys are sent on while forwardKeys_ is set.
 */
#include "designer/controls/DesignControl.h"

#include "common/text/Text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace designer {

DesignControl::DesignControl(QWidget* parent) : QWidget(parent) {}

void DesignControl::SetLeft(float v) {
    left_ = v;
    ApplyGeometry();
}
void DesignControl::SetTop(float v) {
    top_ = v;
    ApplyGeometry();
}
void DesignControl::SetWidth(float v) {
    width_ = v;
    ApplyGeometry();
}
void DesignControl::SetHeight(float v) {
    height_ = v;
    ApplyGeometry();
}

// Stores all four values before applying them, so the widget is laid out once and not at each
// intermediate shape.
void DesignControl::SetBounds(float left, float top, float width, float height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyGeometry();
}

void DesignControl::ApplyGeometry() {
    setGeometry(static_cast<int>(std::lround(left_)), static_cast<int>(std::lround(top_)),
                std::max(0, static_cast<int>(std::lround(width_))),
                std::max(0, static_cast<int>(std::lround(height_))));
    // The face is sized from the unrounded values: a width of 10.4 gives a widget 10 pixels wide,
    // but twips computed from 10.4.
    LayoutFace(static_cast<int>(std::lround(width_ * common::TwipsPerPixel)),
               static_cast<int>(std::lround(height_ * common::TwipsPerPixel)));
}

void DesignControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

void DesignControl::ForwardMouse(QWidget* inner, bool dblClick) {
    inner->installEventFilter(this);
    if (dblClick)
        dblClickSource_ = inner;
}

// The values add up for buttons held together: left and middle give 1 + 4 = 5, and none gives 0.
int ButtonMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    return mask;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

// Mouse events handled here return true, so the inner widget never reacts to them itself.
// Positions are relative to that inner widget, not to this control.
bool DesignControl::eventFilter(QObject* watched, QEvent* event) {
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    const float x = static_cast<float>(mouse->position().x() * common::TwipsPerPixel);
    const float y = static_cast<float>(mouse->position().y() * common::TwipsPerPixel);
    const int shift = ShiftMask(mouse->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        emit MouseDown(ButtonMask(mouse->button()), shift, x, y);
        return true;
    case QEvent::MouseMove:
        // A move reports all buttons held, whereas press and release report the one that changed.
        emit MouseMove(ButtonMask(mouse->buttons()), shift, x, y);
        return true;
    case QEvent::MouseButtonRelease:
        emit MouseUp(ButtonMask(mouse->button()), shift, x, y);
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt sends this in place of the second press, so no MouseDown is emitted for it; it is
        // consumed even when the widget is not the registered source.
        if (watched == dblClickSource_)
            emit DblClick();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void DesignControl::keyPressEvent(QKeyEvent* event) {
    if (!forwardKeys_)
        return QWidget::keyPressEvent(event);
    // Sent as code 8 and finished here, so that the key's text is not sent as well.
    if (event->key() == Qt::Key_Backspace) {
        emit KeyPress(8);
        return;
    }
    const QString text = event->text();
    // Emits one signal for each ANSI byte; keys without text, such as the arrows, emit nothing.
    if (!text.isEmpty())
        for (unsigned char c : common::ToAnsi(text))
            emit KeyPress(c);
}

} // namespace designer

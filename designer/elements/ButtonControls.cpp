/*
 * Draws two button-like design controls from their elements' values and turns mouse and key events
 * on their inner widgets into the controls' own signals. A setter writes the bound value first and
 * then refreshes the part of the face that shows it, so values and face stay in step. Each class
 * installs itself as event filter on its inner button, which would otherwise receive those events
 * directly. Sizes arrive in twips and are turned into pixels as the inner widgets are laid out.
 */
#include "designer/elements/ButtonControls.h"

#include "designer/elements/ShowValues.h"

#include "common/richtext/Contrast.h"
#include "common/text/Text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace designer {
namespace {
// Cuts off part pixels and stops at 0, so that a height such as h - 30 with h at 0 gives an empty
// widget and not a negative size.
int Px(int twips) {
    return std::max(0, twips / common::TwipsPerPixel);
}
} // namespace

// --- AXButton -------------------------------------------------------------------------------------

// A button that shows no element has the look of a new one.
AXButton::AXButton(QWidget* parent)
    : DesignControl(parent),
      BoundControl({.BackColor = kSysButtonFace, .Appearance = 1, .FontSize = 8, .IsVisible = false}),
      bttn(new QPushButton(this)) {
    bttn->setObjectName("bttn");
    bttn->setFlat(false);
    bttn->setGeometry(0, 0, Px(330), Px(285));
    // The button covers the whole control, so the control learns of clicks and keys only by
    // filtering the button's events.
    bttn->installEventFilter(this);
    ShowFont();
    ShowColour();
}

void AXButton::Show(common::page::PushButtonValues& v) {
    // Must come first: the font and colour steps below read the bound values and would otherwise
    // show those of the element bound before.
    Bind(v);
    SetBounds(v.Left, v.Top, v.Width, v.Height);
    bttn->setText(common::FromAnsi(v.Text));
    ShowFont();
    ShowColour();
}

void AXButton::ShowColour() {
    QPalette p = bttn->palette();
    const QColor face = common::ColorFromOle(BackColor());
    p.setColor(QPalette::Button, face);
    // A button has no text colour of its own: its caption is drawn to be read on its face.
    p.setColor(QPalette::ButtonText, common::ReadableOn(face));
    bttn->setPalette(p);
}

// A size of 0 or less keeps the size the face had.
void AXButton::ShowFont() {
    QFont f = bttn->font();
    f.setFamily(common::FromAnsi(FontName()));
    if (FontSize() > 0)
        f.setPointSizeF(FontSize());
    f.setBold(FontBold());
    f.setItalic(FontItalic());
    f.setStrikeOut(FontStrikethru());
    f.setUnderline(FontUnderline());
    bttn->setFont(f);
}

void AXButton::SetBackColor(long long v) {
    Values().BackColor = v;
    ShowColour();
}
void AXButton::SetFontName(const std::string& v) {
    Values().FontName = v;
    ShowFont();
}
void AXButton::SetFontItalic(bool v) {
    Values().FontItalic = v;
    ShowFont();
}
void AXButton::SetFontBold(bool v) {
    Values().FontBold = v;
    ShowFont();
}
void AXButton::SetFontUnderline(bool v) {
    Values().FontUnderline = v;
    ShowFont();
}
void AXButton::SetFontSize(float v) {
    Values().FontSize = v;
    ShowFont();
}

void AXButton::SetCaption(const std::string& v) {
    Values().Text = v;
    bttn->setText(common::FromAnsi(v));
}

void AXButton::LayoutFace(int w, int h) {
    bttn->setGeometry(0, 0, Px(w), Px(h));
}

bool AXButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bttn) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            // Only a release over the button counts as a click; dragging off before letting go
            // emits none. DesignControl handles the release before Click goes out, and its result
            // is dropped.
            const bool inside = bttn->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            DesignControl::eventFilter(watched, event);
            if (inside)
                emit Click();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            return true; // the page opens the Properties window on two clicks instead
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            emit KeyDown(key->key(), ShiftMask(key->modifiers()));
            // Backspace goes out once as 8, whatever text the platform gives the key. Other keys
            // send one KeyPress per ANSI byte of their text, so a key without text, such as an
            // arrow, sends only KeyDown.
            if (key->key() == Qt::Key_Backspace)
                emit KeyPress(8);
            else
                for (unsigned char c : common::ToAnsi(key->text()))
                    emit KeyPress(c);
            // The button never handles the key itself, so Space does not press it.
            return true;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            emit KeyUp(key->key(), ShiftMask(key->modifiers()));
            return true;
        }
        default:
            break;
        }
    }
    return DesignControl::eventFilter(watched, event);
}

// --- AudioSign ------------------------------------------------------------------------------------

AudioSign::AudioSign(QWidget* parent)
    : DesignControl(parent), lblMessage(new FaceLabel(this)), cmdGO(new QPushButton(this)) {
    lblMessage->setObjectName("lblMessage");
    cmdGO->setObjectName("cmdGO");
    // Without this a plain child widget does not paint its Window colour, and the grey set below
    // would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
    lblMessage->SetBackColor(kSysWindow);
    lblMessage->setGeometry(Px(15), 0, Px(690), Px(330));
    cmdGO->setGeometry(Px(720), 0, Px(285), Px(330));
    cmdGO->setToolTip("Play / Record Audio Signature");
    QPalette bp = cmdGO->palette();
    bp.setColor(QPalette::Button, QColor(0, 0, 0xFF));
    cmdGO->setPalette(bp);
    ForwardMouse(lblMessage, true);
    cmdGO->installEventFilter(this);
}

void AudioSign::ShowFace(const common::page::AudioSignBoxValues& v) {
    ShowFont(*lblMessage, v);
    lblMessage->SetText(v.Text);
}

void AudioSign::SetText(const std::string& v) {
    Values().Text = v;
    lblMessage->SetText(v);
}

void AudioSign::LayoutFace(int w, int h) {
    // Once TimeToDie is set, a resize leaves both inner widgets as they are.
    if (TimeToDie)
        return;
    lblMessage->move(Px(15), Px(15));
    // Tops and heights are set first with the old widths kept; the widths follow from w below.
    cmdGO->setGeometry(cmdGO->x(), Px(15), cmdGO->width(), Px(h - 15));
    lblMessage->resize(lblMessage->width(), Px(h - 30));
    // At exactly 1500 twips the wider layout is used, so no width keeps a stale face.
    const bool wide = w >= 1500;
    // The label starts at 15 twips and the button where the label ends. At w = 1500 the label is
    // 1200 wide and the button runs from 1215 for 285, ending at 1500; at w = 1000 they are 500
    // and 485, with the button starting at 515.
    const int label = wide ? static_cast<int>(0.8 * w) : static_cast<int>(0.5 * w);
    const int button = wide ? static_cast<int>(0.2 * w) - 15 : static_cast<int>(0.5 * w) - 15;
    lblMessage->resize(Px(label), lblMessage->height());
    cmdGO->setGeometry(Px(label + 15), cmdGO->y(), Px(button), cmdGO->height());
    repaint();
}

void AudioSign::mouseDoubleClickEvent(QMouseEvent*) {
    emit DblClick();
}

bool AudioSign::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdGO) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (cmdGO->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                emit Click();
            // Returning false lets the button receive its release too, after Click has gone out,
            // so that it comes back up.
            return false;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // F1 is sent as 112, while other keys keep Qt's code. Backspace has no case of its own
            // here and sends whatever its text holds.
            emit KeyDown(key->key() == Qt::Key_F1 ? 112 : key->key(), ShiftMask(key->modifiers()));
            for (unsigned char c : common::ToAnsi(key->text()))
                emit KeyPress(c);
            return true;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            emit KeyUp(key->key(), ShiftMask(key->modifiers()));
            return true;
        }
        default:
            // Other events reach the button unchanged and do not pass through DesignControl's
            // filter from here.
            return false;
        }
    }
    return DesignControl::eventFilter(watched, event);
}

} // namespace designer

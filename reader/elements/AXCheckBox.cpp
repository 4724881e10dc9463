#include "reader/elements/AXCheckBox.h"

#include "reader/elements/FieldRules.h"
#include "reader/elements/Session.h"
#include "reader/elements/ShownValues.h"

#include "common/text/Text.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

namespace reader {

AXCheckBox::AXCheckBox(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setFocusPolicy(Qt::StrongFocus);
    resize(16, 16);
}

void AXCheckBox::SetValue(const QVariant& value) {
    bool checked = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        checked = value.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        checked = value.toDouble() != 0;
        break;
    default: {
        auto b = common::ToBoolean(value.toString().trimmed().toStdString());
        if (!b)
            throw std::invalid_argument("Type mismatch");
        checked = *b;
    }
    }
    value_ = checked ? -1 : 0;
    update();
}

void AXCheckBox::SetBackColor(long long ole) {
    Values().BackColor = ole;
    update();
}

void AXCheckBox::Toggle() {
    if (session_.RefusedAsLocked(this))
        return;
    value_ = value_ == 0 ? -1 : 0;
    update();
}

// The box, its tick pattern and a one-pixel outline. The outline is the box filled in its colour with
// the inside filled over it: a page paints hundreds of boxes, and a stroked rectangle costs several
// times two fills.
void AXCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = common::ColorFromOle(BackColor());
    const QColor outline = Appearance() == 0 ? QColor(Qt::black) : QColor(Qt::darkGray);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (inside.isEmpty()) { // a box too small to have an inside is the stroke alone
        p.fillRect(rect(), back);
        if (value_ != 0)
            p.fillRect(rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
        p.setPen(outline);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.fillRect(rect(), outline);
    p.fillRect(inside, back);
    if (value_ != 0)
        p.fillRect(inside, QBrush(Qt::black, Qt::DiagCrossPattern));
}

void AXCheckBox::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    emit MouseDown(e->button() == Qt::LeftButton ? 1 : 2, e->modifiers() & Qt::ShiftModifier ? 1 : 0);
}

void AXCheckBox::mouseReleaseEvent(QMouseEvent* e) {
    // A click is a press and a release over the box.
    if (pressed_ && rect().contains(e->position().toPoint()))
        Toggle();
    pressed_ = false;
}

void AXCheckBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space)
        Toggle();
    emit KeyDownEvent(e->key(), e->modifiers() & Qt::ShiftModifier ? 1 : 0);
}

const std::array<QMetaMethod, 2>& AXCheckBox::ListenedOnes() {
    static const std::array<QMetaMethod, 2> ones{QMetaMethod::fromSignal(&AXCheckBox::KeyDownEvent),
                                                 QMetaMethod::fromSignal(&AXCheckBox::MouseDown)};
    return ones;
}

void AXCheckBox::KeepPressHandler(const QMetaObject::Connection& handler) {
    pressHandler_ = handler;
    listened_.Known(kMouseDown);
}

void AXCheckBox::DropPressListeners() {
    listened_.Known(kMouseDown);
    disconnect(this, &AXCheckBox::MouseDown, nullptr, nullptr);
    pressHandler_ = {};
}

void AXCheckBox::connectNotify(const QMetaMethod& signal) {
    listened_.Connected(signal);
    QWidget::connectNotify(signal);
}

void AXCheckBox::Reset(KeptFor next) {
    values_.Unbind();
    value_ = 0;
    pressed_ = false;
    // The surface's press handler stays with a box set up again at once, which the surface then does
    // not connect a second time, unless something else listened to the press meanwhile.
    if (next == KeptFor::Waiting)
        DropPressListeners();
    else
        listened_.DropListeners(kMouseDown, [this] { DropPressListeners(); });
    listened_.DropListeners(kKeyDown, [this] { disconnect(this, &AXCheckBox::KeyDownEvent, nullptr, nullptr); });
    ForgetLastPage(*this, Qt::StrongFocus, next);
    if (testAttribute(Qt::WA_SetPalette))
        setPalette(QPalette());
    if (testAttribute(Qt::WA_SetFont))
        setFont(QFont());
    if (next == KeptFor::Waiting)
        setGeometry(0, 0, 16, 16);
}

void AXCheckBox::Show(common::page::CheckBoxValues& v, float zoom) {
    values_.Bind(v);
    setGeometry(ScaledBox(v, zoom));
    SetBackColor(v.BackColor);
    SetValue(static_cast<int>(v.Value));
    setVisible(v.IsVisible);
}

} // namespace reader

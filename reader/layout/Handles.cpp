#include "reader/layout/Handles.h"

#include "reader/document/ActiveDocument.h"
#include "reader/layout/ReviseCtlSettings.h"
#include "reader/layout/SurfaceItems.h"

#include "common/Text.h"

#include <QMouseEvent>
#include <cmath>

namespace reader {

namespace {

int ButtonMask(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftMask(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

constexpr int kHandleNumbers[] = {TopLeft, TopMiddle, TopRight, RightMiddle, BottomRight, BottomMiddle, BottomLeft,
                                  LeftMiddle};

} // namespace

HandleLabel::HandleLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(p);
    resize(10, 10); // 150 twips, as the template stands
}

void HandleLabel::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit pressed(property("Index").toInt(), ButtonMask(e->button()), ShiftMask(e->modifiers()),
                 common::PixelsToTwips(at.x()), common::PixelsToTwips(at.y()));
}

void HandleLabel::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit moved(property("Index").toInt(), ButtonMask(e->buttons()), ShiftMask(e->modifiers()),
               common::PixelsToTwips(at.x()), common::PixelsToTwips(at.y()));
}

void HandleLabel::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit released(property("Index").toInt(), ButtonMask(e->button()), ShiftMask(e->modifiers()),
                  common::PixelsToTwips(at.x()), common::PixelsToTwips(at.y()));
}

QPointF HandlePlace(int number, double l, double t, double w, double h) {
    switch (number) {
    case TopLeft: return {l - 6, t - 6};
    case TopMiddle: return {l + w / 2 - 3, t - 6};
    case TopRight: return {l + w, t - 6};
    case RightMiddle: return {l + w, t + h / 2 - 3};
    case BottomRight: return {l + w, t + h};
    case BottomMiddle: return {l + w / 2 - 3, t + h};
    case BottomLeft: return {l - 6, t + h};
    case LeftMiddle: return {l - 6, t + h / 2 - 3};
    }
    return {};
}

HandleGroup::HandleGroup(ControlArray<HandleLabel>& labels, QWidget* control, bool multiple)
    : labels_(labels), control_(control) {
    first_ = labels_.UBound() + 1;
    for (int number : kHandleNumbers) {
        HandleLabel* label = labels_.Load(labels_.UBound() + 1);
        label->Tag = number;
        label->resize(6, 6);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        if (multiple) {
            QPalette p = label->palette();
            p.setColor(QPalette::Window, Qt::white);
            label->setPalette(p);
        }
        label->show();
        label->raise();
    }
    last_ = labels_.UBound();
    Unhide();
    control_->raise();
}

HandleGroup::~HandleGroup() {
    Clear();
}

int HandleGroup::IndexOf(int number) const {
    for (int i = first_; i <= last_ && !cleared_; ++i)
        if (labels_.IsLoaded(i) && labels_[i]->Tag == number)
            return i;
    return 0;
}

void HandleGroup::Unhide() {
    if (cleared_ || !control_)
        return;
    const QRect g = control_->geometry();
    for (int i = first_; i <= last_; ++i) {
        HandleLabel* label = labels_[i];
        const QPointF at = HandlePlace(label->Tag, g.x(), g.y(), g.width(), g.height());
        label->move(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
        label->show();
    }
}

void HandleGroup::Clear() {
    if (cleared_)
        return;
    cleared_ = true;
    for (int i = first_; i <= last_; ++i)
        if (labels_.IsLoaded(i))
            labels_.Unload(i);
}

SurfaceHandles::SurfaceHandles(ActiveDocument& document)
    : lbl("lbl", [&document, this](int index) {
          auto* label = new HandleLabel(&document.Surface());
          if (index > 0) {
              QObject::connect(label, &HandleLabel::pressed,
                               [this](int i, int b, int s, int x, int y) { lbl_MouseDown(i, b, s, x, y); });
              QObject::connect(label, &HandleLabel::moved,
                               [this](int i, int b, int s, int x, int y) { lbl_MouseMove(i, b, s, x, y); });
              QObject::connect(label, &HandleLabel::released,
                               [this](int i, int b, int s, int x, int y) { lbl_MouseUp(i, b, s, x, y); });
          }
          return label;
      }),
      document_(document) {}

SurfaceHandles::~SurfaceHandles() {
    group_.reset();
}

bool SurfaceHandles::SelectTextBox(int txtIndex) {
    ReleaseSelection();
    AXTextBox* box = document_.Surface().txt.Find(txtIndex);
    if (!box || txtIndex == 0)
        return false;
    box_ = box;
    group_ = std::make_unique<HandleGroup>(lbl, box, false);
    return true;
}

void SurfaceHandles::ReleaseSelection() {
    group_.reset();
    box_ = nullptr;
}

AXTextBox* SurfaceHandles::StretchBox() const {
    return box_ && box_->CanStretch != 0 ? box_.data() : nullptr;
}

// The grip is the bottom-middle handle of the stretchable box's own group, wherever it sits in lbl.
bool SurfaceHandles::IsGrip(int index) const {
    return StretchBox() && group_ && index != 0 && group_->IndexOf(BottomMiddle) == index;
}

void SurfaceHandles::lbl_MouseDown(int index, int button, int, int, int) {
    if (button == 1 && IsGrip(index))
        stretch_ = lbl[index]->y();
}

void SurfaceHandles::lbl_MouseMove(int index, int button, int, int, int y) {
    HandleLabel* label = lbl.Find(index);
    if (!label)
        return;
    label->setCursor(Qt::ArrowCursor);
    if (!IsGrip(index))
        return;
    label->setCursor(Qt::SizeVerCursor);
    label->setToolTip("Click here to enlarge or shrink this box");
    if (button != 1)
        return;
    AXTextBox* box = StretchBox();
    const int dy = static_cast<int>(std::lround(y / 15.0));
    label->move(label->x(), label->y() + dy);
    const int height = std::abs(label->y() - box->y());
    box->resize(box->width(), height);
    for (int number : {BottomRight, BottomLeft, RightMiddle, LeftMiddle}) {
        HandleLabel* other = lbl[group_->IndexOf(number)];
        const QPointF at = HandlePlace(number, box->x(), box->y(), box->width(), height);
        other->move(other->x(), static_cast<int>(std::lround(at.y())));
    }
}

void SurfaceHandles::lbl_MouseUp(int index, int button, int, int, int) {
    if (button == 1 && IsGrip(index)) {
        const int now = lbl[index]->y();
        const int d = now - stretch_;
        stretch_ = d;
        const double line = now - d;
        for (auto& item : SurfaceItems(document_.Surface(), document_.SizeFactor()))
            if (item.Name != "pic" && item.Name != "lin" && item.Name != "fln" && item.Top() >= line &&
                !item.IsFixedButton() && item.Widget != box_.data())
                item.SetTop(item.Top() + d);
        for (auto& [i, handle] : lbl)
            if (i > 0 && handle->y() >= line)
                handle->move(handle->x(), handle->y() + d);
        if (d != 0)
            document_.Page().SetIsDirty(true);
    }
    ReviseCtlSettings(document_);
    ReleaseSelection();
}

} // namespace reader

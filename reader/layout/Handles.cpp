/*
 * Draws the small square handles around selected elements and lets the user stretch a text box by
 * its bottom-middle handle. SurfaceHandles owns the label array and gives the page context a
 * maker; the context calls it for a selected element, and the resulting HandleGroup loads its own
 * run of labels and unloads them when destroyed. Mouse events on a label come back through signals
 * to the three lbl handlers, which share the grip position taken at the press. Releasing a button
 * writes the settings back and then drops the selection.
 */
#include "reader/layout/Handles.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "reader/elements/KindTraits.h"
#include "reader/layout/ReviseCtlSettings.h"
#include "reader/layout/SurfaceItems.h"

#include "common/text/Text.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace reader {

namespace {

// One bit per button: left 1, right 2, middle 4. The handlers test for exactly 1, so a drag with a
// second button held does not stretch.
int ButtonMask(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftMask(Qt::KeyboardModifiers m) {
    // The bits add up, so Shift with Alt gives 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Clockwise from the top left, which is also the order of the label indexes: in a group that
// starts at index 1, BottomMiddle has index 6.
constexpr int kHandleNumbers[] = {TopLeft, TopMiddle, TopRight, RightMiddle, BottomRight, BottomMiddle, BottomLeft,
                                  LeftMiddle};

constexpr QColor kHandleBlue(0, 0, 255);
constexpr QSize kTemplateSize(10, 10); // 150 twips
constexpr int kUnframed = QFrame::NoFrame | QFrame::Plain; // a new label's frame

} // namespace

HandleLabel::HandleLabel(QWidget* parent) : QLabel(parent) {
    // The pointer resting on a handle is reported too: the stretch grip shows its tip and pointer then.
    setMouseTracking(true);
    // Without this a child label does not paint its Window colour, and SetFill would have no
    // visible effect.
    setAutoFillBackground(true);
    SetFill(kHandleBlue);
    resize(kTemplateSize);
}

void HandleLabel::SetFill(const QColor& colour) {
    // Setting a palette triggers a change event and a repaint, so an unchanged colour is left
    // alone.
    if (palette().color(QPalette::Window) == colour)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

// Undoes what a group and the mouse handlers did to a label, since it is kept and handed out
// again. HandleGroup::Load sets white only for a multiple selection and relies on finding blue
// otherwise; a tip or sizing pointer left from a grip would show up on some other handle.
void HandleLabel::Reset() {
    Tag = 0;
    SetFill(kHandleBlue);
    if (frameStyle() != kUnframed)
        setFrameStyle(kUnframed);
    setGeometry(QRect(QPoint(0, 0), kTemplateSize));
    if (!text().isEmpty())
        clear();
    if (!toolTip().isEmpty())
        setToolTip({});
    if (testAttribute(Qt::WA_SetCursor))
        unsetCursor();
}

void HandleLabel::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit pressed(property("Index").toInt(), ButtonMask(e->button()), ShiftMask(e->modifiers()),
                 common::PixelsToTwips(at.x()), common::PixelsToTwips(at.y()));
}

void HandleLabel::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // A move event has no single button of its own, so the held buttons are passed here, while
    // press and release pass the one that changed.
    emit moved(property("Index").toInt(), ButtonMask(e->buttons()), ShiftMask(e->modifiers()),
               common::PixelsToTwips(at.x()), common::PixelsToTwips(at.y()));
}

void HandleLabel::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit released(property("Index").toInt(), ButtonMask(e->button()), ShiftMask(e->modifiers()),
                  common::PixelsToTwips(at.x()), common::PixelsToTwips(at.y()));
}

// Handles are 6 pixels square and sit just outside the box, so left and top ones are shifted by 6
// and middle ones by half of that. For a box at 100, 50 sized 80 by 20, TopLeft is at 94, 44 and
// BottomMiddle at 137, 70. A number not listed gives 0, 0.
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

// A bare widget is treated as a text box with no line segments and no zoom.
HandleGroup::HandleGroup(ControlArray<HandleLabel>& labels, QWidget* control, bool multiple)
    : HandleGroup(labels, SurfaceControl{common::page::Kind::TextBox, 0, control, nullptr, nullptr, {}}, multiple,
                  nullptr, 0, 0, {}) {}

HandleGroup::HandleGroup(ControlArray<HandleLabel>& labels, const SurfaceControl& control, bool multiple,
                         ControlArray<LineControl>* segments, int first, int last, std::function<float()> zoom)
    : labels_(labels), kind_(control.Kind), control_(control.Widget), multiple_(multiple), segments_(segments),
      firstSegment_(first), lastSegment_(last), zoom_(std::move(zoom)) {
    using common::page::Kind;
    // The group takes the indexes from here to last_, one after the other, so no other group may
    // load labels in between.
    first_ = labels_.UBound() + 1;
    const bool boxed = kind_ && Traits(*kind_).boxHandles;
    if (boxed && control_) {
        for (int number : kHandleNumbers)
            Load(number);
        last_ = labels_.UBound();
        // Each handle raised itself while loading; the control goes back on top of them.
        control_->raise();
    } else if (kind_ == Kind::FreeLine && segments_) {
        // Checked before a label is loaded: a constructor that throws runs no destructor, so
        // labels loaded earlier would stay behind.
        if (!segments_->IsLoaded(firstSegment_) || !segments_->IsLoaded(lastSegment_))
            throw std::out_of_range("Control array element '" + std::to_string(firstSegment_) + "' doesn't exist");
        Load(FreeLineStart);
        Load(FreeLineEnd);
        last_ = labels_.UBound();
    } else {
        // An empty range, so the loops over the group's labels do nothing.
        last_ = first_ - 1;
    }
}

void HandleGroup::Load(int number) {
    HandleLabel* label = labels_.Load(labels_.UBound() + 1);
    label->Tag = number;
    label->resize(6, 6);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (multiple_)
        label->SetFill(Qt::white);
    const QPointF at = PlaceOf(number);
    // Odd sizes give half pixels, which are rounded: a width of 81 at left 100 puts the top-middle
    // handle at 137.5, hence 138.
    label->move(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    label->show();
    label->raise();
}

QPointF HandleGroup::PlaceOf(int number) const {
    if (number == FreeLineStart || number == FreeLineEnd) {
        // A free line's handles follow its own segments, whichever entry of the set it is.
        const float z = zoom_ ? zoom_() : 1.0f;
        // The start handle uses the first point of the first segment, the end handle the second
        // point of the last one. Taking off 3 centres the handle on the point: X1 of 200 at zoom
        // 1.5 gives 297.
        const auto& s = (*segments_)[number == FreeLineStart ? firstSegment_ : lastSegment_]->Values();
        return number == FreeLineStart ? QPointF(s.X1 * z - 3, s.Y1 * z - 3) : QPointF(s.X2 * z - 3, s.Y2 * z - 3);
    }
    if (!control_)
        return {};
    const QRect g = control_->geometry();
    return HandlePlace(number, g.x(), g.y(), g.width(), g.height());
}

HandleGroup::~HandleGroup() {
    Remove();
}

// Returns 0 for a handle that is not there; index 0 is the template label and never a handle.
// After Remove the old indexes may belong to another group, so they are no longer searched.
int HandleGroup::IndexOf(int number) const {
    for (int i = first_; i <= last_ && !cleared_; ++i)
        if (labels_.IsLoaded(i) && labels_[i]->Tag == number)
            return i;
    return 0;
}

// Places are worked out anew, so handles follow an element that was moved, resized or zoomed while
// they were hidden.
void HandleGroup::Unhide() {
    if (cleared_)
        return;
    if (kind_ != common::page::Kind::FreeLine && !control_)
        return;
    for (int i = first_; i <= last_; ++i) {
        HandleLabel* label = labels_.Find(i);
        if (!label)
            continue;
        const QPointF at = PlaceOf(label->Tag);
        label->move(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
        label->show();
    }
}

void HandleGroup::Hide() {
    if (cleared_)
        return;
    for (int i = first_; i <= last_; ++i)
        if (HandleLabel* label = labels_.Find(i))
            label->hide();
}

void HandleGroup::Remove() {
    if (cleared_)
        return;
    // Marked first so that a second call, such as the destructor's after an explicit Remove,
    // cannot unload labels that a later group has loaded under the same indexes.
    cleared_ = true;
    for (int i = first_; i <= last_; ++i)
        if (labels_.IsLoaded(i))
            labels_.Unload(i);
}

SurfaceHandles::SurfaceHandles(ActiveDocument& document)
    : lbl("lbl", [&document, this](int index) {
          // The surface is the parent, so label positions and control geometry share one
          // coordinate system.
          auto* label = new HandleLabel(&document.Surface());
          // Label 0 is the template and gets no handlers.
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
      document_(document) {
    // Every release and selection unloads and loads a group of labels: they are kept for the next group.
    lbl.KeepUnloaded([](HandleLabel* label, int) { label->Reset(); });
    // A set made before the handles existed would keep its entries unmarked.
    document_.Context().DiscardSelection();
    DrawSelectedHandles(true);
}

void SurfaceHandles::DrawSelectedHandles(bool draw) {
    if (!draw) {
        // With no maker set, elements can still be selected but get no handles.
        document_.Context().SetHandleMaker({});
        return;
    }
    document_.Context().SetHandleMaker([this](int, const SurfaceControl& control, bool multiple, int first, int last) {
        return MakeGroup(control, multiple, first, last);
    });
}

SurfaceHandles::~SurfaceHandles() {
    // The groups unload their labels from lbl, so they must go while that member still exists. The
    // maker holds this object's address and is taken away for the same reason.
    document_.Context().DiscardSelection();
    document_.Context().SetHandleMaker({});
}

std::unique_ptr<SelectionHandles> SurfaceHandles::MakeGroup(const SurfaceControl& control, bool multiple, int first,
                                                            int last) {
    // Shift held at the press adds a white group to the others.
    const bool shift = document_.HasPage() && document_.Page().ShiftDown;
    // The zoom is read through the session at every placement, not stored, so handles shown again
    // use the current factor.
    Session* session = &document_.Context().session();
    return std::make_unique<HandleGroup>(lbl, control, multiple || shift, &document_.Surface().fln, first, last,
                                         [session] { return session->SizeFactor; });
}

bool SurfaceHandles::SelectTextBox(int txtIndex) {
    AXTextBox* box = document_.Surface().txt.Find(txtIndex);
    // Index 0 is the template box. A failed request also clears whatever was selected before.
    if (!box || txtIndex == 0 || !document_.HasPage()) {
        ReleaseSelection();
        return false;
    }
    document_.Context().Active().TextBoxTest(document_.Page(), txtIndex);
    // Success means that the active box really has a handle group, not merely that the call above
    // returned.
    return Group() != nullptr;
}

HandleGroup* SurfaceHandles::Group() const {
    PageContext& context = document_.Context();
    if (!context.HasSelection())
        return nullptr;
    const ActiveControl& active = context.Active();
    if (active.ControlObject.Kind != common::page::Kind::TextBox)
        return nullptr;
    const SelectedObjects& set = context.Selection();
    // Searched from the newest entry back. The cast gives null for an entry that was selected
    // without handles.
    for (int i = set.Count(); i >= 1; --i)
        if (set.Item(i).ctlObject.SameAs(active.ControlObject))
            return dynamic_cast<HandleGroup*>(set.Item(i).Handles.get());
    return nullptr;
}

void SurfaceHandles::ReleaseSelection() {
    document_.Context().DiscardSelection();
}

void SurfaceHandles::PlaceHandles() {
    PageContext& context = document_.Context();
    if (context.HasSelection())
        context.Selection().SetShouldHide(false);
}

// Null unless the active element is a text box that may stretch; this one test keeps the mouse
// handlers from treating an ordinary handle as a grip.
AXTextBox* SurfaceHandles::StretchBox() const {
    HandleGroup* group = Group();
    auto* box = group ? qobject_cast<AXTextBox*>(group->Control()) : nullptr;
    return box && box->CanStretch() != 0 ? box : nullptr;
}

// The grip is the bottom-middle handle of the stretchable box's own group, wherever it sits in lbl.
bool SurfaceHandles::IsGrip(int index) const {
    // Index 0 is ruled out first because IndexOf answers 0 for a missing handle, which would
    // otherwise match it.
    return index != 0 && StretchBox() && Group()->IndexOf(BottomMiddle) == index;
}

void SurfaceHandles::lbl_MouseDown(int index, int button, int, int, int) {
    // The grip's position at the press, from which lbl_MouseUp works out how far it was dragged.
    if (button == 1 && IsGrip(index))
        stretch_ = lbl[index]->y();
}

void SurfaceHandles::lbl_MouseMove(int index, int button, int, int, int y) {
    HandleLabel* label = lbl.Find(index);
    if (!label)
        return;
    // Set back to the arrow first, as only the grip gets the sizing pointer.
    label->setCursor(Qt::ArrowCursor);
    if (!IsGrip(index))
        return;
    label->setCursor(Qt::SizeVerCursor);
    label->setToolTip("Click here to enlarge or shrink this box");
    // Merely hovering ends here, with the tip and pointer set.
    if (button != 1)
        return;
    AXTextBox* box = StretchBox();
    // The position is in twips within the label, 15 to a pixel, so 45 moves it by 3. The label
    // follows the pointer, so the next event measures only the remaining distance.
    const int dy = static_cast<int>(std::lround(y / 15.0));
    label->move(label->x(), label->y() + dy);
    // The grip's top is the box's bottom edge: with the box at 50 and the grip at 73 the height is
    // 23. The absolute value keeps it from going negative when the grip is dragged above the box.
    const int height = std::abs(label->y() - box->y());
    box->resize(box->width(), height);
    // Only these four depend on the height besides the grip itself; the width is unchanged, so
    // their x stays.
    for (int number : {BottomRight, BottomLeft, RightMiddle, LeftMiddle}) {
        HandleLabel* other = lbl[Group()->IndexOf(number)];
        const QPointF at = HandlePlace(number, box->x(), box->y(), box->width(), height);
        other->move(other->x(), static_cast<int>(std::lround(at.y())));
    }
}

void SurfaceHandles::lbl_MouseUp(int index, int button, int, int, int) {
    if (button == 1 && IsGrip(index)) {
        const int now = lbl[index]->y();
        const int d = now - stretch_;
        stretch_ = d;
        // Equals the grip's position at the press, the box's old bottom edge. Pressed at 70 and
        // released at 90, d is 20 and elements from 70 down move by 20.
        const double line = now - d;
        const QWidget* box = StretchBox();
        for (auto& item : SurfaceItems(document_.Surface(), document_.SizeFactor()))
            if (item.Widget != box && item.Top() >= line && item.Kind != common::page::Kind::Bitmap &&
                item.Kind != common::page::Kind::StraightLine &&
                item.Kind != common::page::Kind::FreeLine && !item.IsFixedButton())
                item.SetTop(item.Top() + d);
        for (auto& [i, handle] : lbl)
            if (i > 0 && handle->y() >= line)
                handle->move(handle->x(), handle->y() + d);
        // A click on the grip without dragging leaves the page unchanged.
        if (d != 0)
            document_.Page().SetIsDirty(true);
    }
    // The write-back ends by making the page's first field current, and the release lets go of the
    // selection right after: that field joins the set without handles that would leave at once.
    struct Undrawn {
        // Restoring the maker in a destructor also covers a write-back that throws; otherwise
        // later selections would get no handles.
        SurfaceHandles& handles;
        ~Undrawn() { handles.DrawSelectedHandles(true); }
    } undrawn{*this};
    // Runs for the release of any button on any handle, not only the grip. The settings are
    // written back while the selection still exists, and only then is it dropped.
    DrawSelectedHandles(false);
    ReviseCtlSettings(document_);
    ReleaseSelection();
}

} // namespace reader

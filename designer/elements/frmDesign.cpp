/*
 * Builds and paints the design surface, and keeps the list of what is loaded on it. Each control
 * array reports its loads and unloads to Track, which maintains the control order, the lookup by
 * member and the drawing order, and wires a widget's events to the callbacks that the canvas fills
 * in. Key presses take another path: KeyEdit turns them into a new text through TypedText and then
 * reports the change. Painting and printing share paintEvent, with printing_ telling it that
 * PrintForm has already drawn the picture.
 */
#include "designer/elements/frmDesign.h"
#include "designer/elements/KindTraits.h"

#include "common/richtext/EmfPicture.h"
#include "common/richtext/ShapePaint.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

namespace designer {
namespace {

using common::page::Kind;

// Text boxes, labels and buttons take typing on the canvas as an edit of their text.
bool TakesTyping(const CanvasControl& id) {
    const std::optional<Kind> kind = id.KindShown();
    return kind && Traits(*kind).takesTyping;
}

// The key under which the surface keeps a member: a widget by its QObject, so that a widget found
// among the surface's children finds it.
template <class T> const void* KeyOf(const T* member) {
    // The map holds untyped addresses, and a class with several bases can have its QObject part at
    // another address than the object itself. Converting here, before the type is lost, makes the
    // key equal to the pointer that ControlOf looks up.
    if constexpr (std::is_base_of_v<QObject, T>)
        return static_cast<const QObject*>(member);
    else
        return member;
}

template <class T> std::function<T*(int)> WidgetFactory(QWidget* parent) {
    return [parent](int) { return new T(parent); };
}

} // namespace

// The arrays are declared after order_, where_ and topZ_, so the records that Track writes to
// exist before the arrays and outlive them.
frmDesign::frmDesign(QWidget* parent)
    : QWidget(parent),
      arrays_(ArrayOrder(),
              [this](auto kind) { return KindArray<ControlOfKind<decltype(kind)::value>>(decltype(kind)::value); }),
      rtx_(std::string(kFakeBoxArray), WidgetFactory<AXFakeBox>(this),
           [this](AXFakeBox* c, int i, bool l) { Track(c, CanvasControl::FakeBox(i), l); }) {
    setObjectName("frmDesign");
    // The page is paper in its own colour: its role is its own, not the darker one of the area around it.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    SetBackColor(backColor_);
    SetTemplatesTimeToDie(false);
}

// The callbacks are emptied before the members and child widgets go, so that nothing reported
// during the teardown reaches the canvas.
frmDesign::~frmDesign() {
    SetTemplatesTimeToDie(true);
    onMouseDown = nullptr;
    onDblClick = nullptr;
    onTextChanged = nullptr;
    onControlLoaded = nullptr;
    paintBackground = nullptr;
}

// A kind's array: widgets are made on the surface, drawings are the surface's to paint; every member
// loaded or unloaded is tracked in the control order.
template <class T> std::unique_ptr<ControlArray<T>> frmDesign::KindArray(Kind kind) {
    typename ControlArray<T>::Factory make;
    if constexpr (std::is_base_of_v<QWidget, T>)
        make = WidgetFactory<T>(this);
    else
        make = [](int) { return new T; };
    return std::make_unique<ControlArray<T>>(ArrayName(kind), std::move(make),
                                             [this, kind](T* c, int i, bool loaded) {
                                                 Track(c, CanvasControl::Of(kind, i), loaded);
                                             });
}

template <class T> void frmDesign::Track(T* member, const CanvasControl& id, bool loaded) {
    if (loaded) {
        order_.push_back(id);
        // A list iterator stays valid while other entries come and go, so each member can be
        // removed later without a search and without disturbing the order of the rest.
        where_[KeyOf(member)] = std::prev(order_.end());
        if constexpr (std::is_base_of_v<QWidget, T>) {
            // A person's script finds a control by this name.
            member->setObjectName(QString::fromStdString(id.ArrayName() + "_" + std::to_string(id.Index)));
            // Qt shows children along with their parent unless they were hidden explicitly; this
            // keeps a new member out of sight until it is shown by itself.
            member->hide();
            Wire(member, id);
            // Comes last, so that a handler already finds the member named, wired and known to
            // ControlOf.
            if (onControlLoaded)
                onControlLoaded(id, member);
        } else {
            member->z = ++topZ_;
        }
        return;
    }
    // A member that was never recorded is passed over. The list entry goes first, because the map
    // entry holds the iterator to it.
    auto it = where_.find(KeyOf(member));
    if (it != where_.end()) {
        order_.erase(it->second);
        where_.erase(it);
    }
    // A drawing has no window of its own, so only a repaint of the surface removes it.
    update();
}

std::optional<CanvasControl> frmDesign::ControlOf(const QObject* widget) const {
    const auto it = where_.find(widget);
    if (it == where_.end())
        return std::nullopt;
    return *it->second;
}

// The handlers hold their own copy of id and test the callbacks when an event arrives, so the
// canvas may set or replace a callback after the control is loaded.
template <class T> void frmDesign::Wire(T* control, const CanvasControl& id) {
    if constexpr (std::is_base_of_v<DesignControl, T>) {
        QObject::connect(control, &DesignControl::MouseDown, this,
                         [this, id](int b, int s, float x, float y) {
                             if (onMouseDown)
                                 onMouseDown(id, b, s, x, y);
                         });
        QObject::connect(control, &DesignControl::DblClick, this, [this, id] {
            if (onDblClick)
                onDblClick(id);
        });
        if (TakesTyping(id))
            QObject::connect(control, &DesignControl::KeyPress, this,
                             [this, id](int key) { KeyEdit(id, key); });
    }
    if constexpr (std::is_same_v<T, RichTextControl>)
        control->onEdited = [this, id] {
            if (onTextChanged)
                onTextChanged(id);
        };
}

DesignControl* frmDesign::WindowedMember(common::page::Kind kind, int index) {
    DesignControl* found = nullptr;
    WithArray(kind, [&](auto& array) {
        using Member = std::remove_pointer_t<decltype(array.Find(0))>;
        // For drawings this branch is not compiled at all, and the result stays nullptr.
        if constexpr (std::is_convertible_v<Member*, DesignControl*>)
            found = array.Find(index);
    });
    return found;
}

// From "AB", key 67 gives "ABC" and key 8 gives "A"; backspace on an empty text gives an empty
// text, not a refusal. The whole result is tested rather than the new character, since a character
// may be harmless alone and complete a tag with those before it.
std::optional<std::string> frmDesign::TypedText(const std::string& text, int keyAscii) {
    std::string next = text;
    if (keyAscii == 8) {
        if (!next.empty())
            next.pop_back();
        return next;
    }
    next += static_cast<char>(keyAscii);
    if (common::BreaksTagText(next))
        return std::nullopt;
    return next;
}

void frmDesign::KeyEdit(const CanvasControl& id, int keyAscii) {
    const int index = id.Index;
    auto apply = [&](const std::string& current, auto set) {
        const std::optional<std::string> next = TypedText(current, keyAscii);
        // A refused key leaves the control's text as it was, and onTextChanged is not told.
        if (!next) {
            common::RefuseReservedValue(current + static_cast<char>(keyAscii));
            return;
        }
        set(*next);
        if (onTextChanged)
            onTextChanged(id);
    };
    // KindShown is dereferenced below without a test; this check guarantees that it holds a kind.
    if (!TakesTyping(id))
        return;
    // A text box's text, a label's or a button's caption.
    WithArray(*id.KindShown(), [&](auto& array) {
        auto& c = array(index);
        // The member functions decide which text is edited: a control with SetText uses it, even
        // if it has a caption too.
        if constexpr (requires { c.SetText(c.Text()); })
            apply(c.Text(), [&](const std::string& t) { c.SetText(t); });
        else if constexpr (requires { c.SetCaption(c.Caption()); })
            apply(c.Caption(), [&](const std::string& t) { c.SetCaption(t); });
    });
}

void frmDesign::SetTemplatesTimeToDie(bool dying) {
    for (DesignControl* t :
         std::initializer_list<DesignControl*>{&sgn()(0), &cbo()(0), &lab()(0), &txt()(0), &chk()(0), &rtx_(0), &cmd()(0)})
        t->TimeToDie = dying;
}

// The division drops the remainder: 1510 twips become 100 pixels, which WidthTwips reports as
// 1500.
void frmDesign::SetWidthTwips(long twips) {
    resize(static_cast<int>(twips / 15), height());
}
void frmDesign::SetHeightTwips(long twips) {
    resize(width(), static_cast<int>(twips / 15));
}

void frmDesign::SetBackColor(long long colour) {
    backColor_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(colour));
    setPalette(p);
}

// A failed reading also replaces the old picture, leaving both the image and the metafile bytes
// empty.
bool frmDesign::LoadPicture(const std::string& path) {
    std::string bytes = common::GetFileData(path);
    picture_ = common::LoadPicture(bytes);
    metafile_ = !picture_.isNull() && common::IsEmf(bytes) ? std::move(bytes) : std::string();
    update();
    return !picture_.isNull();
}

void frmDesign::ClearPicture() {
    picture_ = QImage();
    metafile_.clear();
    update();
}

void frmDesign::PrintForm(QPainter& painter) {
    const QRectF page(QPointF(0, 0), QSizeF(size()));
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    painter.fillRect(page, common::ColorFromOle(backColor_));
    const std::optional<QSizeF> emf = metafile_.empty() ? std::nullopt : common::EmfSize(metafile_);
    // The image is the fallback, both for a picture that is no metafile and for a metafile that
    // cannot be drawn.
    if (!emf || !common::DrawEmf(painter, QRectF(QPointF(0, 0), *emf), metafile_))
        if (!picture_.isNull())
            painter.drawImage(QPointF(0, 0), picture_);
    painter.restore();

    // The surface itself goes over them without its colour and picture, so that they show through
    // wherever no element or drawing covers them.
    struct Restore {
        frmDesign& surface;
        bool filled;
        // Runs on every way out, so the surface on screen gets its picture and fill back even if
        // rendering throws.
        ~Restore() {
            surface.printing_ = false;
            surface.setAutoFillBackground(filled);
        }
    } restore{*this, autoFillBackground()};
    printing_ = true;
    setAutoFillBackground(false);
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void frmDesign::UnloadElements() {
    arrays_.Each([](auto& array) { array.UnloadAll(); });
    rtx_.UnloadAll();
}

// Qt paints child widgets after their parent, so the drawings lie beneath the widgets whatever
// their z.
void frmDesign::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull() && !printing_)
        p.drawImage(QPoint(0, 0), picture_);
    if (paintBackground)
        paintBackground(p);
    struct Item {
        int z;
        const ShapeControl* shape;
        const LineControl* line;
    };
    // Gathers the three arrays into one list, so that shapes, lines and free-line segments can
    // overlap in any order. Index 0 is the template and is not painted.
    std::vector<Item> items;
    for (const auto& [i, s] : shp())
        if (i > 0 && s->Visible)
            items.push_back({s->z, s, nullptr});
    for (const auto& [i, l] : lin())
        if (i > 0 && l->Visible)
            items.push_back({l->z, nullptr, l});
    for (const auto& [i, l] : fln())
        if (i > 0 && l->Visible)
            items.push_back({l->z, nullptr, l});
    // Track and BringToFront each hand out a new highest z. A shape loaded at 1 lies under a line
    // loaded at 2; brought to the front it gets 3 and is painted last, over the line.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
    for (const Item& item : items) {
        if (item.shape) {
            const common::page::ArtShapeValues& s = item.shape->Values();
            const QRectF r(s.Left, s.Top, s.Width, s.Height);
            p.setPen(common::BorderPen(s.BorderColor, static_cast<int>(s.BorderWidth),
                                       static_cast<int>(s.BorderStyle)));
            // Only BackStyle 1 fills the shape; with any other value, what lies beneath shows
            // through the outline.
            p.setBrush(s.BackStyle == 1 ? QBrush(common::ColorFromOle(s.BackColor)) : Qt::NoBrush);
            common::DrawShapeOutline(p, static_cast<int>(s.Shape), r, 8);
        } else {
            const common::page::StraightLineValues& l = item.line->Values();
            p.setPen(common::BorderPen(l.BorderColor, static_cast<int>(l.BorderWidth),
                                       static_cast<int>(l.BorderStyle)));
            p.drawLine(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2));
        }
    }
}

} // namespace designer

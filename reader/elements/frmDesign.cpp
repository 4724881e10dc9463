#include "reader/elements/frmDesign.h"

#include "reader/elements/Session.h"

#include "common/richtext/ShapePaint.h"
#include "common/text/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace reader {

using common::page::Kind;

frmDesign::frmDesign(QWidget* parent) : frmDesign(std::make_unique<Session>(), nullptr, parent) {}

frmDesign::frmDesign(Session& session, QWidget* parent) : frmDesign(nullptr, &session, parent) {}

frmDesign::frmDesign(std::unique_ptr<Session> own, Session* session, QWidget* parent)
    : QWidget(parent), ownSession_(std::move(own)), session_(session ? *session : *ownSession_),
      arrays_(kArrayOrder, [this](auto kind) { return MakeArray<decltype(kind)::value>(); }) {
    setObjectName("frmDesign");
    setAutoFillBackground(true);
    img = new QLabel(this);
    img->setObjectName("img");
    img->hide();
    LstMenu = new QListWidget(this);
    LstMenu->setObjectName("LstMenu");
    LstMenu->hide();
    prn = new QWidget(this);
    prn->setObjectName("prn");
    prn->hide();
    txtMulti = new QWidget(this);
    txtMulti->setObjectName("txtMulti");
    txtMulti->hide();
    txtSingle = new QWidget(this);
    txtSingle->setObjectName("txtSingle");
    txtSingle->hide();
    pic[0]->show(); // the image template shows nothing but is not hidden
    connect(LstMenu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseFromList(LstMenu->row(item)); });
    LstMenu->viewport()->installEventFilter(this);
    SetBackColor(0xFFFFFF);
    // A page's text boxes, check boxes, labels and rich text boxes wait for the next page, as making
    // them is the dearest part of building a page; a single one a layout change takes off is still
    // deleted.
    txt.KeepUnloaded([](AXTextBox* box, int) { box->Reset(); }, ControlArray<AXTextBox>::Keep::WholeArray);
    chk.KeepUnloaded([](AXCheckBox* box, int) { box->Reset(); }, ControlArray<AXCheckBox>::Keep::WholeArray);
    lab.KeepUnloaded([](LabelControl* label, int) { label->Reset(); },
                     ControlArray<LabelControl>::Keep::WholeArray);
    // A rich text box is hidden as it is kept: one whose rich text the next page cannot show stays out
    // of sight, as a new one does.
    rtb.KeepUnloaded([](RichTextControl* box, int) { box->Reset(); },
                     ControlArray<RichTextControl>::Keep::WholeArray);
    // Those unloaded while the surface is hidden for the next page stay shown, and those the next page
    // takes again are never hidden and shown anew.
    txt.HideKeptLate();
    chk.HideKeptLate();
    lab.HideKeptLate();
}

void frmDesign::setVisible(bool visible) {
    if (visible && backColorDue_)
        SetBackColor(backColor_);
    if (visible) {
        txt.HideKept();
        chk.HideKept();
        lab.HideKept();
    }
    QWidget::setVisible(visible);
}

frmDesign::~frmDesign() = default;

// A control is made with the session where it works in one; a grid is the grid code's to make.
template <Kind K> std::unique_ptr<ControlArray<ControlOfKind<K>>> frmDesign::MakeArray() {
    using C = ControlOfKind<K>;
    typename ControlArray<C>::Factory make;
    if constexpr (K == Kind::GridBox)
        make = [this](int index) { return index == 0 ? new QWidget(this) : GridFactory()(session_, this); };
    else if constexpr (std::is_constructible_v<C, Session&, QWidget*>)
        make = [this](int) { return new C(session_, this); };
    else if constexpr (std::is_base_of_v<QWidget, C>)
        make = [this](int) { return new C(this); };
    else
        make = [](int) { return new C; };
    return std::make_unique<ControlArray<C>>(K, std::move(make));
}


std::function<QWidget*(Session& session, QWidget* parent)>& frmDesign::GridFactory() {
    static std::function<QWidget*(Session&, QWidget*)> factory = [](Session&, QWidget* parent) {
        return new QWidget(parent);
    };
    return factory;
}

void frmDesign::SetBackColor(long long ole) {
    backColor_ = ole;
    backColorDue_ = false;
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(ole));
    setPalette(p);
}

void frmDesign::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

namespace {

// A control kept from the last page often has its cursor already: setting it anew costs a cursor made
// and an update.
void PointWith(QWidget& control, Qt::CursorShape shape) {
    if (!control.testAttribute(Qt::WA_SetCursor) || control.cursor().shape() != shape)
        control.setCursor(shape);
}

int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Whether no part of `w` lies inside every widget it stands in, up to its window: scrolled out of
// sight, or placed beyond the page.
bool ClippedAway(const QWidget* w) {
    QRect r = w->rect();
    for (const QWidget* p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
        if (r.isEmpty())
            return true;
    }
    return false;
}

// Whether the control bears the surface's mark of a watched control. The mark is a dynamic property
// that a kept control loses with its watch; looking for it among the dynamic names alone spares the
// search of every declared property that asking for its value costs.
bool Watched(const QObject& control) {
    // Read through a const list: walking the returned one would copy it, as it shares the object's.
    const QList<QByteArray> names = control.dynamicPropertyNames();
    for (const QByteArray& name : names)
        if (name == "watched")
            return true;
    return false;
}

} // namespace

bool frmDesign::WatchEvents(QWidget* control) {
    if (Watched(*control))
        return false; // a reloaded member keeps its filter
    control->setProperty("watched", true);
    control->installEventFilter(this);
    for (QWidget* inner : control->findChildren<QWidget*>())
        inner->installEventFilter(this);
    return true;
}

bool frmDesign::eventFilter(QObject* watched, QEvent* event) {
    // A control shown asks to be painted once the event loop runs. One that cannot be seen has
    // nothing to paint, and its request would cost a look at every control above it (so a page of
    // many controls paints in time that grows with their square); it is painted when it comes into
    // sight, as everything a scroll or move uncovers is.
    if (event->type() == QEvent::UpdateLater && watched->isWidgetType() &&
        ClippedAway(static_cast<QWidget*>(watched)))
        return true;
    if (!handlers_ || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    if (watched == LstMenu->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            handlers_->ListMenuDown();
        else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            QListWidgetItem* item = LstMenu->itemAt(me->position().toPoint());
            handlers_->ListMenuUp(item ? LstMenu->row(item) : -1);
            return true; // the handlers chose; the list's own click must not choose again
        }
        return QWidget::eventFilter(watched, event);
    }
    // Only these events reach the handlers; every other one (a page build sends many) passes on
    // before the control is looked up.
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // The control is the surface's direct child that the watched widget belongs to.
    auto* control = static_cast<QWidget*>(watched);
    while (control && control->parentWidget() != this)
        control = control->parentWidget();
    if (!control)
        return QWidget::eventFilter(watched, event);
    const std::optional<Kind> kind = KindOfControl(control);
    const int index = control->property("Index").toInt();
    switch (event->type()) {
    case QEvent::FocusIn:
        handlers_->GotFocus(kind, index);
        break;
    case QEvent::FocusOut: {
        QWidget* next = QApplication::focusWidget();
        if (next != control && !control->isAncestorOf(next))
            handlers_->Validate(kind, index);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = control->mapFromGlobal(me->globalPosition().toPoint());
        handlers_->MouseDown(kind, index, ButtonOf(me->button()), ShiftOf(me->modifiers()), p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease:
        handlers_->MouseUp(kind, index);
        if (kind == Kind::Bitmap &&
            control->rect().contains(
                control->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())))
            handlers_->Click(kind, index);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        handlers_->KeyDown(kind, index, ke->key(), ShiftOf(ke->modifiers()));
        const QString text = ke->text();
        if (text.size() == 1 && text[0].unicode() >= 32 &&
            !handlers_->KeyPress(kind, index, text[0].unicode()))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmDesign::mousePressEvent(QMouseEvent* event) {
    if (handlers_)
        handlers_->BackgroundDown(ButtonOf(event->button()), ShiftOf(event->modifiers()),
                                  event->position().toPoint().x(), event->position().toPoint().y());
    QWidget::mousePressEvent(event);
}

void frmDesign::resizeEvent(QResizeEvent* event) {
    img->setGeometry(rect()); // the page's background picture covers the page at every zoom
    QWidget::resizeEvent(event);
}

void frmDesign::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus();
    QWidget::mouseDoubleClickEvent(event);
}

void frmDesign::mouseReleaseEvent(QMouseEvent* event) {
    if (handlers_)
        handlers_->BackgroundUp();
    QWidget::mouseReleaseEvent(event);
}

void frmDesign::Wire(AXTextBox* control) {
    // The concealed box and the print look are made when first needed and are watched from then on.
    if (WatchEvents(control))
        connect(control, &AXTextBox::InnerWidgetMade, this, [this](QWidget* inner) { inner->installEventFilter(this); });
    PointWith(*control, Qt::IBeamCursor);
}

void frmDesign::Wire(AudioSign* control) {
    WatchEvents(control);
    if (!control->property("clickWired").toBool()) {
        control->setProperty("clickWired", true);
        connect(control, &AudioSign::Click, this, [this, control] {
            if (handlers_)
                handlers_->Click(Kind::AudioSignBox, sgn.IndexOf(control));
        });
    }
}

void frmDesign::Wire(RichTextControl* control) {
    WatchEvents(control);
}

void frmDesign::Wire(ImageControl* control) {
    WatchEvents(control);
}

void frmDesign::Wire(LabelControl* control) {
    WatchEvents(control);
    PointWith(*control, Qt::ArrowCursor);
}

void frmDesign::WireGrid(QWidget* control) {
    WatchEvents(control);
    PointWith(*control, Qt::IBeamCursor);
}

void frmDesign::Wire(AXCombo* control) {
    WatchEvents(control);
    connect(control, &AXCombo::ButtonPressed, this, [this, control] { ToggleList(cbo.IndexOf(control)); });
}

void frmDesign::Wire(AXCheckBox* control) {
    WatchEvents(control);
    PointWith(*control, Qt::CrossCursor);
    // A box set up again at once has its handler still, as long as nothing else listened to the press.
    if (control->HasPressHandler())
        return;
    control->KeepPressHandler(connect(control, &AXCheckBox::MouseDown, this, [this, control](int, int) {
        if (!session_.IsLocked && optionGroupOf && checkBoxesOfGroup) {
            const QString group = optionGroupOf(control);
            if (!group.trimmed().isEmpty())
                for (AXCheckBox* box : checkBoxesOfGroup(group))
                    box->SetValue(0);
        }
        session_.PageDirty();
    }));
}

void frmDesign::Wire(ButtonControl* control) {
    WatchEvents(control);
    connect(control, &QPushButton::clicked, this,
            [this, control] { emit OptionClick(cmd.IndexOf(control)); });
}

void frmDesign::ToggleList(int cboIndex) {
    if (!LstMenu->isHidden()) {
        LstMenu->clear();
        LstMenu->hide();
        return;
    }
    if (!cbo.IsLoaded(cboIndex))
        return;
    AXCombo* combo = cbo[cboIndex];
    if (session_.RefusedAsLocked(combo))
        return;
    LstMenu->clear();
    LstMenu->setProperty("Tag", QString::number(cboIndex));
    QFont f = combo->txtEdit->font();
    LstMenu->setFont(f);
    const QStringList entries = combo->ShownEntries();
    LstMenu->addItems(entries);
    const int n = static_cast<int>(entries.size());
    // As high as its entries' rows, nine at most, in the list's own font: no empty row under the last.
    int height = 2 * QFontMetrics(font()).height();
    if (n > 0) {
        const int frame = 2 * LstMenu->frameWidth();
        height = std::min(n, 9) * LstMenu->sizeHintForRow(0) + frame;
        // An entry wider than the list brings a scroll bar under the rows, which takes no row's place.
        const int across = combo->width() - frame - (n > 9 ? LstMenu->verticalScrollBar()->sizeHint().width() : 0);
        if (LstMenu->sizeHintForColumn(0) > across)
            height += LstMenu->horizontalScrollBar()->sizeHint().height();
    }
    LstMenu->setGeometry(combo->x(), combo->y() + combo->height(), combo->width(), height);
    LstMenu->show();
    LstMenu->raise();
}

void frmDesign::ChooseFromList(int row) {
    bool ok = false;
    const int index = LstMenu->property("Tag").toString().toInt(&ok);
    if (!ok || !cbo.IsLoaded(index))
        return;
    if (LstMenu->count() == 0) {
        LstMenu->hide();
        return;
    }
    if (row < 0 || row >= LstMenu->count())
        return;
    AXCombo* combo = cbo[index];
    const bool chosen = combo->Choose(row);
    LstMenu->clear();
    LstMenu->hide();
    if (chosen)
        PressButtons(combo);
    combo->setFocus();
}

void frmDesign::PressButtons(AXCombo* combo) {
    const QString names = combo->PressButton().trimmed();
    if (names.isEmpty())
        return;
    auto press = [this](const QString& caption) {
        for (auto& [index, button] : cmd.Members())
            if (index > 0 && button->Text().compare(caption, Qt::CaseInsensitive) == 0) {
                emit OptionClick(index);
                return;
            }
    };
    if (!names.contains('|')) {
        press(names);
        return;
    }
    for (const QString& pair : names.split('|')) {
        const QStringList parts = pair.split('=');
        if (parts.size() < 2)
            continue;
        if (parts[0].compare(combo->SelectValue(), Qt::CaseInsensitive) == 0)
            press(parts[1]);
    }
}

namespace {

// Keeps a person's input from the controls of a surface whose next page is being built: the event loop
// runs meanwhile, and the page in sight is the last one.
class HeldInput : public QObject {
public:
    explicit HeldInput(QWidget& surface) : surface_(surface) { qApp->installEventFilter(this); }
    ~HeldInput() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || !IsInput(event->type()))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        return widget == &surface_ || surface_.isAncestorOf(widget);
    }

private:
    static bool IsInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    QWidget& surface_;
};

// Lets `widget` and the widgets inside it paint again, as setUpdatesEnabled does, down to those that
// are windows or had their updates disabled themselves.
void EnableUpdatesQuietly(QWidget& widget) {
    widget.setAttribute(Qt::WA_UpdatesDisabled, false);
    for (QObject* child : widget.children())
        if (child->isWidgetType()) {
            auto& w = *static_cast<QWidget*>(child);
            if (!w.isWindow() && !w.testAttribute(Qt::WA_ForceUpdatesDisabled) &&
                w.testAttribute(Qt::WA_UpdatesDisabled))
                EnableUpdatesQuietly(w);
        }
}

} // namespace

void frmDesign::HoldForNextPage() {
    if (held_ || !isVisible() || QAccessible::isActive())
        return;
    // The focus leaves the page's controls, as it leaves a hidden page, and waits on the surface itself:
    // a control the next page takes again must not hold it for another element. The same goes for
    // where the focus comes back to when the window is active again.
    const auto inside = [this](const QWidget* w) { return w && w != this && isAncestorOf(w); };
    if (inside(QApplication::focusWidget()) || inside(window()->focusWidget()))
        setFocus(Qt::OtherFocusReason);
    held_ = true;
    heldInput_ = std::make_unique<HeldInput>(*this);
    setUpdatesEnabled(false);
}

void frmDesign::HidePage() {
    if (!held_)
        hide();
}

void frmDesign::ShowPage() {
    if (!held_) {
        show();
        return;
    }
    held_ = false;
    if (backColorDue_)
        SetBackColor(backColor_);
    txt.HideKept();
    chk.HideKept();
    lab.HideKept();
    heldInput_.reset();
    if (parentWidget() && !parentWidget()->updatesEnabled()) {
        setUpdatesEnabled(true); // stays unpainted with its parent
        return;
    }
    // As setUpdatesEnabled(true), without its update of every control: the surface's update paints
    // them all with it, where each one's own would have it painted on its own, a page of controls
    // one by one.
    setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    EnableUpdatesQuietly(*this);
    update();
}

void frmDesign::EndHold() {
    if (!held_)
        return;
    held_ = false;
    hide();
    setUpdatesEnabled(true);
    heldInput_.reset();
}

void frmDesign::ClearPage() {
    later.Drop();
    HidePage();
    // The boxes kept for the next page let go of this page's values now: the elements that own them
    // go with the page, before a box is taken again (which resets the rest).
    for (auto& [index, box] : txt)
        if (index > 0)
            box->Unbind();
    for (auto& [index, box] : chk)
        if (index > 0)
            box->Unbind();
    for (auto& [index, label] : lab)
        if (index > 0)
            label->Unbind();
    for (auto& [index, box] : rtb)
        if (index > 0)
            box->Unbind();
    ForEachArray([](auto& array) { array.UnloadAll(); });
    LstMenu->clear();
    LstMenu->hide();
    img->setPixmap(QPixmap());
    img->hide();
    // The surface is white without a page. Its palette, which every control on it inherits, turns
    // white as it comes into sight, unless the next page gives it its colour first: hidden or held, it
    // shows no colour meanwhile, and each change of palette passes through every control it keeps.
    backColor_ = 0xFFFFFF;
    backColorDue_ = true;
    update();
}

void frmDesign::paintEvent(QPaintEvent*) {
    later.PagePainted();
    QPainter p(this);
    if (!picture_.isNull())
        p.drawImage(QPoint(0, 0), picture_);
    const float f = session_.SizeFactor;
    auto pen = [f](const auto& v) {
        return common::BorderPen(v.BorderColor, std::max(1.0f, static_cast<float>(v.BorderWidth) * f),
                                 static_cast<int>(v.BorderStyle));
    };
    for (auto& [index, shape] : shp.Members()) {
        const auto& s = shape->Values();
        if (index == 0 || !s.IsVisible)
            continue;
        p.setPen(pen(s));
        p.setBrush(s.BackStyle ? QBrush(common::ColorFromOle(s.BackColor)) : QBrush(Qt::NoBrush));
        common::DrawShapeOutline(p, static_cast<int>(s.Shape),
                                 QRectF(s.Left * f, s.Top * f, s.Width * f, s.Height * f), 8 * f);
    }
    for (auto* array : {&lin, &fln}) {
        for (auto& [index, line] : array->Members()) {
            const auto& l = line->Values();
            if (index == 0 || !l.IsVisible)
                continue;
            p.setPen(pen(l));
            p.drawLine(QPointF(l.X1 * f, l.Y1 * f), QPointF(l.X2 * f, l.Y2 * f));
        }
    }
}

} // namespace reader

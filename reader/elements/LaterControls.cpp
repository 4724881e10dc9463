#include "reader/elements/LaterControls.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

namespace reader {

namespace {

// The controls waiting are set up a while after the page is painted, once the passes that follow its
// first paint (the caret in its first field) have painted too; then a few at each pass of the event
// loop, a millisecond or two, so that a key or a click waits no longer than a frame.
constexpr int kPauseMs = 50;
constexpr std::size_t kStep = 64;

// Input that reaches a control of the page: a press, or a key other than a menu's or a button's. A
// wheel only scrolls, which sets up what it brings into view.
bool ReachesPage(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
    case QEvent::DragEnter:
        return true;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return !(static_cast<const QKeyEvent&>(event).modifiers() & Qt::AltModifier);
    default:
        return false;
    }
}

} // namespace

LaterControls::LaterControls(QWidget& surface) : surface_(surface) {
    step_.setSingleShot(true);
    connect(&step_, &QTimer::timeout, this, [this] { SetUpSome(); });
}

LaterControls::~LaterControls() {
    Watch(false);
}

QRect LaterControls::ViewOf(const QWidget& surface) {
    QRect r = surface.rect();
    QPoint origin; // the surface's top left corner in the widget reached so far
    for (const QWidget* w = &surface; !w->isWindow() && w->parentWidget() && !r.isEmpty();) {
        origin += w->pos();
        w = w->parentWidget();
        r &= w->rect().translated(-origin);
    }
    return r;
}

void LaterControls::BeginBuild(const QRect& view) {
    building_ = true;
    view_ = view.isNull() ? QRect() : view.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

void LaterControls::EndBuild() {
    building_ = false;
    view_ = QRect();
    if (!Pending())
        return;
    Watch(true);
    // A page that is not painted soon, out of sight, has the rest set up all the same.
    QTimer::singleShot(kPauseMs, this, [this] { PagePainted(); });
}

bool LaterControls::Waits(const QRect& box) const {
    return building_ && !view_.isNull() && !box.intersects(view_);
}

void LaterControls::Add(QWidget* control, const QRect& box, std::function<void()> setUp) {
    if (!control->isHidden() && control->geometry().intersects(view_))
        control->hide();
    queue_.push_back({control, box, std::move(setUp)});
    ++waiting_;
}

void LaterControls::Forget(const QWidget* control) {
    for (std::size_t i = next_; i < queue_.size(); ++i)
        if (queue_[i].control == control && queue_[i].setUp) {
            queue_[i].setUp = nullptr;
            --waiting_;
        }
    if (!waiting_)
        Done();
}

void LaterControls::Drop() {
    waiting_ = 0;
    Done();
}

void LaterControls::SetUpAll() {
    if (building_)
        return;
    while (next_ < queue_.size()) {
        // Taken off first: a set-up that reads the page asks for the rest, which go on from the next.
        std::function<void()> setUp = std::move(queue_[next_++].setUp);
        if (setUp) {
            --waiting_;
            setUp();
        }
    }
    Done();
}

void LaterControls::SetUpWithin(const QRect& area) {
    if (building_)
        return;
    for (std::size_t i = next_; i < queue_.size(); ++i) {
        Waiting& w = queue_[i];
        if (!w.setUp)
            continue;
        if (w.box.intersects(area)) {
            std::function<void()> setUp = std::move(w.setUp);
            w.setUp = nullptr;
            --waiting_;
            setUp();
        } else if (!w.control->isHidden() && w.control->geometry().intersects(area)) {
            w.control->hide(); // still where the last page had it
        }
    }
    if (!waiting_)
        Done();
}

void LaterControls::PagePainted() {
    if (Pending() && !building_ && !step_.isActive())
        step_.start(kPauseMs);
}

void LaterControls::SetUpSome() {
    if (building_)
        return;
    for (std::size_t done = 0; next_ < queue_.size() && done < kStep;) {
        std::function<void()> setUp = std::move(queue_[next_++].setUp);
        if (setUp) {
            --waiting_;
            ++done;
            setUp();
        }
    }
    if (!waiting_) {
        Done();
        return;
    }
    step_.start(0);
}

void LaterControls::Done() {
    step_.stop();
    queue_.clear();
    next_ = 0;
    waiting_ = 0;
    Watch(false);
}

void LaterControls::Watch(bool on) {
    if (on == watching_)
        return;
    watching_ = on;
    if (on) {
        qApp->installEventFilter(this);
        surface_.installEventFilter(this);
        viewport_ = surface_.isWindow() ? nullptr : surface_.parentWidget();
        if (viewport_)
            viewport_->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        surface_.removeEventFilter(this);
        if (viewport_)
            viewport_->removeEventFilter(this);
        viewport_ = nullptr;
    }
}

bool LaterControls::eventFilter(QObject* watched, QEvent* event) {
    if (!waiting_)
        return false;
    // A scroll moves the surface in its view; a larger window widens the view.
    if ((watched == &surface_ && event->type() == QEvent::Move) ||
        (watched == viewport_ && event->type() == QEvent::Resize)) {
        const QRect view = ViewOf(surface_);
        SetUpWithin(view.adjusted(-kMargin, -kMargin, kMargin, kMargin));
        return false;
    }
    // Input elsewhere (the pager, the menus) reaches the page through the code it runs, which sets up
    // the rest as it reaches the page.
    if (ReachesPage(*event) && watched->isWidgetType() &&
        (watched == &surface_ || surface_.isAncestorOf(static_cast<QWidget*>(watched))))
        SetUpAll();
    return false;
}

} // namespace reader

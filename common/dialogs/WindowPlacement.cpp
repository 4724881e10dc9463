#include "common/dialogs/WindowPlacement.h"

#include "common/dialogs/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>

namespace common {

QRect WithinArea(const QRect& wanted, const QRect& available) {
    if (!available.isValid())
        return wanted;
    QRect r = wanted;
    const int right = available.x() + available.width() - r.width();
    const int bottom = available.y() + available.height() - r.height();
    r.moveLeft(std::max(available.x(), std::min(r.x(), right)));
    r.moveTop(std::max(available.y(), std::min(r.y(), bottom)));
    return r;
}

void ShowInFront(QWidget& window, bool maximised) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen && window.isWindow() ? screen->availableGeometry() : QRect();
    if (available.isValid()) {
        QRect wanted = window.frameGeometry();
        if (!window.testAttribute(Qt::WA_Moved))
            wanted.moveCenter(available.center());
        window.move(WithinArea(wanted, available).topLeft());
    }
    if (maximised)
        window.showMaximized();
    else
        window.show();
    // The frame is known once the window is shown: it, too, stays within the area.
    if (available.isValid()) {
        const QRect framed = WithinArea(window.frameGeometry(), available);
        if (framed.topLeft() != window.frameGeometry().topLeft())
            window.move(framed.topLeft());
    }
    window.raise();
    window.activateWindow();
}

void CentreOver(QWidget& window, const QWidget& over) {
    QRect wanted = window.frameGeometry();
    wanted.moveCenter(over.frameGeometry().center());
    QScreen* screen = over.screen() ? over.screen() : QGuiApplication::primaryScreen();
    window.move(WithinArea(wanted, screen ? screen->availableGeometry() : QRect()).topLeft());
}

int ExecWhereLastOpened(QDialog& dialog, QWidget* owner) {
    // Where each of them stood, inside its frame, when it last closed in this run.
    static std::map<QString, QPoint> lastPlaces;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QRect wanted(QPoint(), dialog.size());
    if (const auto last = lastPlaces.find(dialog.objectName()); last != lastPlaces.end())
        wanted.moveTopLeft(last->second);
    else
        wanted.moveCenter(owner ? owner->window()->geometry().center() : available.center());
    dialog.setGeometry(WithinArea(wanted, available));
    const int result = ExecInFront(dialog, owner);
    if (!dialog.objectName().isEmpty())
        lastPlaces[dialog.objectName()] = dialog.geometry().topLeft();
    return result;
}

namespace {

// The frame a window manager is likely to put around a new window, before it has one: that of its owner,
// or of any other shown window of the program that has one.
QMargins LikelyFrame(const QWidget* owner) {
    const auto frame = [](const QWidget* w) {
        const QRect outer = w->frameGeometry(), inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (owner && !frame(owner).isNull())
        return frame(owner);
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !frame(top).isNull())
            return frame(top);
    return {};
}

// Places a dialog over the middle of its owner's window as it is shown: once the dialog has taken the size
// it shows at, and before the window manager maps it, with the frame it is likely to get; once it shows,
// again with the frame it got, should that be another. The toolkit's own place counts a frame that the
// owner may not have and a place of the owner that the window manager may not have told it yet.
class CentreWhenShown : public QObject {
public:
    CentreWhenShown(QDialog& dialog, QWidget& over) : QObject(&dialog), dialog_(dialog), over_(&over) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            dialog_.removeEventFilter(this);
            // Its own handling first: a message box takes its size there.
            QCoreApplication::sendEvent(&dialog_, event);
            frame_ = LikelyFrame(over_);
            Place(frame_);
            if (QWindow* window = dialog_.windowHandle())
                window->installEventFilter(this);
            else
                deleteLater();
            return true;
        }
        QWindow* window = dialog_.windowHandle();
        if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
            watched->removeEventFilter(this);
            if (const QMargins frame = window->frameMargins(); frame != frame_)
                Place(frame);
            deleteLater();
        }
        return false;
    }

private:
    void Place(const QMargins& frame) {
        if (!over_ || !over_->isVisible())
            return;
        QRect wanted = dialog_.geometry().marginsAdded(frame);
        wanted.moveCenter(over_->frameGeometry().center());
        QScreen* screen = over_->screen() ? over_->screen() : QGuiApplication::primaryScreen();
        wanted = WithinArea(wanted, screen ? screen->availableGeometry() : QRect());
        // By its inside, which does not depend on whether the toolkit knows the frame yet.
        dialog_.setGeometry(QRect(wanted.topLeft() + QPoint(frame.left(), frame.top()), dialog_.size()));
    }

    QDialog& dialog_;
    QPointer<QWidget> over_;
    QMargins frame_;
};

} // namespace

int ExecInFront(QDialog& dialog, QWidget* owner) {
    KeepDialogAbove(dialog, owner);
    // A dialog that was given a place of its own keeps it.
    if (owner && owner->isVisible() && !dialog.testAttribute(Qt::WA_Moved))
        new CentreWhenShown(dialog, *owner->window());
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    const int result = dialog.exec();
    // The window it belonged to has the focus again.
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        FocusGivenBackTo(owner);
    }
    return result;
}

} // namespace common

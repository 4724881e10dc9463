/*
 * Places windows and dialogs on the screen, brings them to the front and keeps them inside the
 * usable area. The three placing routines pass their wanted rectangle through WithinArea, and an
 * empty QRect stands for "no screen known", which leaves the position as asked.
 * ExecWhereLastOpened chooses the place and then hands over to ExecInFront, which runs the dialog
 * and gives the focus back to its owner.
 */
#include "common/WindowPlacement.h"

#include "common/Dialogs.h"

#include <QDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <map>

namespace common {

QRect WithinArea(const QRect& wanted, const QRect& available) {
    if (!available.isValid())
        return wanted;
    QRect r = wanted;
    // Computed from x and width because QRect::right() is one less than their sum. When the window
    // is wider than the area, the outer max wins: area 0..1000 and width 1200 give right = -200,
    // yet the left edge lands at 0, so the title bar's start stays visible.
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
        // A window without an explicit position is centred; one already placed keeps its place,
        // apart from the clamping.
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
    // ExecInFront returns after the dialog closes, so this is its final place. Unnamed dialogs
    // would share one entry, so they are not remembered and open centred each time.
    if (!dialog.objectName().isEmpty())
        lastPlaces[dialog.objectName()] = dialog.geometry().topLeft();
    return result;
}

int ExecInFront(QDialog& dialog, QWidget* owner) {
    KeepDialogAbove(dialog, owner);
    // exec() blocks, so the raise is queued to run inside its event loop, once the dialog is up.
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

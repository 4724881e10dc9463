#include "common/dialogs/ListOnClick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace common {

namespace {

class ListOnClick : public QObject {
public:
    ListOnClick(QComboBox* box, QLineEdit* edit) : QObject(box), box_(box), edit_(edit) {}

    // Only clicks are looked at: the edit field also sees events while the box is destroyed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease && watched != edit_)
            return ReleaseAfterOpening(watched, *static_cast<QMouseEvent*>(event));
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        QLineEdit* edit = edit_;
        if (!edit || watched != edit || box_->lineEdit() != edit ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || box_->count() == 0)
            return false;
        box_->showPopup();
        WatchList();
        openedBy_ = static_cast<QMouseEvent*>(event)->timestamp();
        opened_ = true;
        return true;
    }

private:
    // The list opens on the press; the release of that same click then comes to the list, which would
    // take it as a choice of the entry under the pointer and close again at once. It is dropped when it
    // was made within the double-click interval of the press, as the box does for a press on its arrow
    // (the events' own times: a busy program may take them much later).
    void WatchList() {
        QWidget* viewport = box_->view()->viewport();
        QWidget* list = box_->view()->window();
        for (QWidget* w : {viewport, list})
            if (w && !w->property("listOnClickRelease").toBool()) {
                w->setProperty("listOnClickRelease", true);
                w->installEventFilter(this);
            }
    }

    bool ReleaseAfterOpening(QObject* watched, const QMouseEvent& release) {
        if (!opened_ || (watched != box_->view()->viewport() && watched != box_->view()->window()))
            return false;
        opened_ = false;
        return release.timestamp() - openedBy_ < static_cast<quint64>(QApplication::doubleClickInterval());
    }

    QComboBox* box_;
    QPointer<QLineEdit> edit_;
    bool opened_ = false;  // by a press on the text, whose release has not come yet
    quint64 openedBy_ = 0; // the time of that press
};

} // namespace

void OpenListOnClick(QComboBox* box) {
    QLineEdit* edit = box->lineEdit();
    if (!edit || edit->property("opensListOnClick").toBool())
        return;
    edit->setProperty("opensListOnClick", true);
    edit->installEventFilter(new ListOnClick(box, edit));
}

} // namespace common

/*
 * Widens the drop-down list of a combo box so that it has room for the longest entry.
 * ListShowsEntriesWhole measures the entries at once, then listens to the box's model; a change
 * there schedules a new measurement through the event loop, and FitList sets the view's minimum
 * width. Two dynamic properties on the box hold the state between calls.
 */
#include "common/dialogs/WholeEntries.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace common {

namespace {

void FitList(QComboBox* box) {
    QAbstractItemView* view = box->view();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, view->fontMetrics().horizontalAdvance(box->itemText(i)));
    // The entry's margins and a scroll bar, which a long list shows.
    const int margins = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 12;
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(widest + margins + scrollBar);
}

} // namespace

void ListShowsEntriesWhole(QComboBox* box) {
    if (box->property("listShowsEntriesWhole").toBool())
        return;
    box->setProperty("listShowsEntriesWhole", true);
    // The connections hold for the model the box has now, so a model of its own must be set before
    // this call.
    QAbstractItemModel* model = box->model();
    // A list filled entry by entry is measured once, when the filling is done.
    const auto fit = [box] {
        if (box->property("listFitPending").toBool())
            return;
        box->setProperty("listFitPending", true);
        QTimer::singleShot(0, box, [box] {
            box->setProperty("listFitPending", false);
            FitList(box);
        });
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, fit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, fit);
    FitList(box);
}

} // namespace common

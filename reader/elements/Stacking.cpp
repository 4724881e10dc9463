#include "reader/elements/Stacking.h"

#include <QHash>

namespace reader {

void Stacking::OnTop(QWidget* control) {
    if (gathering_ > 0)
        moves_.push_back({control, true});
    else
        control->raise();
}

void Stacking::AtBottom(QWidget* control) {
    if (gathering_ > 0)
        moves_.push_back({control, false});
    else
        control->lower();
}

// A control's last move decides where it ends: those last put at the bottom come first, the latest
// lowest; then the children no move touched, as they stand; then those last put on top, the latest
// highest. That order is made by raising the children after the longest run at its start that stands
// in order already, or by lowering those before the longest such run at its end, whichever moves
// fewer; a move of a child that is no widget is not to be had, and then the moves are made one by one.
void Stacking::Flush() {
    std::vector<Move> moves;
    moves.swap(moves_);
    // The buffer goes back, emptied, once the moves are made: the next page gathers as many again.
    struct GiveBack {
        std::vector<Move>& moves;
        std::vector<Move>& to;
        ~GiveBack() {
            if (to.empty()) {
                moves.clear();
                to.swap(moves);
            }
        }
    } giveBack{moves, moves_};
    QHash<QObject*, std::size_t> last;
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (QWidget* control = moves[i].control; control && control->parent() == &surface_)
            last.insert(control, i);
    if (last.isEmpty())
        return;
    auto isLast = [&](std::size_t i) {
        QObject* control = moves[i].control.data();
        return control && last.value(control, moves.size()) == i;
    };

    const QObjectList& children = surface_.children();
    QObjectList order;
    order.reserve(children.size());
    for (std::size_t i = moves.size(); i-- > 0;)
        if (!moves[i].top && isLast(i))
            order.push_back(moves[i].control.data());
    for (QObject* child : children)
        if (!last.contains(child))
            order.push_back(child);
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i].top && isLast(i))
            order.push_back(moves[i].control.data());

    QHash<QObject*, qsizetype> at;
    at.reserve(children.size());
    for (qsizetype i = 0; i < children.size(); ++i)
        at.insert(children[i], i);
    const qsizetype n = order.size();
    qsizetype head = 0, tail = 0;
    for (qsizetype before = -1; head < n && at.value(order[head]) > before; ++head)
        before = at.value(order[head]);
    if (head == n)
        return;
    for (qsizetype after = children.size(); tail < n && at.value(order[n - 1 - tail]) < after; ++tail)
        after = at.value(order[n - 1 - tail]);
    auto widgets = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (!order[i]->isWidgetType())
                return false;
        return true;
    };
    const bool raising = widgets(head, n), lowering = widgets(0, n - tail);
    if (raising && (!lowering || n - head <= n - tail)) {
        for (qsizetype i = head; i < n; ++i)
            static_cast<QWidget*>(order[i])->raise();
    } else if (lowering) {
        for (qsizetype i = n - tail; i-- > 0;)
            static_cast<QWidget*>(order[i])->lower();
    } else {
        for (const Move& move : moves)
            if (QWidget* control = move.control; control && control->parent() == &surface_)
                move.top ? control->raise() : control->lower();
    }
}

} // namespace reader

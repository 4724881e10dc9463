#pragma once
// The order in which the controls of a surface overlap: each one put above or below all the others.
// Every such move searches the surface's children, and a page moves each of its controls once, so a
// page build gathers its moves and makes them in one pass at its end: the same final order, for which
// only the controls out of place move.
#include <QPointer>
#include <QWidget>
#include <vector>

namespace reader {

class Stacking {
public:
    explicit Stacking(QWidget& surface) : surface_(surface) {}

    // Puts a child of the surface above or below every other child, now or when the gathering ends.
    void OnTop(QWidget* control);
    void AtBottom(QWidget* control);

    // While one lives, the moves are gathered; the last one to go makes them.
    class Gathering {
    public:
        explicit Gathering(Stacking& stacking) : stacking_(stacking) { ++stacking_.gathering_; }
        ~Gathering() {
            if (--stacking_.gathering_ == 0)
                stacking_.Flush();
        }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

    private:
        Stacking& stacking_;
    };

private:
    struct Move {
        QPointer<QWidget> control;
        bool top;
    };
    void Flush();

    QWidget& surface_;
    int gathering_ = 0;
    std::vector<Move> moves_;
};

} // namespace reader

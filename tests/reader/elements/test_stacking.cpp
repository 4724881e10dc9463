// Gathered stacking moves leave a surface's children in the order the same moves leave them when each
// is made at once, whatever the children and the moves.
#include "reader/elements/Stacking.h"

#include <cctype>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Children named by a letter each: upper case a widget, lower case an object that is no widget.
void MakeChildren(QWidget& parent, const std::string& names) {
    for (char c : names) {
        QObject* child =
            std::isupper(static_cast<unsigned char>(c)) ? new QWidget(&parent) : new QObject(&parent);
        child->setObjectName(QString(QChar(c)));
    }
}

std::string Order(const QWidget& parent) {
    std::string order;
    for (const QObject* child : parent.children())
        order += child->objectName().toStdString();
    return order;
}

// "+A" puts A on top, "-A" at the bottom, "xA" deletes it.
template <class Move> void Play(const std::string& moves, Move move) {
    std::istringstream in(moves);
    for (std::string step; in >> step;)
        move(step[0], step[1]);
}

TEST(Stacking, GatheredMovesEndInTheOrderOfMovesMadeAtOnce) {
    struct Case {
        const char* children;
        const char* moves;
    } cases[] = {
        {"ABCDEF", "+A +B +C +D +E +F"},    // in place already
        {"ABCDEF", "+F +E +D +C +B +A"},    // every one out of place
        {"ABCDEF", "+B +D +F"},             // kept ones among the others
        {"ABCDEF", "-C -E"},                // to the bottom
        {"ABCDEF", "+B -B +C -D +B +A -F"}, // the last move of each counts
        {"AbCdEF", "-E +A"},                // objects that are no widget stay in place
        {"ABcDE", "-D +B"},                 // neither raising nor lowering alone avoids the object
        {"ABCDEF", "+B +C xB +D -C"},       // a control deleted after its move
        {"ABCDEF", ""},
    };
    for (const Case& c : cases) {
        QWidget atOnce, gathered;
        MakeChildren(atOnce, c.children);
        MakeChildren(gathered, c.children);
        auto find = [](QWidget& parent, char name) {
            return parent.findChild<QWidget*>(QString(QChar(name)), Qt::FindDirectChildrenOnly);
        };
        Play(c.moves, [&](char op, char name) {
            auto* w = find(atOnce, name);
            if (op == '+')
                w->raise();
            else if (op == '-')
                w->lower();
            else
                delete w;
        });
        reader::Stacking stacking(gathered);
        {
            const reader::Stacking::Gathering outer(stacking);
            const reader::Stacking::Gathering inner(stacking);
            Play(c.moves, [&](char op, char name) {
                auto* w = find(gathered, name);
                if (op == '+')
                    stacking.OnTop(w);
                else if (op == '-')
                    stacking.AtBottom(w);
                else
                    delete w;
            });
            std::string unmoved = c.children;
            Play(c.moves, [&](char op, char name) {
                if (op == 'x')
                    unmoved.erase(unmoved.find(name), 1);
            });
            EXPECT_EQ(Order(gathered), unmoved) << "a gathered move waits: " << c.moves;
        }
        EXPECT_EQ(Order(gathered), Order(atOnce)) << c.children << " " << c.moves;
    }
}

TEST(Stacking, MovesOutsideAGatheringAreMadeAtOnce) {
    QWidget parent;
    MakeChildren(parent, "ABC");
    reader::Stacking stacking(parent);
    stacking.OnTop(parent.findChild<QWidget*>("A"));
    EXPECT_EQ(Order(parent), "BCA");
    stacking.AtBottom(parent.findChild<QWidget*>("C"));
    EXPECT_EQ(Order(parent), "CBA");
    {
        const reader::Stacking::Gathering gathering(stacking);
        stacking.OnTop(parent.findChild<QWidget*>("C"));
        EXPECT_EQ(Order(parent), "CBA") << "a gathered move waits for the gathering's end";
    }
    EXPECT_EQ(Order(parent), "BAC");
}

} // namespace

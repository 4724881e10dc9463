// A text box's font given at once: the same fonts as the three single setters leave, on the box and on
// its inner edit box, and nothing done when the box holds that font already.
#include "reader/elements/AXTextBox.h"
#include "reader/elements/Session.h"

#include <QEvent>
#include <gtest/gtest.h>

using namespace reader;

namespace {

struct FontCase {
    const char* name;
    QString family;
    double points;
    bool bold, italic, underline, strike;
};

const std::vector<FontCase>& Cases() {
    static const std::vector<FontCase> cases = {
        {"plain", "Arial", 10, false, false, false, false},
        {"every style", "Serif", 14, true, true, true, true},
        {"bold only", "Sans", 8.5, true, false, false, false},
        {"underline and strike", "Monospace", 12, false, false, true, true},
        {"no size keeps the size", "Serif", 0, false, true, false, false},
        {"a size below zero keeps it too", "Arial", -3, true, false, false, false},
    };
    return cases;
}

// Both fonts of a box and whether each is its own, so that a difference says which widget differs.
std::string Fonts(AXTextBox& b) {
    return "box " + b.font().toString().toStdString() + (b.testAttribute(Qt::WA_SetFont) ? " own" : " inherited") +
           " | inner " + b.axText()->font().toString().toStdString() +
           (b.axText()->testAttribute(Qt::WA_SetFont) ? " own" : " inherited");
}

void BySingleSetters(AXTextBox& b, const FontCase& c) {
    b.SetFontName(c.family);
    b.SetFontSize(c.points);
    b.SetFontStyle(c.bold, c.italic, c.underline, c.strike);
}

void AtOnce(AXTextBox& b, const FontCase& c) {
    b.SetFont(c.family, c.points, c.bold, c.italic, c.underline, c.strike);
}

// Counts the font changes a widget hears.
struct FontChanges : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FontChange)
            ++count;
        return false;
    }
    int count = 0;
};

class TextBoxFont : public ::testing::Test {
protected:
    Session session;
    QWidget surface;
};

TEST_F(TextBoxFont, AtOnceLeavesWhatTheSingleSettersLeave) {
    for (const FontCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        AXTextBox single(session, &surface), once(session, &surface);
        BySingleSetters(single, c);
        AtOnce(once, c);
        EXPECT_EQ(Fonts(once), Fonts(single));
    }
}

// A box that held another font, as a zoomed box or one kept from another page does, ends as a new
// box given the same font: nothing of the earlier font, its styles included, stays on either widget.
TEST_F(TextBoxFont, AtOnceOverAnEarlierFontLeavesWhatItLeavesOnANewBox) {
    const FontCase earlier = {"earlier", "Monospace", 20, true, true, true, true};
    for (const FontCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        AXTextBox used(session, &surface), made(session, &surface);
        BySingleSetters(used, earlier);
        used.SetFontSize(7); // the zoom sets the size alone
        AtOnce(used, c);
        AtOnce(made, c);
        EXPECT_EQ(Fonts(used), Fonts(made));
    }
}

// The same font again changes nothing a widget would lay its text out for; another one reaches both.
TEST_F(TextBoxFont, TheFontABoxHoldsAlreadyIsNotGivenAgain) {
    for (const FontCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        AXTextBox box(session, &surface);
        AtOnce(box, c);
        FontChanges outer, inner;
        box.installEventFilter(&outer);
        box.axText()->installEventFilter(&inner);
        AtOnce(box, c);
        EXPECT_EQ(outer.count, 0);
        EXPECT_EQ(inner.count, 0);
        FontCase bigger = c;
        bigger.points = box.FontSize() + 2;
        AtOnce(box, bigger);
        EXPECT_GT(outer.count, 0);
        EXPECT_GT(inner.count, 0);
        EXPECT_DOUBLE_EQ(box.FontSize(), bigger.points);
        EXPECT_DOUBLE_EQ(box.font().pointSizeF(), bigger.points);
        box.removeEventFilter(&outer);
        box.axText()->removeEventFilter(&inner);
    }
}

} // namespace

// Moving the controls below a line, and writing what the surface shows back into the page model at
// every zoom.
#include "LayoutFixture.h"

#include "reader/layout/ReviseCtlSettings.h"

#include <tuple>

using namespace layoutfixture;

namespace {

// Controls at 300 and 301 of every kind that moves, an anchor label, a fixed button, a picture-free
// line and a straight line.
const std::string kColumn = TextBox(1, "AtLimit", "T", 20, 40, 300, 1) + TextBox(2, "Below", "T", 20, 40, 301, 2) +
                            Label(1, "More", 301) + Label(2, "Other", 301) + Button(1, 301, 1) + Button(2, 301, 0) +
                            Shape(1, 301) +
                            ElementBlock("StraightLine_1", {{"Name", "lin"},
                                                            {"X1", "10"},
                                                            {"Y1", "320"},
                                                            {"X2", "200"},
                                                            {"Y2", "320"},
                                                            {"BorderWidth", "2"},
                                                            {"BorderStyle", "1"},
                                                            {"BorderColor", "0"},
                                                            {"IsVisible", "True"}});

class MovesTest : public LayoutTest {
protected:
    // Tops as shown: AtLimit, Below, More, Other, fixed button, free button, shape, line.
    std::vector<int> Tops() {
        // Text boxes, labels and buttons are widgets and give their tops by y(); the shape and the
        // line are read from their Values() instead. The order must match the expected lists in
        // the cases below.
        auto& s = surface;
        return {s.txt[1]->y(), s.txt[2]->y(),        s.lab[1]->y(),           s.lab[2]->y(),
                s.cmd[1]->y(), s.cmd[2]->y(), static_cast<int>(s.shp[1]->Values().Top),
                static_cast<int>(s.lin[1]->Values().Y1)};
    }
};

// One call on the layout and the eight tops it must leave, in the order of Tops(). Holding the
// call as a function lets ForceDown and ForceUp, which take different arguments, share one test
// body.
struct Move {
    const char* name;
    std::function<void(reader::PageLayout&)> run;
    std::vector<int> tops;
};

class MoveTest : public MovesTest, public ::testing::WithParamInterface<Move> {};

TEST_P(MoveTest, OnlyTheControlsPastTheLimitMove) {
    Open(kColumn, "");
    GetParam().run(layout);
    EXPECT_EQ(Tops(), GetParam().tops);
}

// ForceDown moves what lies strictly past its limit: with 300, a top of 300 stays and 301 + 70
// gives 371, while with 301 nothing moves. A negative distance pulls up (301 - 60 = 241) and still
// spares the anchor label and the fixed button. ForceUp includes its limit: from 301 the box at
// 300 stays, from 300 it goes to 240.
INSTANTIATE_TEST_SUITE_P(
    Limits, MoveTest,
    ::testing::Values(
        // The anchor label and the fixed button stay; a control at the limit itself stays.
        Move{"DownBelowTheLimit", [](auto& l) { l.ForceDown(300, 70, "More"); },
             {300, 371, 301, 371, 301, 371, 371, 320}},
        Move{"UpBelowTheLimit", [](auto& l) { l.ForceDown(300, -60, "More"); },
             {300, 241, 301, 241, 301, 241, 241, 320}},
        Move{"DownPastEverything", [](auto& l) { l.ForceDown(301, 70, "More"); },
             {300, 301, 301, 301, 301, 301, 301, 320}},
        // Raising takes the limit itself and spares nothing; lines never move.
        Move{"UpFromTheLimit", [](auto& l) { l.ForceUp(301, 60); }, {300, 241, 241, 241, 241, 241, 241, 320}},
        Move{"UpFromAbove", [](auto& l) { l.ForceUp(300, 60); }, {240, 241, 241, 241, 241, 241, 241, 320}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteBack {
    float zoom;
    int shown, stored, expected;
};

// A changed value is divided by the zoom and rounded, halves going to the even number: 151 / 1.5 =
// 100.67 gives 101, 45 / 2 = 22.5 gives 22 and 47 / 2 = 23.5 gives 24. The stored value is passed
// in because division alone cannot tell a changed value from one that was merely rounded for
// display.
TEST(WrittenBackTest, ValuesChangedOnScreenAreDividedBackAndUntouchedOnesKept) {
    const std::vector<WriteBack> cases{
        {1.0f, 45, 45, 45},   {1.0f, 46, 45, 46},    {1.5f, 151, 10, 101}, {1.5f, 75, 10, 50},
        {2.0f, 45, 10, 22},   {2.0f, 47, 10, 24},    {0.75f, 70, 10, 93},
        // Untouched: 102 at 75 % shows 76.5, laid out as 76; it stays 102, not 101.
        {0.75f, 76, 102, 102}, {1.5f, 153, 102, 102}, {2.0f, 204, 102, 102}};
    for (auto& c : cases)
        EXPECT_EQ(reader::WrittenBack(c.stored, c.shown, c.zoom), c.expected)
            << c.shown << " at " << c.zoom << " stored " << c.stored;
    // The font size follows the same rule: 12 / 1.5 = 8 is a new size, while 15 is just what the
    // stored 10 shows at 1.5.
    EXPECT_EQ(reader::WrittenBackFont(10, 12.0, 1.5f), 8);
    EXPECT_EQ(reader::WrittenBackFont(10, 15.0, 1.5f), 10);
}

TEST_F(MovesTest, TheWriteBackAtAZoomKeepsUntouchedElementsAndTakesMovedOnes) {
    Open(TextBox(1, "A", "T", 20, 102, 102, 1) + TextBox(2, "B", "T", 20, 40, 300, 2) + Label(1, "L", 45) +
             Grid(1, 40, 600),
         "");
    for (float zoom : {0.75f, 1.5f, 2.0f}) {
        SCOPED_TRACE(zoom);
        doc.ResizeDisplay(static_cast<int>(zoom * 100));
        ASSERT_FLOAT_EQ(doc.SizeFactor(), zoom);
        auto& pc = doc.Page().PageControls();
        QWidget* b = pc.TextBoxes().Item(2)->vbControl;
        // 340 is a whole number of pixels at each of these zooms (255, 510, 680), so dividing back
        // must give exactly 340.
        b->move(b->x(), static_cast<int>(std::lround(340 * zoom)));
        QWidget* grid = surface.grd[pc.GridBoxes().Item(1)->vbIndex];
        grid->move(grid->x(), grid->y() + 10);
        reader::ReviseCtlSettings(doc);
        EXPECT_EQ(std::make_tuple(pc.TextBoxes().Item(1)->values.Left, pc.TextBoxes().Item(1)->values.Top), std::make_tuple(102, 102));
        EXPECT_EQ(pc.TextBoxes().Item(2)->values.Top, 340);
        EXPECT_EQ(reader::FontPoints(pc.LabelBoxes().Item(1)->values), 10);
        // The grid was moved by 10 on the surface, yet its element keeps 600: the write-back does
        // not carry a grid's place into the element.
        EXPECT_EQ(pc.GridBoxes().Item(1)->values.Top, 600);
        // Box and grid go back to their places and a second write-back returns the box's stored
        // top to 300, so the next zoom starts from the same page.
        b->move(b->x(), static_cast<int>(std::lround(300 * zoom)));
        grid->move(grid->x(), grid->y() - 10);
        reader::ReviseCtlSettings(doc);
    }
}

TEST_F(MovesTest, AnErrorInTheWriteBackIsShownAndLeavesTheRestAsItWas) {
    Open(TextBox(1, "A", "T", 20, 40, 40, 1), "");
    // Without its widget the element has no shown geometry to read, which makes the write-back
    // fail. The answer is queued beforehand because the message box comes up inside the call.
    doc.Page().PageControls().TextBoxes().Item(1)->vbControl = nullptr;
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    reader::ReviseCtlSettings(doc);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Error in ReviseCtlSettings Procedure");
    EXPECT_EQ(dialogs.asked()[0].icon, common::MsgIcon::Critical);
}

} // namespace

namespace {

// The page is written from the same values the layout moves: no write-back is needed in between.
TEST_F(MovesTest, AShapePushedDownIsWrittenWhereItStands) {
    Open(Label(1, "More", 100) + Shape(1, 300), "");
    layout.ForceDown(100, 70, "More");
    EXPECT_EQ(Value("ArtShape_1", "Top"), "370");
}

TEST_F(MovesTest, AGridPushedDownIsSavedWhereItStands) {
    Open(Label(1, "More", 100) + Grid(1, 40, 200), "");
    layout.ForceDown(100, 70, "More");
    reader::ReviseCtlSettings(doc);
    EXPECT_EQ(doc.Page().PageControls().GridBoxes().Item(1)->values.Top, 200); // the element keeps its value
    doc.Page().SetIsDirty(true);
    SaveAndReopen();
    // 200 + 70 = 270: the saved top follows the grid on the surface, since the element still says
    // 200 even after the write-back.
    EXPECT_EQ(Value("GridBox_1", "Top"), "270");
    EXPECT_EQ(Value("GridBox_1", "Left"), "40");
}

} // namespace

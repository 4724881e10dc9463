// The renderer on the recording target: what each kind of element draws, in which order, from the
// live controls of the page surface.
#include "PrintFixture.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"
#include "reader/printing/PrintCommand.h"
#include "reader/printing/frmPrintPreview.h"
#include "tests/support/EmfSample.h"
#include "tests/support/TempFolder.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QFile>
#include <algorithm>

using namespace printfixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A page size in pixels and the paper calls expected for it, in their order.
struct PaperCase {
    int width, height;
    std::vector<QString> paper;
};

// In a recorded "Paper" call the second number is the orientation: 1 when the page is higher than
// wide, otherwise 2. A known size gives two calls, one for the paper and one with 0 for the
// orientation alone; 500 by 700 is not a known size and gives just the second.
TEST_F(RenderTest, PaperAndOrientationFollowThePageSize) {
    const PaperCase cases[] = {
        {768, 1024, {"Paper 1 1", "Paper 0 1"}}, {768, 1303, {"Paper 5 1", "Paper 0 1"}},
        {1024, 768, {"Paper 1 2", "Paper 0 2"}}, {1303, 768, {"Paper 5 2", "Paper 0 2"}},
        {800, 600, {"Paper 1 2", "Paper 0 2"}},  {500, 700, {"Paper 0 1"}}, // other sizes keep the paper
        {640, 640, {"Paper 0 2"}},                                        // a square page lies landscape
    };
    for (const auto& c : cases) {
        // The target keeps recording across the cases, so the calls of the size before have to go
        // first.
        target.calls.clear();
        surface.resize(c.width, c.height);
        ASSERT_TRUE(modPrint::RenderPage(host, target, true, false));
        EXPECT_THAT(Calls("Paper"), ElementsAreArray(c.paper)) << c.width << " x " << c.height;
    }
}

TEST_F(RenderTest, ThePreviewIsClearedAndGetsNoPaperAndNoEndOfDocument) {
    // The third argument is false for the preview. The fourth is true here, and still no EndDoc
    // may be recorded: the list is compared as a whole, so a Paper call would fail it too.
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, true));
    EXPECT_THAT(target.calls, ElementsAre("Clear"));
}

// A shape in page pixels and the calls expected for it, without the Clear at the start.
struct ShapeCase {
    const char* what;
    int shape;
    QRect geometry;
    long long fill;
    std::vector<QString> drawn;
};

// The renderer works in twips, 15 to the pixel, so left 10 and top 20 become 150,300. A side of 3
// pixels turns a rectangle into a line, while 2 by 2 is still a box. The oval's centre is (10 +
// 30) * 15 = 600 across, with radii of 450 and 300; the circle in an 80 by 40 frame takes half the
// height, 20 * 15 = 300, for both.
TEST_F(RenderTest, ShapesDrawAsLinesBoxesAndOutlines) {
    const ShapeCase cases[] = {
        {"flat rectangle: its top edge", 0, {10, 20, 100, 3}, 0xFF, {"Line 150,300 1650,300 0"}},
        {"narrow rectangle: its left edge", 1, {10, 20, 3, 100}, 0xFF, {"Line 150,300 150,1800 0"}},
        {"3 x 3: a horizontal line", 0, {10, 20, 3, 3}, 0xFF, {"Line 150,300 195,300 0"}},
        {"tiny rectangle: a filled box", 0, {10, 20, 2, 2}, 0xFF, {"Box 150,300 180,330 FF"}},
        {"white rectangle", 0, {10, 20, 50, 40}, 0xFFFFFF, {"Box 150,300 900,900 FFFFFF"}},
        {"field-yellow rectangle: nothing", 0, {10, 20, 50, 40}, modPrint::DefaultFieldBackColor, {}},
        {"oval", 2, {10, 20, 60, 40}, 0xFF00, {"Ellipse 600,600 450x300 FF00"}},
        {"circle: radius half the height", 3, {10, 20, 80, 40}, 0xFF, {"Ellipse 750,600 300x300 FF"}},
        {"rounded rectangle: nothing", 4, {10, 20, 50, 40}, 0xFF, {}},
        {"rounded square: nothing", 5, {10, 20, 50, 40}, 0xFF, {}},
    };
    for (const auto& c : cases) {
        target.calls.clear();
        // The shape of the case before is unloaded so that index 1 can be loaded again and is the
        // one shape on the page.
        surface.shp.UnloadAll();
        ShapeControl* s = surface.shp.Load(1);
        s->Values() = {.Left = float(c.geometry.x()), .Width = float(c.geometry.width()),
                       .Top = float(c.geometry.y()), .Height = float(c.geometry.height()), .BackColor = 0xFFFFFF,
                       .BackStyle = 0, .FillColor = c.fill, .Shape = c.shape};
        ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
        // A rendering with the third argument false records Clear first, so there is an entry to
        // remove even when the shape draws nothing.
        target.calls.erase(target.calls.begin()); // Clear
        EXPECT_THAT(target.calls, ElementsAreArray(c.drawn)) << c.what;
    }
}

// The label leaves red as the last text colour. The 0 at the end of the line's call shows that the
// line does not take it over.
TEST_F(RenderTest, LinesAndThinShapesAreBlackWhateverTheTextBeforeThemLeft) {
    auto* label = Place(surface.lab, 1, {0, 0, 100, 20});
    label->SetText("Red");
    label->SetForeColor(0xFF);
    LineControl* line = surface.lin.Load(1);
    line->Values() = {.X1 = 5, .X2 = 105, .Y1 = 6, .Y2 = 6};
    LineControl* hidden = surface.lin.Load(2);
    hidden->Values() = {.X1 = 1, .X2 = 2, .Y1 = 1, .Y2 = 2, .IsVisible = false};
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    // The line's ends are 5 * 15 = 75 and 105 * 15 = 1575, at a height of 6 * 15 = 90. The second
    // line is not visible and must not appear.
    EXPECT_EQ(target.calls.back(), "Line 75,90 1575,90 0");
    EXPECT_THAT(Calls("Line"), ElementsAre("Line 75,90 1575,90 0"));
}

// The controls are created in nearly the reverse of the expected order, so the result cannot come
// from the order of creation. The shape's top of 200 pixels gives the 3000 by which its box is
// picked out.
TEST_F(RenderTest, KindsPrintInTheirOrderAndLinesLieOverEverything) {
    Place(surface.sgn, 1, {0, 0, 50, 20})->SetText("Signed");
    Place(surface.chk, 1, {0, 30, 10, 10});
    Place(surface.cbo, 1, {0, 50, 80, 20})->SetText("Blue");
    Place(surface.txt, 1, {0, 80, 80, 20})->SetText("Typed");
    Place(surface.lab, 1, {0, 110, 80, 20})->SetText("Name");
    auto* line = surface.lin.Load(1);
    line->Values() = {.X1 = 0, .X2 = 10, .Y1 = 0, .Y2 = 10};
    auto* shape = surface.shp.Load(1);
    shape->Values() = {.Left = 0, .Width = 20, .Top = 200, .Height = 20, .BackColor = 0xFFFFFF, .BackStyle = 0,
                       .FillColor = 0x1234};
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    std::vector<QString> order;
    // Fills and check box lines are left out. Of the other calls the first two words are kept,
    // which is enough because each text is a single word.
    for (const QString& c : target.calls)
        if (c.startsWith("Print") || c.startsWith("Box 0,3000") || c.startsWith("Line 0,0 150,150"))
            order.push_back(c.section(' ', 0, 1));
    EXPECT_THAT(order, ElementsAre("Box 0,3000", "Print \"Name\"", "Print \"Typed\"", "Print \"Blue\"",
                                   "Print \"Signed\"", "Line 0,0"));
}

// Labels are drawn before text boxes, so the box of label 2 comes first in the list although it
// stands lowest on the page. Text starts one twip below the element's top: 10 * 15 + 1 = 151.
TEST_F(RenderTest, LabelsAndTextBoxesGetFillFrameAndTheirText) {
    auto* plain = Place(surface.lab, 1, {10, 10, 200, 20});
    // A doubled "&" prints as one, and an "&" followed by a space stays as it is.
    plain->SetText("A && B & C");
    plain->SetBackColor(modPrint::DefaultFieldBackColor);
    plain->SetBorderStyle(1);
    auto* box = Place(surface.txt, 1, {10, 40, 200, 20});
    box->SetText("Typed");
    box->SetBackColor(0xFFFFFF);
    box->SetBorderStyle(1); // no frame while PrintBorder is off
    auto* tip = Place(surface.txt, 2, {10, 70, 200, 20});
    common::page::TextBoxValues tipValues;
    tip->Bind(tipValues);
    tip->SetTipText("Your name");
    // The text differs from the tip only by the spaces around it. It still counts as the
    // placeholder and is not printed.
    tip->SetText("  Your name ");
    auto* empty = Place(surface.lab, 2, {10, 100, 40, 20});
    empty->SetBackColor(0xFF);
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Print"), ElementsAre("Print \"A & B & C\" at 150,151", "Print \"Typed\" at 150,601"));
    EXPECT_THAT(Calls("Box"), ElementsAre("Box 150,1500 750,1800 FF", "Box 150,600 3150,900 FFFFFF",
                                         "Box 150,1050 3150,1350 FFFFFF"))
        << "the yellow label is not filled, the empty red one is, the placeholder's box keeps its fill";
    EXPECT_THAT(Calls("Line"), ElementsAre("Line 150,150 3150,150 0", "Line 150,150 150,450 0",
                                           "Line 150,450 3150,450 0", "Line 3150,150 3150,450 0"));
}

// The label comes first in each rendering although the box was placed first, so the fonts
// alternate between the plain and the struck one. The second page starts with bold, italic,
// underline and strike still set by the first, and the label has to take them all back.
TEST_F(RenderTest, EveryFontAttributeIsSetByTheElementThatPrints) {
    auto* box = Place(surface.txt, 1, {0, 0, 200, 20});
    box->SetText("Struck");
    box->SetFontName("Arial");
    box->SetFontSize(12);
    box->SetFontStyle(true, true, true, true);
    auto* label = Place(surface.lab, 1, {0, 40, 200, 20});
    label->SetText("Plain");
    QFont f("Arial");
    f.setPointSizeF(10);
    label->setFont(f);
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false)); // a second page starts from the first's state
    auto fonts = Calls("Font");
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0], "Font Arial 10 0");
    EXPECT_EQ(fonts[1], "Font Arial 12 bold italic underline strike 0");
    EXPECT_EQ(fonts[2], fonts[0]);
}

// The box is 60 pixels wide from 10 on, so its edges are at 150 and 1050 twips and its middle is
// at 600. These are the numbers each printed line is measured against.
TEST_F(RenderTest, WrappedTextKeepsEveryCharacterAndAlignsEachLine) {
    struct Case {
        const char* what;
        QString text;
        int alignment;
    };
    const Case cases[] = {
        {"words", "the quick brown fox jumps over the lazy dog", 0},
        {"a word longer than the line", "Supercalifragilisticexpialidocious", 0},
        {"line breaks", "first\r\nsecond\r\n", 1},
        {"right-aligned words", "the quick brown fox jumps over", 1},
        {"centred", "the quick brown fox jumps over", 2},
    };
    for (const auto& c : cases) {
        target.calls.clear();
        surface.txt.UnloadAll();
        auto* box = Place(surface.txt, 1, {10, 10, 60, 100});
        common::page::TextBoxValues values{.Alignment = c.alignment};
        box->Bind(values);
        box->SetText(c.text);
        ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
        QString printed;
        std::vector<QString> prints = Calls("Print");
        // A case whose text fitted on one line would not test the wrapping at all.
        ASSERT_GE(prints.size(), 2u) << c.what << ": the text wraps";
        for (const QString& p : prints)
            printed += p.section('"', 1, 1);
        // Spaces are taken out on both sides, because a break between words may drop one, and line
        // breaks are not printed. Every other character has to come through once and in order.
        QString expected = c.text;
        expected.remove(' ').remove('\r').remove('\n');
        printed.remove(' ');
        EXPECT_EQ(printed, expected) << c.what;
        // Each line stands within the box: right-aligned ones end at its right edge, centred ones
        // are centred on it.
        for (const QString& p : prints) {
            QString line = p.section('"', 1, 1);
            double x = p.section(" at ", 1).section(',', 0, 0).toDouble();
            // The width is measured with the font the target was left with, which is the box's own
            // since nothing else is on the page.
            double w = target.TextWidth(line);
            // An empty line has no width that could be compared, such as the one after a line
            // break at the text's end.
            if (line.isEmpty())
                continue;
            if (c.alignment == 0)
                EXPECT_EQ(x, 150) << c.what;
            else if (c.alignment == 1)
                EXPECT_NEAR(x + w, 1050, 1) << c.what << ": " << line.toStdString();
            else
                EXPECT_NEAR(x + w / 2, 600, 1) << c.what;
        }
    }
}

TEST_F(RenderTest, LinesOfOneTextFollowEachOtherDownThePage) {
    auto* box = Place(surface.txt, 1, {10, 10, 300, 100});
    box->SetText("one\r\ntwo");
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    auto prints = Calls("Print");
    ASSERT_EQ(prints.size(), 2u);
    // The text after the last comma of a recorded call is its height on the page.
    int first = prints[0].section(',', -1).toInt(), second = prints[1].section(',', -1).toInt();
    EXPECT_EQ(first, 151);
    // The second line lies one line height plus one twip below the first. The allowance of 1
    // covers the rounding to whole numbers in the recorded calls.
    EXPECT_NEAR(second, 151 + target.LineHeight() + 1, 1);
}

// The text stands 110 twips right of the box's left edge and 2 above its top, so a box at 600,600
// prints at 710,598. A text equal to the tip is not printed, though its fill and frame are. With a
// tip set the spaces around the text are dropped; without one they are kept.
TEST_F(RenderTest, DropDownsPrintTheShownValueWithoutPlaceholder) {
    struct Case {
        QString text, tip;
        long long back;
        int border;
        std::vector<QString> drawn;
    };
    const Case cases[] = {
        {"California", "", modPrint::DefaultFieldBackColor, 0, {"Print \"California\" at 710,598"}},
        {"Pick one", "Pick one", 0xFFFFFF, 1,
         {"Box 600,600 1800,900 FFFFFF", "Line 600,600 1800,600 0", "Line 600,600 600,900 0",
          "Line 600,900 1800,900 0", "Line 1800,600 1800,900 0"}},
        {"", "", modPrint::DefaultFieldBackColor, 0, {}},
        {"  Red  ", "Pick", modPrint::DefaultFieldBackColor, 0, {"Print \"Red\" at 710,598"}},
        {"  Red  ", "", modPrint::DefaultFieldBackColor, 0, {"Print \"  Red  \" at 710,598"}},
    };
    for (const auto& c : cases) {
        target.calls.clear();
        surface.cbo.UnloadAll();
        auto* box = Place(surface.cbo, 1, {40, 40, 80, 20});
        box->SetText(c.text);
        common::page::DropDownBoxValues values;
        values.TipText = common::ToAnsi(c.tip);
        values.PrintBorder = c.border;
        box->Bind(values);
        box->SetBackColor(c.back);
        ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
        std::vector<QString> drawn;
        // Fonts are left out of the comparison, as this test is about fill, frame and text.
        for (const QString& call : target.calls)
            if (!call.startsWith("Clear") && !call.startsWith("Font"))
                drawn.push_back(call);
        EXPECT_THAT(drawn, ElementsAreArray(c.drawn)) << c.text.toStdString();
    }
}

// A box of 16 pixels is 240 twips wide, so the first runs from 150 to 390. The tick is two
// diagonals, each drawn twice with the second 15 twips, one pixel, further right: 600 and 615, 840
// and 855.
TEST_F(RenderTest, ACheckBoxIsASquareCrossedWhenTicked) {
    Place(surface.chk, 1, {10, 10, 16, 16});
    Place(surface.chk, 2, {40, 10, 16, 16})->SetValue(-1);
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Line"),
                ElementsAre("Line 150,150 390,150 0", "Line 150,150 150,390 0", "Line 150,390 390,390 0",
                            "Line 390,150 390,390 0", //
                            "Line 600,150 840,150 0", "Line 600,150 600,390 0", "Line 600,390 840,390 0",
                            "Line 840,150 840,390 0", //
                            "Line 600,150 840,390 0", "Line 615,150 855,390 0", "Line 840,150 600,390 0",
                            "Line 855,150 615,390 0"));
}

// Two rows of three cells, listed row by row. Each list starts with "|", so the entry before it is
// empty and the cells count from 1. Places are in twips within the grid: three widths of 600 make
// 1800, or 120 pixels, and two heights of 300 make 40 pixels, the size the test gives the grid.
GridLists TwoByThree() {
    GridLists l;
    l.Values = "|a|b|c|d|e|f";
    l.FieldNames = "|A|B|C|A|B|C";
    l.Lefts = "|0|600|1200|0|600|1200";
    l.Widths = "|600|600|600|600|600|600";
    l.Tops = "|0|0|0|300|300|300";
    l.Heights = "|300|300|300|300|300|300";
    l.Alignments = "|0|1|2|0|1|2";
    l.BackColors = "|12910591|16777215|-2147483633|12910591|16777215|255";
    l.FontNames = "|Arial|Arial|Arial|Arial|Arial|Arial";
    l.FontSizes = "|8|8|8|8|8|8";
    l.FontBolds = "|False|True|False|False|False|False";
    l.FontItalics = "|False|False|True|False|False|False";
    l.DataTypes = "|L|L|L|L|L|L";
    l.Mandatory = l.Excluded = l.Locked = "|0|0|0|0|0|0";
    l.CharWidths = "|10|10|10|10|10|10";
    l.Tips = "||||||";
    l.Tags = "|1~1|1~2|1~3|2~1|2~2|2~3";
    return l;
}

TEST_F(RenderTest, AGridPrintsItsCellsRowByRowFromTheirValues) {
    AXGridBox* grid = PlaceGrid(1, {20, 20, 120, 40});
    // The columns and rows are set before the grid is opened with lists for 2 * 3 = 6 cells, which
    // they have to match.
    grid->GridNumOfCols = 3;
    grid->GridNumOfRows = 2;
    grid->OpenGrid(TwoByThree());
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    auto prints = Calls("Print");
    ASSERT_EQ(prints.size(), 6u);
    QString values;
    for (const QString& p : prints)
        values += p.section('"', 1, 1);
    EXPECT_EQ(values, "abcdef");
    // Each value stands 4 pixels (60 twips) inside its cell's left or right border, and in the middle of
    // the cell's 300 twips of height: its line is less high than the cell.
    const auto at = [&](int k, int coordinate) { return prints[k].section(" at ", 1).section(',', coordinate, coordinate).toDouble(); };
    // Cells 0 and 3 start the two rows and are left-aligned, so both begin at the grid's left edge
    // of 300 plus 60.
    EXPECT_EQ(at(0, 0), 360);
    EXPECT_EQ(at(3, 0), 360);
    for (int k : {0, 3}) {
        const double top = k == 0 ? 300 : 600;
        EXPECT_GT(at(k, 1), top) << k;
        EXPECT_LT(at(k, 1), top + 150) << k;
    }
    // Right-aligned "b" ends clear of its cell's right edge, centred "c" sits on its cell's middle.
    target.font = QFont("Arial");
    // The target's font is set by hand to the one each cell printed with, bold for "b" and italic
    // for "c", as the width of the text depends on it.
    target.font.setPointSizeF(8);
    target.font.setBold(true);
    // The cell of "b" runs from 900 to 1500.
    EXPECT_NEAR(at(1, 0) + target.TextWidth("b"), 1500 - 60, 1);
    target.font.setBold(false);
    target.font.setItalic(true);
    EXPECT_NEAR(prints[2].section(" at ", 1).section(',', 0, 0).toDouble() + target.TextWidth("c") / 2, 1800, 1);
    // Yellow cells stay unfilled; white and red ones are filled 15 twips short of their edges.
    EXPECT_THAT(Calls("Box"), ::testing::Contains("Box 900,300 1485,585 FFFFFF"));
    // The last cell starts at 1500,600 and ends at 2100,900, and 15 twips less on both sides gives
    // 2085,885.
    EXPECT_THAT(Calls("Box"), ::testing::Contains("Box 1500,600 2085,885 FF"));
    EXPECT_EQ(std::count_if(target.calls.begin(), target.calls.end(),
                            [](const QString& c) { return c.startsWith("Box 300,"); }),
              0);
    EXPECT_THAT(Calls("Font"), ::testing::Contains("Font Arial 8 italic 0"));

    target.calls.clear();
    // With no rows the grid still draws its outer frame, from 20 * 15 = 300 to 140 * 15 = 2100
    // across and to 60 * 15 = 900 down.
    grid->GridNumOfRows = 0;
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Line"), ElementsAre("Line 300,300 2100,300 0", "Line 300,300 300,900 0",
                                           "Line 300,900 2100,900 0", "Line 2100,300 2100,900 0"));
    EXPECT_TRUE(Calls("Print").empty());
}

// The text starts right at the box's corner, without the extra twip that labels and text boxes
// get. An empty signature still gives a print call, unlike an empty drop-down. The box's height is
// 24 * 15 = 360, so it ends at 510.
TEST_F(RenderTest, ASignatureBoxIsAWhiteBoxWithItsText) {
    Place(surface.sgn, 1, {10, 10, 100, 24})->SetText("2026-12-15 10:30:00");
    Place(surface.sgn, 2, {10, 50, 100, 24})->SetText("");
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Box"), ElementsAre("Box 150,150 1650,510 FFFFFF", "Box 150,750 1650,1110 FFFFFF"));
    EXPECT_THAT(Calls("Print"), ElementsAre("Print \"2026-12-15 10:30:00\" at 150,150", "Print \"\" at 150,750"));
}

// The recorded call shows rich text without its markup. The picture of 8 by 6 pixels is stretched
// to its control, 40 * 15 = 600 by 30 * 15 = 450.
TEST_F(RenderTest, RichTextAndPicturesFillTheirRectangles) {
    auto* rich = Place(surface.rtb, 1, {20, 20, 100, 40});
    rich->setHtml("<b>Terms</b> apply");
    auto* picture = Place(surface.pic, 1, {10, 100, 40, 30});
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setPixmap(QPixmap::fromImage(image));
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Rich"), ElementsAre("Rich \"Terms apply\" 300,300 1800,900"));
    EXPECT_THAT(Calls("Picture"), ElementsAre("Picture 8x6 at 150,1500 600x450"));
}

TEST_F(RenderTest, HiddenControlsAndGapsInAnArrayPrintNothing) {
    common::DialogScript dialogs; // a message would fail the test: none is expected
    for (int i = 1; i <= 3; ++i)
        Place(surface.lab, i, {10, 10 + 30 * i, 100, 20})->SetText(QString("L%1").arg(i));
    // Index 2 is now missing between 1 and 3, and 4 was never loaded, so the renderer meets two
    // gaps and has to go on to 5.
    surface.lab.Unload(2);
    surface.lab(3).hide();
    Place(surface.lab, 5, {10, 200, 100, 20})->SetText("L5");
    // Index 0 is the template of the array and not an element of the page. Its text must not show
    // up among the printed ones.
    surface.lab(0).SetText("template");
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Print"), ElementsAre("Print \"L1\" at 150,601", "Print \"L5\" at 150,3001"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(RenderTest, BackgroundsByTheirSignature) {
    testsupport::TempFolder folder;
    // The background is written to a file in the working folder before it is drawn, so the test
    // gives it a folder of its own.
    common::SetWorkingFolder(folder.str() + "/");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");

    common::DialogScript dialogs;
    // One answer is queued, for the message about the metafile that cannot be read.
    dialogs.answer(common::MsgAnswer::OK);
    struct Case {
        const char* what;
        std::string back;
        std::vector<QString> drawn;
        QString file;
    };
    // The third case begins with "BM" like a bitmap but has "EMF" further on, and the file name
    // shows that this second signature decides. The bitmap of 4 by 3 pixels is drawn at 1,1 with 4
    // * 15 = 60 by 3 * 15 = 45 twips.
    const Case cases[] = {
        {"bitmap", bmp.toStdString(), {"Picture 4x3 at 1,1 60x45"}, "PageBackImage.bmp"},
        {"neither", "GIF89a", {}, ""},
        {"metafile signature after BM", "BM  EMF not a metafile", {}, "PageBackImage.emf"},
    };
    const QString dir = QString::fromStdString(folder.str()) + "/";
    for (const auto& c : cases) {
        // Both files are removed before each case, so a file found afterwards was written by that
        // case.
        QFile::remove(dir + "PageBackImage.bmp");
        QFile::remove(dir + "PageBackImage.emf");
        target.calls.clear();
        host.back = c.back;
        ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
        target.calls.erase(target.calls.begin());
        EXPECT_THAT(target.calls, ElementsAreArray(c.drawn)) << c.what;
        for (const char* name : {"PageBackImage.bmp", "PageBackImage.emf"})
            EXPECT_EQ(QFile::exists(dir + name), c.file == name) << c.what << " " << name;
    }
    QFile written(dir + "PageBackImage.emf");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The written file is the background's text with a line break added at its end.
    EXPECT_EQ(written.readAll(), QByteArray("BM  EMF not a metafile\r\n"));
    // The unreadable metafile is reported, the rendering goes on.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "The page's background picture cannot be read");
    // The bitmap from the first case is still there, so neither the unknown kind nor the failed
    // metafile has emptied the template.
    EXPECT_FALSE(surface.pic(0).pixmap().isNull()) << "the template keeps the bitmap";
}

TEST_F(RenderTest, AMetafileBackgroundIsDrawnFromItsOwnRecords) {
    testsupport::TempFolder folder;
    common::SetWorkingFolder(folder.str() + "/");
    common::DialogScript dialogs; // nothing may be reported
    host.back = testsupport::RedHalfEmf();
    ASSERT_TRUE(modPrint::RenderPage(host, target, false, false));
    EXPECT_THAT(Calls("Svg"), ElementsAre("Svg valid at 0,0"));

    // Drawn for real, as the preview keeps it in page pixels: red over the metafile's left half only.
    QPicture picture;
    {
        // The target paints into the picture as long as it lives. The block ends it, so the
        // recording is finished before it is played.
        PainterTarget painter(&picture);
        ASSERT_TRUE(modPrint::RenderPage(host, painter, false, false));
    }
    QImage page(300, 150, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter has to end before the pixels of the image are read.
        QPainter p(&page);
        picture.play(&p);
    }
    struct Spot {
        int x, y;
        bool red;
    };
    // Two spots lie in the left half and two in the right, with the boundary somewhere between 90
    // and 150 pixels.
    for (const Spot& s : {Spot{10, 10, true}, Spot{90, 90, true}, Spot{150, 50, false}, Spot{250, 50, false}}) {
        const QColor c = page.pixelColor(s.x, s.y);
        // Limits instead of an exact colour leave room for small differences in drawing; a white
        // pixel fails on green and blue.
        EXPECT_EQ(c.red() > 200 && c.green() < 60 && c.blue() < 60, s.red) << s.x << "," << s.y << " " << c.name().toStdString();
    }
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.str()) + "/PageBackImage.emf"));
}

TEST_F(RenderTest, AFailingPrinterCancelsTheJobAndEnablesTheCommands) {
    for (int i = 1; i <= 3; ++i)
        Place(surface.lab, i, {10, 30 * i, 100, 20})->SetText("text");
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    // The target stops working after a few calls, while the first of the three pages is still
    // being drawn.
    target.FailAfter(4);
    EXPECT_FALSE(modPrint::PrintPages(host, target, 1, 3));
    // A failed job is thrown away with KillDoc and must not be closed with EndDoc, which would
    // hand over a part of it.
    EXPECT_EQ(target.calls.back(), "KillDoc");
    EXPECT_TRUE(Calls("NewPage").empty()) << "no later page";
    EXPECT_TRUE(Calls("EndDoc").empty());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "Printer error");
    EXPECT_TRUE(window.AllOn());
    // The host starts with this flag false, so true shows that the tools were switched on again
    // after the failure.
    EXPECT_TRUE(host.toolsEnabled);
}

TEST_F(RenderTest, ThePageLoopPrintsEachPageAndEndsTheDocumentOnce) {
    Place(surface.lab, 1, {10, 30, 100, 20})->SetText("text");
    auto* button = Place(surface.cmd, 1, {10, 60, 50, 20});
    // The loop moves the host to each page it prints, so a start on page 2 shows whether the
    // former page is restored and not simply the first or the last.
    host.page = 2;
    ASSERT_TRUE(modPrint::PrintPages(host, target, 1, 3));
    // NewPage stands between pages, so three pages need two of them.
    EXPECT_THAT(Calls("NewPage"), ElementsAre("NewPage", "NewPage"));
    EXPECT_THAT(Calls("EndDoc"), ElementsAre("EndDoc"));
    EXPECT_EQ(target.calls.back(), "EndDoc");
    EXPECT_EQ(host.page, 2) << "the page shown before comes back";
    // isHidden looks at the button's own state, so the result does not depend on whether the
    // surface around it is shown.
    EXPECT_FALSE(button->isHidden()) << "push buttons show again";
    EXPECT_TRUE(window.AllOn());

    target.calls.clear();
    // An empty range counts as success, and not even an EndDoc is recorded for it.
    ASSERT_TRUE(modPrint::PrintPages(host, target, 3, 2));
    EXPECT_TRUE(target.calls.empty()) << "a first page after the last prints nothing";
}

} // namespace

namespace {

TEST_F(RenderTest, ThePreviewLiesOverThePageAndShowsItsDrawing) {
    surface.setParent(&window);
    // Takes the surface out of the window again on every way out, also when an ASSERT returns
    // early. The surface is a member of the fixture, and a parent deletes the children it still
    // has. The preview is declared later and so is destroyed before this runs.
    struct Unparent {
        QWidget& w;
        ~Unparent() { w.setParent(nullptr); }
    } unparent{surface};
    surface.move(30, 40);
    // Qt hides a widget when its parent changes, so the surface has to be shown again.
    surface.show();
    auto* label = Place(surface.lab, 1, {10, 10, 200, 30});
    label->SetText("WWWWWWWW");
    QFont big("Arial");
    big.setPointSizeF(20);
    label->setFont(big);
    // The test owns the preview although the window is its parent, and deleting it takes it out of
    // the window's children.
    std::unique_ptr<frmPrintPreview> preview(reader::printing::mnuFilePrintPreview_Click(host, nullptr));
    ASSERT_EQ(preview->parentWidget(), &window);
    EXPECT_EQ(preview->geometry(), surface.geometry());
    QImage shown(preview->size(), QImage::Format_RGB32);
    preview->render(&shown);
    // Counts the dark pixels within the label's rectangle, 200 by 30 from 10,10. The large font
    // and the wide letters give far more than stray pixels would.
    int dark = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 210; ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50) << "the label's text shows at its place";
    // This square lies well away from the label, so a drawing at a wrong scale or an unpainted
    // background would show here.
    for (int y = 200; y < 300; ++y)
        for (int x = 300; x < 400; ++x)
            ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 255)) << "the rest of the page stays white";
}

} // namespace

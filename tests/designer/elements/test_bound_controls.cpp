// The canvas controls of labels, buttons, pictures, rich text boxes, shapes, lines, free lines' segments
// and grids show their element's values: a Properties edit is painted at once and saved, a change made
// on the control lands in the page text, and neither a rebuild after a delete nor an undo leaves a
// control showing values that are not its element's.
#include "tests/designer/elements/PagePopulate.h"

#include <QImage>
#include <QPointF>
#include <functional>

using namespace pagetest;

namespace {

// The text of one entry of a page text.
std::string Entry(const std::string& text, const std::string& name) {
    const std::size_t open = text.find("\t<" + name + ">");
    if (open == std::string::npos)
        return {};
    return text.substr(open, text.find("\t</" + name + ">", open) - open);
}

class BoundControls : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        page().SetWidth(400);
        page().SetHeight(300);
    }
    // The colour the surface paints at a point, as a page colour number (blue, green, red).
    long long PaintedAt(int x, int y) {
        const QColor c = surface.grab().toImage().pixelColor(x, y);
        return c.red() | c.green() << 8 | c.blue() << 16;
    }
    designer::ArtShape* Shape(float left, float top, long long back) {
        return pc().ArtShapes().Add(
            0, {.Left = left, .Width = 60, .Top = top, .Height = 40, .BackColor = back, .BackStyle = 1});
    }
    designer::StraightLine* Line(float y, long long colour) {
        return pc().StraightLines().Add(
            0, {.X1 = 10, .X2 = 390, .Y1 = y, .Y2 = y, .BorderWidth = 5, .BorderColor = colour});
    }
    // A free line through the points, its segments loaded first as the surface does while drawing.
    designer::FreeLine* Free(const std::vector<QPointF>& points, long long colour) {
        auto& fln = surface.fln();
        const int first = fln.UBound() + 1;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            designer::LineControl* c = fln.Load(fln.UBound() + 1);
            c->Values() = {.X1 = float(points[i].x()), .X2 = float(points[i + 1].x()),
                           .Y1 = float(points[i].y()), .Y2 = float(points[i + 1].y()), .BorderWidth = 5,
                           .BorderColor = colour};
            c->Visible = true;
        }
        return pc().FreeLines().Add(first, fln.UBound(), 0, 1);
    }
};

// An edit of a drawn element's row is painted on the canvas at once and written to its entry.
TEST_F(BoundControls, APropertyEditOfAShapeOrLineIsPaintedAtOnceAndSaved) {
    designer::ArtShape* shape = Shape(20, 20, 0x00FF00);
    designer::StraightLine* line = Line(200, 0x00FF00);
    struct Case {
        designer::Element* element;
        int index;
        const char *row, *value, *entry, *written;
        int x, y;
        long long painted;
    };
    const std::vector<Case> cases = {
        {shape, shape->vbIndex(), "BackColor", "255", "ArtShape_1", "<BackColor>255</BackColor>", 50, 40,
         0x0000FF},
        {shape, shape->vbIndex(), "Left", "200", "ArtShape_1", "<Left>200</Left>", 230, 40, 0x0000FF},
        {line, line->vbIndex(), "LineColor", "16711680", "StraightLine_1",
         "<BorderColor>16711680</BorderColor>", 100, 200, 0xFF0000},
        {line, line->vbIndex(), "Y2", "250", "StraightLine_1", "<Y2>250</Y2>", 389, 250, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " = " + c.value);
        c.element->MakePropSetting(c.index, c.row, c.value);
        EXPECT_EQ(PaintedAt(c.x, c.y), c.painted);
        EXPECT_NE(Entry(page().PageText(), c.entry).find(c.written), std::string::npos);
    }
}

// What a person or a command sets on a label or a button is the element's at once: nothing has to be
// taken back before the page is written.
TEST_F(BoundControls, ASetterOnTheControlIsInThePageTextAtOnce) {
    designer::LabelBox* label = pc().LabelBoxes().Add(0, {.Left = 5, .Top = 5, .Width = 40, .Height = 15});
    designer::PushButton* button =
        pc().PushButtons().Add(0, {.Left = 5, .Top = 30, .Width = 40, .Height = 15});
    designer::AXLabel& l = surface.lab()(label->vbIndex());
    designer::AXButton& b = surface.cmd()(button->vbIndex());
    struct Case {
        const char *what, *entry, *written;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"label caption typed", "LabelBox_1", "<Text>Name</Text>", [&] { l.SetCaption("Name"); }},
        {"label colour set", "LabelBox_1", "<FontColor>255</FontColor>", [&] { l.SetForeColor(255); }},
        {"label font size set", "LabelBox_1", "<FontSize>9.1235</FontSize>", [&] { l.SetFontSize(9.12345); }},
        {"button caption typed", "PushButton_1", "<Text>Go</Text>", [&] { b.SetCaption("Go"); }},
        {"button colour set", "PushButton_1", "<BackColor>255</BackColor>", [&] { b.SetBackColor(255); }},
        {"button tab numbered", "PushButton_1", "<TabIndex>7</TabIndex>", [&] { b.SetTabOrder(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NE(Entry(page().PageText(), c.entry).find(c.written), std::string::npos)
            << Entry(page().PageText(), c.entry);
    }
}

// A delete rebuilds the kind's collection over the controls that stay: each of them goes on showing and
// changing its own element's values, the old elements being gone.
TEST_F(BoundControls, AfterARebuildEachControlStillShowsAndChangesItsOwnElement) {
    Shape(20, 20, 0x00FF00);
    designer::ArtShape* kept = Shape(200, 20, 0x00FF00);
    Line(150, 0x00FF00);
    designer::StraightLine* keptLine = Line(250, 0x00FF00);
    pc().LabelBoxes().Add(0, {.Left = 5, .Top = 100, .Width = 40, .Height = 15, .Text = "gone"});
    const int label = pc().LabelBoxes()
                          .Add(0, {.Left = 5, .Top = 120, .Width = 40, .Height = 15, .Text = "kept"})
                          ->vbIndex();
    const int shapeIndex = kept->vbIndex(), lineIndex = keptLine->vbIndex();
    for (common::page::Kind kind :
         {common::page::Kind::ArtShape, common::page::Kind::StraightLine, common::page::Kind::LabelBox}) {
        pc().WithCollection(kind, [](auto& coll) { coll.Remove(1); });
        pc().Reorder(kind);
    }
    ASSERT_EQ(pc().ArtShapes().Count(), 1);
    EXPECT_EQ(PaintedAt(230, 40), 0x00FF00);
    EXPECT_EQ(surface.lab()(label).Caption(), "kept");

    pc().ArtShapes().Item(1)->MakePropSetting(shapeIndex, "BackColor", "255");
    pc().StraightLines().Item(1)->MakePropSetting(lineIndex, "LineColor", "255");
    surface.lab()(label).SetCaption("changed");
    EXPECT_EQ(PaintedAt(230, 40), 0x0000FF);
    EXPECT_EQ(PaintedAt(100, 250), 0x0000FF);
    const std::string text = page().PageText();
    EXPECT_NE(Entry(text, "ArtShape_1").find("<BackColor>255</BackColor>"), std::string::npos);
    EXPECT_NE(Entry(text, "StraightLine_1").find("<BorderColor>255</BorderColor>"), std::string::npos);
    EXPECT_NE(Entry(text, "LabelBox_1").find("<Text>changed</Text>"), std::string::npos);
}

// Undo and redo bring back a page whose controls show the values of the snapshot they came from.
TEST_F(BoundControls, UndoAndRedoShowTheSnapshotsValues) {
    page().SetLastUndo(-1);
    designer::ArtShape* shape = Shape(20, 20, 0x00FF00);
    page().PageSave(true);
    shape->MakePropSetting(shape->vbIndex(), "BackColor", "255");
    ASSERT_EQ(page().LastUndo, 1);
    for (const auto& [snapshot, colour] : std::vector<std::pair<const char*, long long>>{
             {"Page1No0.xml", 0x00FF00}, {"Page1No1.xml", 0x0000FF}, {"Page1No0.xml", 0x00FF00}}) {
        SCOPED_TRACE(snapshot);
        doc.ReplacePage();
        page().Retrieve(1, Undo(snapshot), "");
        ASSERT_EQ(pc().ArtShapes().Count(), 1);
        EXPECT_EQ(PaintedAt(50, 40), colour);
        EXPECT_EQ(pc().ArtShapes().Item(1)->Values().BackColor, colour);
    }
}

// Nothing is taken back: the page text written right after a change holds the lists of the cells.
TEST_F(BoundControls, ACellColumnOrRowChangeOfAGridIsInItsListsAtOnce) {
    designer::GridBox* e = pc().GridBoxes().Add(0, TwoByTwoGrid("ORDERS"));
    ASSERT_NE(e, nullptr);
    designer::AXGridBox& g = surface.grd()(e->vbIndex());
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"cell value typed", [&] { g.CellSetValue("x", 4); }, "<CellValues>|a|b|c|x</CellValues>"},
        {"cell made mandatory", [&] { g.CellSetMandatory(-1, 1); }, "<CellsAreMandatory>|-1|-1|0|0</CellsAreMandatory>"},
        {"column named", [&] { g.ColSetName("UNIT", 2); }, "<CellFieldNames>|QTY|UNIT|QTY|UNIT</CellFieldNames>"},
        {"column typed", [&] { g.ColSetDataType("Currency", 1); }, "<CellDataType>|C|D|C|C</CellDataType>"},
        {"row height set", [&] { g.RowSetHeight(450, 3); }, "<CellHeights>|300|300|450|450</CellHeights>"},
        {"grid font set", [&] { g.SetGridFontName("Courier New"); },
         "<GridFontNames>|Courier New|Courier New|Courier New|Courier New</GridFontNames>"},
        {"top row made header", [&] { g.SetUseTopRowAsHeader(true); },
         "<CellBackColors>|-2147483633|-2147483633|255|0</CellBackColors>"},
        {"column border dragged",
         [&] {
             g.CellMouseMove(1, 0, 1480, 100);
             g.CellMouseDown(1, 1, 1480, 100);
             g.CellMouseMove(1, 1, 1780, 100);
             g.CellMouseUp(1, 1);
         },
         "<CellLefts>|0|1800|0|1800</CellLefts>"},
        {"grid sized", [&] { g.SetWidth(100); }, "<CellWidths>|765|765|765|765</CellWidths>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::string entry = Entry(page().PageText(), "GridBox_1");
        EXPECT_NE(entry.find(c.written), std::string::npos) << entry;
        // Every list, not only the one changed, is what the cells write.
        EXPECT_NE(entry.find(g.SaveGrid()), std::string::npos) << entry;
        EXPECT_EQ(designer::GridCellLines(e->Values()), g.SaveGrid()) << "a copy of the grid";
    }
}

// A Properties edit is the control's at once; a count set on the control is the element's at once.
TEST_F(BoundControls, AGridsGridWideValuesAreItsElementsBothWays) {
    designer::GridBox* e = pc().GridBoxes().Add(0, TwoByTwoGrid("ORDERS"));
    ASSERT_NE(e, nullptr);
    designer::AXGridBox& g = surface.grd()(e->vbIndex());
    struct Case {
        const char *row, *value;
        std::function<bool()> shown;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"TabIndex", "12", [&] { return g.TabOrder == 12; }, "<TabIndex>12</TabIndex>"},
        {"GridName", "LINES", [&] { return g.GridName == "LINES"; },
         "<CellTableNames>|LINES|LINES|LINES|LINES</CellTableNames>"},
        // A new size spreads the cells, and the lists keep the spread rather than the edit's old lists.
        {"GridWidth", "100", [&] { return g.Cell(2).left == 750 && g.Cell(2).width == 765; },
         "<CellLefts>|0|750|0|750</CellLefts>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        e->MakePropSetting(e->vbIndex(), c.row, c.value);
        EXPECT_TRUE(c.shown());
        const std::string entry = Entry(page().PageText(), "GridBox_1");
        EXPECT_NE(entry.find(c.written), std::string::npos) << entry;
        EXPECT_NE(entry.find(g.SaveGrid()), std::string::npos) << entry;
    }

    g.GridNumOfRows = 3;
    g.GridNumOfCols = 1;
    e->MakePropWindow();
    ASSERT_NE(rows.Find("Grid#Rows"), nullptr);
    EXPECT_EQ(rows.Find("Grid#Rows")->value, "3");
    EXPECT_EQ(rows.Find("Grid#Columns")->value, "1");
    const std::string entry = Entry(page().PageText(), "GridBox_1");
    EXPECT_NE(entry.find("<NumberOfColumns>1</NumberOfColumns>\r\n\t\t<NumberOfRows>3</NumberOfRows>"),
              std::string::npos)
        << entry;
}

// A delete rebuilds the grids over the controls that stay: each goes on showing and changing its own
// element's values, the old elements being gone.
TEST_F(BoundControls, AfterARebuildEachGridShowsAndChangesItsOwnElement) {
    for (const char* name : {"GONE", "SECOND", "THIRD"})
        ASSERT_NE(pc().GridBoxes().Add(0, TwoByTwoGrid(name)), nullptr);
    pc().GridBoxes().Remove(1);
    pc().Reorder(common::page::Kind::GridBox);
    ASSERT_EQ(pc().GridBoxes().Count(), 2);
    const char* const names[] = {"SECOND", "THIRD"};
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(names[p - 1]);
        designer::GridBox& e = *pc().GridBoxes().Item(p);
        designer::AXGridBox& g = surface.grd()(e.vbIndex());
        EXPECT_EQ(g.GridName, names[p - 1]);
        g.CellSetValue(names[p - 1], 1);
        e.MakePropSetting(e.vbIndex(), "TabIndex", std::to_string(20 + p));
        EXPECT_EQ(g.TabOrder, 20 + p);
        const std::string entry = Entry(page().PageText(), "GridBox_" + std::to_string(p));
        EXPECT_NE(entry.find("<CellValues>|" + std::string(names[p - 1]) + "|b|c|d</CellValues>"), std::string::npos)
            << entry;
        EXPECT_NE(entry.find("<TabIndex>" + std::to_string(20 + p) + "</TabIndex>"), std::string::npos) << entry;
    }
}

// What the canvas does to a free line's segment (a drag moves its ends, a colour is given to it) is the
// line's at once: its entry holds it with nothing taken back, and an edit of the whole line keeps it.
TEST_F(BoundControls, ASegmentChangedOnTheCanvasIsTheFreeLinesAtOnce) {
    designer::FreeLine* line = Free({{10, 100}, {100, 100}, {190, 100}}, 0x00FF00);
    common::page::StraightLineValues& second = surface.fln()(line->LastSegment).Values();
    const std::string segment = "<Segment_" + std::to_string(line->LastSegment) + ">";
    struct Case {
        const char *what, *written;
        std::function<void()> change;
        long long painted; // at (150, 150)
    };
    const std::vector<Case> cases = {
        {"segment dragged down", "<Y1>150</Y1>", [&] { second.Y1 = second.Y2 = 150; }, 0x00FF00},
        {"segment recoloured", "<BorderColor>255</BorderColor>", [&] { second.BorderColor = 255; }, 0x0000FF},
        {"line recoloured in Properties", "<Y2>150</Y2>",
         [&] { line->MakePropSetting(0, "LineColor", "16711680"); }, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::string entry = Entry(page().PageText(), "FreeLine_1");
        const std::string written = entry.substr(entry.find(segment));
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        EXPECT_EQ(PaintedAt(150, 150), c.painted);
    }
    EXPECT_EQ(line->Values().Segments.back().Y1, 150);
}

// Undo and redo of a segment's move bring back the stroke of each snapshot, which the page took of the
// line without anything taken back.
TEST_F(BoundControls, UndoAndRedoOfASegmentMoveShowTheSnapshotsStroke) {
    page().SetLastUndo(-1);
    designer::FreeLine* line = Free({{10, 100}, {100, 100}, {190, 100}}, 0x00FF00);
    page().PageSave(true);
    common::page::StraightLineValues& moved = surface.fln()(line->LastSegment).Values();
    moved.Y1 = moved.Y2 = 150;
    page().PageSave(true);
    ASSERT_EQ(page().LastUndo, 1);
    for (const auto& [snapshot, y] : std::vector<std::pair<const char*, float>>{
             {"Page1No0.xml", 100}, {"Page1No1.xml", 150}, {"Page1No0.xml", 100}}) {
        SCOPED_TRACE(snapshot);
        doc.ReplacePage();
        page().Retrieve(1, Undo(snapshot), "");
        ASSERT_EQ(pc().FreeLines().Count(), 1);
        const designer::FreeLine& shown = *pc().FreeLines().Item(1);
        ASSERT_EQ(shown.Segments().size(), 2u);
        EXPECT_EQ(shown.Segments().back().Y1, y);
        EXPECT_EQ(PaintedAt(150, static_cast<int>(y)), 0x00FF00);
        EXPECT_NE(PaintedAt(150, static_cast<int>(250 - y)), 0x00FF00);
    }
}

// A delete rebuilds the free lines over the segments that stay: each segment goes on showing and
// changing its own line's stroke, the old lines being gone.
TEST_F(BoundControls, AfterARebuildEachSegmentShowsAndChangesItsOwnLinesStroke) {
    Free({{10, 50}, {190, 50}}, 0x00FF00);
    Free({{10, 150}, {100, 150}, {190, 150}}, 0x00FF00);
    Free({{10, 250}, {190, 250}}, 0x00FF00);
    pc().FreeLines().Remove(1);
    pc().Reorder(common::page::Kind::FreeLine);
    ASSERT_EQ(pc().FreeLines().Count(), 2);
    EXPECT_EQ(PaintedAt(150, 150), 0x00FF00);

    pc().FreeLines().Item(1)->MakePropSetting(0, "LineColor", "255");
    common::page::StraightLineValues& moved = surface.fln()(pc().FreeLines().Item(2)->FirstSegment).Values();
    moved.Y1 = moved.Y2 = 280;
    EXPECT_EQ(PaintedAt(50, 150), 0x0000FF);
    EXPECT_EQ(PaintedAt(150, 150), 0x0000FF);
    EXPECT_EQ(PaintedAt(100, 280), 0x00FF00);
    const std::string text = page().PageText();
    EXPECT_NE(Entry(text, "FreeLine_1").find("<BorderColor>255</BorderColor>"), std::string::npos);
    EXPECT_EQ(Entry(text, "FreeLine_2").find("<BorderColor>255</BorderColor>"), std::string::npos);
    EXPECT_NE(Entry(text, "FreeLine_2").find("<Y1>280</Y1>"), std::string::npos);
}

} // namespace

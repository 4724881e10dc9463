// The canvas over the designer's real selection, driven through mouse events: Shift presses build a
// group, a drag of one member moves every member by the same distance, line ends and free-line
// segments included, and the handles follow.
#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/grid/AXGridBox.h"
#include "designer/selection/SelectionContext.h"
#include "tests/designer/canvas/CanvasDoubles.h"
#include "tests/designer/elements/PagePopulate.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace canvastest;
using designer::CanvasControl;

namespace {

// Drives a real canvas and selection with mouse and key events and checks where the controls end
// up. The shell double keeps the path and grab ratios it is given and answers its yes-or-no
// questions with no. The fixture wires canvas, context and selection together over one surface: a
// press on the surface or on a control reaches the selection, which moves or resizes members, and
// the tests read the outcome back from the surface and the page. As the parts point at one
// another, the canvas is built first and the selection is taken down first.
struct SelectionShell : designer::SelectionShell {
    std::string path;
    float gx = 0, gy = 0;
    void SetMenuEnabled(designer::SelectionMenu, bool) override {}
    void SetNameFieldVisible(bool) override {}
    void SetFullPath(const std::string& t) override { path = t; }
    std::string FullPath() const override { return path; }
    bool PasteStraightDown() const override { return false; }
    bool PasteAutoIncrement() const override { return false; }
    float GrabRatioX() const override { return gx; }
    float GrabRatioY() const override { return gy; }
    void SetGrabRatioX(float v) override { gx = v; }
    void SetGrabRatioY(float v) override { gy = v; }
    bool IsPropertyWindowOpen() const override { return false; }
    void SetProperties() override {}
};

} // namespace

// The surface, document, page and folder come from the base fixture, so its SetUp has to run
// before anything here touches them.
class CanvasWithSelection : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // Has to hold everything the tests place: after the group drag the second free-line
        // segment ends at 475, 340.
        surface.resize(600, 400);
        surface.show();
        context.SetPage(&page(), &doc);
        canvas = std::make_unique<designer::DesignCanvas>(context);
        designer::SelectionServices services;
        services.surface = &surface;
        services.document = &doc;
        services.page = [this]() -> designer::ActivePage* { return &page(); };
        // A raw pointer, so the canvas must exist before the selection and outlive it.
        services.canvas = canvas.get();
        services.shell = &selectionShell;
        // Hands out the context's own record, so canvas and selection agree on which control is
        // active.
        services.activeControl = [this]() -> designer::ActiveControlView* { return &context.ActiveControlRecord(); };
        services.workingFolder = folder.str() + "/";
        selection = std::make_unique<designer::SelectionContext>(services);
        context.SetSelection(*selection);
    }
    void TearDown() override {
        // The selection's handles go before the canvas that holds their labels.
        context.ReleaseActiveControl();
        // Needs both the selection and the canvas alive, so it comes before either reset.
        selection->ReleaseSelection();
        selection.reset();
        canvas.reset();
    }

    Shell shell;
    Props props;
    SelectionShell selectionShell;
    // Declared after the shell and props it is built from, and before the canvas that is built
    // from it, since members are constructed in this order and destroyed in reverse.
    designer::CanvasContext context{shell, props, surface};
    std::unique_ptr<designer::DesignCanvas> canvas;
    std::unique_ptr<designer::SelectionContext> selection;
};

// Five kinds of member are used because they store their place differently: left and top for the
// box, label and shape, two end points for the line, and a pair of end points per segment for the
// free line.
TEST_F(CanvasWithSelection, AGroupDragKeepsEveryOffsetLineEndsAndSegmentsIncluded) {
    const int a = pc().TextBoxes().Add(0, {.Left = 50, .Top = 50, .Width = 80, .Height = 20})->vbIndex();
    const int b = pc().LabelBoxes().Add(0, {.Left = 200, .Top = 120, .Width = 60, .Height = 20})->vbIndex();
    pc().StraightLines().Add(0, {.X1 = 300, .X2 = 400, .Y1 = 50, .Y2 = 70});
    pc().ArtShapes().Add(0, {.Left = 100, .Width = 40, .Top = 250, .Height = 30});
    // The segments are given their places before the free line that spans them is added. Segment 1
    // runs from 410, 300 to 420, 310, segment 2 from 420, 300 to 430, 310.
    for (int i = 1; i <= 2; ++i) {
        designer::LineControl& s = *surface.fln().Load(i);
        s.Values().X1 = 400 + 10.f * i;
        s.Values().Y1 = 300;
        s.Values().X2 = 410 + 10.f * i;
        s.Values().Y2 = 310;
        s.Visible = true;
    }
    pc().FreeLines().Add(1, 2, 0, 1);

    // Plain click, so the group starts from this box alone; the Shift clicks add to it. Boxes and
    // labels take the click in their own coordinates, while the line, shape and free line are hit
    // through the surface in surface coordinates.
    QTest::mouseClick(&surface.txt()(a), Qt::LeftButton, {}, {5, 5});
    QTest::mouseClick(&surface.lab()(b), Qt::LeftButton, Qt::ShiftModifier, {5, 5});
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::ShiftModifier, {350, 60});  // the line
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::ShiftModifier, {120, 260}); // the shape
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::ShiftModifier, {415, 305}); // the free line
    // The free line counts once although it has two segments. Without all five members the offsets
    // below would mean nothing, so the test stops here on a mismatch.
    ASSERT_EQ(selection->Selection().Count(), 5);
    EXPECT_GT(canvas->lbl().UBound(), 0); // handles drawn

    // Drag the text box by 30, 20.
    designer::AXTextBox& box = surface.txt()(a);
    QTest::mousePress(&box, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(&box, {25, 20});
    QTest::mouseMove(&box, {40, 30});
    // The release itself adds no movement: the positions expected below are those reached by the
    // second move.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, {40, 30});

    // The box follows the pointer inside it: 15, 10 on the first move, then 30, 20 more from where it
    // went, 45, 30 in all; every other member keeps its offset from it.
    EXPECT_EQ(std::make_tuple(box.Left(), box.Top()), std::make_tuple(95.f, 80.f));
    const designer::AXLabel& label = surface.lab()(b);
    // The label started 150 right of the box and 70 below it, and 245 - 95 and 150 - 80 give the
    // same distances.
    EXPECT_EQ(std::make_tuple(label.Left(), label.Top()), std::make_tuple(245.f, 150.f));
    const designer::LineControl& line = surface.lin()(1);
    // Both ends shift by 45, 30, so the line keeps its length and slope.
    EXPECT_EQ(std::make_tuple(line.Values().X1, line.Values().Y1, line.Values().X2, line.Values().Y2),
              std::make_tuple(345.f, 80.f, 445.f, 100.f));
    const designer::ShapeControl& shape = surface.shp()(1);
    EXPECT_EQ(std::make_tuple(shape.Values().Left, shape.Values().Top), std::make_tuple(145.f, 280.f));
    for (int i = 1; i <= 2; ++i) {
        const designer::LineControl& seg = surface.fln()(i);
        EXPECT_EQ(std::make_tuple(seg.Values().X1, seg.Values().Y1, seg.Values().X2, seg.Values().Y2),
                  std::make_tuple(445 + 10.f * i, 330.f, 455 + 10.f * i, 340.f));
    }
    EXPECT_EQ(selection->Selection().Count(), 5);
    bool handleShown = false;
    // Index 0 is not counted as a handle, so a visible entry there does not satisfy the check.
    for (const auto& [index, h] : canvas->lbl().Members())
        handleShown = handleShown || (index > 0 && h->Visible);
    EXPECT_TRUE(handleShown); // the release shows the handles again

    // Delete on the focused text box deletes the group once the key's event has returned.
    QTest::keyClick(&box, Qt::Key_Delete);
    // The box is still loaded right after the key press, because removing a control inside its own
    // event handler would pull it away from under the running code.
    EXPECT_TRUE(surface.txt().IsLoaded(a));
    // Lets the event loop run once so the postponed deletion takes place.
    QTest::qWait(0);
    // Asks the surface by index instead of going through the box reference, whose control has been
    // removed.
    EXPECT_FALSE(surface.txt().IsLoaded(a));
    EXPECT_EQ(pc().TextBoxes().Count() + pc().LabelBoxes().Count() + pc().ArtShapes().Count(), 0);
}

// Both boxes are selected, yet only the one whose handle is dragged may change size, unlike a
// group move, which carries the whole selection along.
TEST_F(CanvasWithSelection, DraggingAHandleResizesTheElementItBelongsTo) {
    const int a = pc().TextBoxes().Add(0, {.Left = 50, .Top = 50, .Width = 80, .Height = 20})->vbIndex();
    const int b = pc().TextBoxes().Add(0, {.Left = 300, .Top = 200, .Width = 80, .Height = 20})->vbIndex();
    QTest::mouseClick(&surface.txt()(a), Qt::LeftButton, {}, {5, 5});
    QTest::mouseClick(&surface.txt()(b), Qt::LeftButton, Qt::ShiftModifier, {5, 5});
    // The bottom-right handle of the first box.
    int handle = 0;
    // Indexes may have gaps, so Find can return null. The first box spans x 50 to 130 and the
    // second 300 to 380, so a left edge below 200 picks the first box's handle.
    for (int i = 1; i <= canvas->lbl().UBound(); ++i)
        if (const designer::HandleLabel* h = canvas->lbl().Find(i); h && h->Visible && h->Tag == "7" && h->Left < 200)
            handle = i;
    ASSERT_GT(handle, 0);
    const designer::HandleLabel& h = canvas->lbl()(handle);
    // Worked out once before the press, as the handle may move during the drag; 3 px in from its
    // corner lands on the handle.
    const QPoint grab(static_cast<int>(h.Left) + 3, static_cast<int>(h.Top) + 3);
    const QSize before(static_cast<int>(surface.txt()(b).Width()), static_cast<int>(surface.txt()(b).Height()));
    QTest::mousePress(&surface, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&surface, grab + QPoint(20, 10));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, grab + QPoint(20, 10));
    // Only growth is checked, not the exact size.
    EXPECT_GT(surface.txt()(a).Width(), 80.f);
    EXPECT_GT(surface.txt()(a).Height(), 20.f);
    EXPECT_EQ(QSize(static_cast<int>(surface.txt()(b).Width()), static_cast<int>(surface.txt()(b).Height())), before);
}

TEST_F(CanvasWithSelection, AGridBorderDragSetsTheRowHeightAndADragOnACellMovesTheGridByThePointersWay) {
    designer::GridBoxValues v = pagetest::TwoByTwoGrid("G");
    v.Left = 50, v.Top = 50;
    designer::AXGridBox& grid = surface.grd()(pc().GridBoxes().Add(0, v)->vbIndex());
    // Builds events by hand so the changed button and the held buttons can differ: a drag move
    // changes none but holds the left one, a release changes the left one and holds none. The
    // global point is taken from where the grid is at that moment.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), grid.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&grid, &e);
    };
    const auto snapshots = [&] { return QDir(QString::fromStdString(Undo(""))).entryList(QDir::Files).size(); };
    // Taken after the grid is added, so only files written by the drag make a difference.
    const auto before = snapshots();
    // Cell 1 is 100 x 20 px; 2 px above its bottom edge lies the row border's zone.
    send(QEvent::MouseMove, {10, 18}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(grid.cursor().shape(), Qt::SizeVerCursor);
    send(QEvent::MouseButtonPress, {10, 18}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {10, 38}, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(grid.AdjustmentBar());
    // The pointer went 20 px down from a 20 px row, so the bar stands at 40 px, which the cells
    // count as 600, or 15 units to a pixel.
    EXPECT_EQ(grid.AdjustmentBar()->top(), 600);
    send(QEvent::MouseButtonRelease, {10, 38}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.Cell(1).height, 600);
    EXPECT_EQ(grid.Cell(3).top, 600);
    EXPECT_EQ(std::make_tuple(grid.Left(), grid.Top()), std::make_tuple(50.f, 50.f)) << "a border drag moves no grid";
    EXPECT_EQ(snapshots(), before + 1) << "the release saves the page";
    // Both cells of the first row take the new height, while the second row keeps 315.
    EXPECT_NE(page().PageText().find("<CellHeights>|600|600|315|315</CellHeights>"), std::string::npos);

    // Pressed on cell 2, 100 px into the grid: the grid follows the pointer 30 px right, 20 down.
    send(QEvent::MouseMove, {150, 10}, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, {150, 10}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {180, 30}, Qt::NoButton, Qt::LeftButton);
    // The pointer has not moved since the last event. It was at 50 + 180, 50 + 30 on the surface,
    // and with the grid now at 80, 70 that is 150, 10 inside it again.
    send(QEvent::MouseButtonRelease, {150, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(std::make_tuple(grid.Left(), grid.Top()), std::make_tuple(80.f, 70.f));
    EXPECT_EQ(grid.Cell(1).height, 600) << "a move keeps the cells";
}

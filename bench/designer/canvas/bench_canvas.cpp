// The canvas's cost over the raw work of the same widgets and figures, same run: one drag step of a
// selection of 500 mixed elements (the event routed through the canvas to its gesture, the elements
// moved, the surface painted) beside moving and painting them directly; a full redraw of a page of
// 2,000 elements with the canvas's layout dots, overlay and handles beside the bare surface; and the
// undo snapshot that a drag's release takes.
#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasShell.h"
#include "designer/canvas/CtlPropsWindow.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/canvas/InsertTool.h"
#include "designer/canvas/SelectionLink.h"
#include "designer/elements/ActivePage.h"

#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using designer::CanvasControl;

// Stands in for the program's main window: setters do nothing and getters give fixed answers, so
// what the canvas asks of its shell costs next to nothing and is the same in every iteration.
struct Shell : designer::CanvasShell {
    const designer::InsertTool& GetInsertTool() const override { return designer::InsertTool::Pointer(); }
    void SetInsertTool(const designer::InsertTool&) override {}
    bool GetMouseIsDown() const override { return false; }
    void SetMouseIsDown(bool) override {}
    bool GetToolsEnabled() const override { return true; }
    void EnableDocumentTools(bool) override {}
    float GetGrabRatioX() const override { return 0; }
    float GetGrabRatioY() const override { return 0; }
    void SetGrabRatioX(float) override {}
    void SetGrabRatioY(float) override {}
    std::string PropertyWindowKind() const override { return {}; }
    void SetPropertyWindowKind(const std::string&) override {}
    void SetMousePointer(designer::ShellPointer) override {}
    QWidget* MainWindow() override { return nullptr; }
    bool MenuEnabled(designer::ShellMenuItem) const override { return false; }
    void SetMenuEnabled(designer::ShellMenuItem, bool) override {}
    bool FieldsButtonVisible() const override { return false; }
    void SetFieldsButtonVisible(bool) override {}
    std::string FullPathText() const override { return {}; }
    void SetPageIndicator(const std::string&) override {}
    void SetBar(int) override {}
    bool PasteStraightDown() const override { return false; }
    bool PasteAutoIncrement() const override { return false; }
    void UnloadFieldWindows() override {}
    int GetHighestRowNumber(const std::string&) override { return 0; }
    void ShowHelpTopic(const std::string&) override {}
    void DrawGridDots(int) override {}
    void DrawRuleLines(const std::string&) override {}
};

// A property window that reports itself as not loaded and does nothing when called, so no dialog
// work enters the timings.
struct Props : designer::CtlPropsWindow {
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void SetProperties() override {}
    void GetBackToItem() override {}
    void Unload() override {}
};

// Moves every selected element by its offsets from the pointer, as a group move does: the work that
// any drag of these elements cannot be spared.
struct Mover {
    // Not owned: the surface must outlive the mover, which Page ensures by declaring the surface
    // first.
    designer::frmDesign& surface;
    struct Item {
        CanvasControl control;
        // Offsets from the pointer to the element. The first pair leads to the left top corner, or
        // to a line's first end; the second pair leads to a line's other end and is read for lines
        // only.
        float dx1, dy1, dx2, dy2;
    };
    std::vector<Item> items;

    // Places each element at pointer plus stored offset and never at its old position plus a
    // difference, so repeated moves cannot drift, and the same pointer position always gives the
    // same layout.
    void MoveTo(float x, float y) {
        for (const Item& i : items) {
            // A line has no corner to set, so both its ends are written from their own offsets,
            // which keeps its length and slope.
            if (i.control.Is(common::page::Kind::StraightLine)) {
                designer::LineControl& l = surface.lin()(i.control.Index);
                l.Values().X1 = x + i.dx1;
                l.Values().Y1 = y + i.dy1;
                l.Values().X2 = x + i.dx2;
                l.Values().Y2 = y + i.dy2;
            } else if (i.control.Is(common::page::Kind::ArtShape)) {
                designer::ShapeControl& s = surface.shp()(i.control.Index);
                s.Values().Left = x + i.dx1;
                s.Values().Top = y + i.dy1;
            } else {
                // The remaining kinds are real controls reached through their common base. The
                // result is used without a check, so an item must name a control that is present
                // on the surface.
                designer::DesignControl* c = designer::DesignControlOf(surface, i.control);
                c->SetLeft(x + i.dx1);
                c->SetTop(y + i.dy1);
            }
        }
        // One request after the loop covers the whole group. It only schedules a repaint; the
        // benchmarks paint by calling Page::Paint.
        surface.update();
    }
};

// Takes the place of the selection behind the canvas. It reports the mover's element count and
// passes a group move on to the mover, so the canvas benchmark moves the elements with the same
// code as the raw one and the difference is the canvas's routing.
struct MoverLink : designer::SelectionLink {
    Mover& mover;
    explicit MoverLink(Mover& m) : mover(m) {}
    bool IsAlreadyAdded(const CanvasControl&) override { return false; }
    void Add(int, const CanvasControl&, long, long) override {}
    void Remove(const CanvasControl&) override {}
    bool MultiSelectMode() override { return false; }
    int Count() override { return static_cast<int>(mover.items.size()); }
    designer::SelectionOffsets First() override { return {}; }
    void Release() override {}
    void SetShouldHide(bool) override {}
    void SetDiffs(float, float, int) override {}
    void SingleMouseDown(const CanvasControl&, int, int, int, float&, float&) override {}
    void MouseMoveEventForHeavyObjects(const CanvasControl&, int, int, int, float, float) override {}
    // The one call that does work: the position the canvas hands over goes straight to the mover
    // as the pointer position.
    void MultiMoveFromLightObject(float x, float y) override { mover.MoveTo(x, y); }
    void MultiSelect(float, float, float, float) override {}
    void DeleteSelection() override {}
    void HandleMouseMove(int, int, int, float, float) override {}
};

// A page of `count` mixed elements: text boxes, labels, check boxes, buttons, shapes and lines.
struct Page {
    QTemporaryDir dir;
    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    // Declared after the folder, window and surface because the factory uses all three; members
    // are destroyed in reverse order, so the document goes before them. The factory also captures
    // this, so a Page must stay where it was built.
    designer::ActiveDocument doc{window, [this](designer::ActiveDocument& d) {
                                     designer::PageSession session;
                                     session.undoFolder = dir.path().toStdString() + "/";
                                     return std::make_unique<designer::ActivePage>(d, window, surface, session);
                                 }};
    Mover mover{surface, {}};

    explicit Page(int count) {
        common::SetWorkingFolder(dir.path().toStdString() + "/");
        doc.Pages().Add(1, 0, common::CompressPage(""));
        // Page 1 has to be added and made current before page() is used below to reach its
        // controls.
        doc.SetCurrentPageNumberNoNav(1);
        surface.resize(850, 1100);
        surface.show();
        designer::PageControls& pc = page().PageControls();
        for (int i = 0; i < count; ++i) {
            // Fifty elements to a column, 20 pixels apart, with columns 100 pixels apart. Element
            // 125 lands at x = 200, y = 500. After eight columns the layout starts again at the
            // left, so element 400 lies over element 0, and a page of 2,000 is five layers deep
            // while still fitting the 850 x 1100 surface.
            const float x = static_cast<float>((i / 50) % 8) * 100, y = static_cast<float>(i % 50) * 20;
            CanvasControl c;
            // The remainder deals the six kinds out in turn, so 500 elements give 84 text boxes,
            // 84 labels and 83 of each other kind.
            switch (i % 6) {
            case 0:
                c = designer::CanvasControl::Of(
                    common::page::Kind::TextBox,
                    pc.TextBoxes().Add(0, {.Left = x, .Top = y, .Width = 90, .Height = 18})->vbIndex());
                break;
            case 1:
                c = designer::CanvasControl::Of(
                    common::page::Kind::LabelBox,
                    pc.LabelBoxes()
                        .Add(0, {.Left = x, .Top = y, .Width = 80, .Height = 18, .Text = "L"})
                        ->vbIndex());
                break;
            case 2:
                c = designer::CanvasControl::Of(
                    common::page::Kind::CheckBox,
                    pc.CheckBoxes().Add(0, {.Left = x, .Top = y, .Width = 15, .Height = 15})->vbIndex());
                break;
            case 3:
                c = designer::CanvasControl::Of(
                    common::page::Kind::PushButton,
                    pc.PushButtons()
                        .Add(0, {.Left = x, .Top = y, .Width = 60, .Height = 18, .Text = "Go"})
                        ->vbIndex());
                break;
            case 4:
                c = designer::CanvasControl::Of(
                    common::page::Kind::ArtShape,
                    pc.ArtShapes().Add(0, {.Left = x, .Width = 40, .Top = y, .Height = 15})->vbIndex());
                break;
            default:
                c = designer::CanvasControl::Of(
                    common::page::Kind::StraightLine,
                    pc.StraightLines()
                        .Add(0, {.X1 = x, .X2 = x + 90, .Y1 = y + 17, .Y2 = y + 17})
                        ->vbIndex());
                break;
            }
            // Offsets are taken from a pointer at (400, 500). The second pair is the line's far
            // end: x + 90 - 400 = x - 310 and y + 17 - 500 = y - 483. MoveTo(400, 500) therefore
            // restores the layout built here.
            mover.items.push_back({c, x - 400, y - 500, x - 310, y - 483});
        }
    }
    // The cast holds because the document's factory above creates nothing but ActivePage.
    designer::ActivePage& page() { return static_cast<designer::ActivePage&>(doc.Page()); }
    // The surface and every control on it painted once, as the screen would show them.
    void Paint() {
        // The image is allocated on the first paint and again only if the surface changes size, so
        // later paints do not pay for it.
        if (image.size() != surface.size())
            image = QImage(surface.size(), QImage::Format_ARGB32_Premultiplied);
        // Renders at once, child widgets included, without waiting for the event loop to deliver a
        // scheduled repaint.
        surface.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    QImage image;
};

struct Canvas {
    Shell shell;
    Props props;
    designer::CanvasContext context;
    MoverLink link;
    designer::DesignCanvas canvas;
    explicit Canvas(Page& p) : context(shell, props, p.surface), link(p.mover), canvas(context) {
        context.SetSelectionLink(link);
        context.SetPage(&p.page(), &p.doc);
    }
};

// Sends a move with the left button held, as in a drag. A move names no button as its cause, hence
// NoButton beside LeftButton. sendEvent returns only after the handlers have run, so the elements
// have moved by the time the caller paints.
void MoveEvent(QWidget& surface, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, surface.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&surface, &move);
}

void BM_DragStepRaw(benchmark::State& state) {
    Page p(static_cast<int>(state.range(0)));
    float step = 0;
    for (auto _ : state) {
        // Steps run 1 to 51, then 0, then 1 again, so every iteration really changes the positions
        // and the group stays near its starting place.
        step = step > 50 ? 0 : step + 1;
        p.mover.MoveTo(400 + step, 500 + step);
        p.Paint();
    }
}
BENCHMARK(BM_DragStepRaw)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_DragStepCanvas(benchmark::State& state) {
    Page p(static_cast<int>(state.range(0)));
    Canvas c(p);
    MoveEvent(p.surface, QPointF(401, 501));
    // The first text box starts at x = 0 with an offset of -400, so a pointer at 401 must put it
    // at 1. Without this check, a drag that never reached the elements would be timed as a very
    // fast one.
    if (p.surface.txt()(1).Left() != 1)
        state.SkipWithError("the drag did not reach the elements");
    float step = 0;
    for (auto _ : state) {
        step = step > 50 ? 0 : step + 1;
        MoveEvent(p.surface, QPointF(400 + step, 500 + step));
        p.Paint();
    }
}
BENCHMARK(BM_DragStepCanvas)->Arg(500)->Unit(benchmark::kMillisecond);

// The release's undo snapshot: the page text written and kept after each move.
void BM_DragReleaseSnapshot(benchmark::State& state) {
    Page p(static_cast<int>(state.range(0)));
    float step = 0;
    for (auto _ : state) {
        // The move is kept out of the timing, but it is needed: each save then meets a page that
        // differs from the one saved before.
        state.PauseTiming();
        step = step > 50 ? 0 : step + 1;
        p.mover.MoveTo(400 + step, 500 + step);
        state.ResumeTiming();
        p.page().PageSave(true);
    }
}
BENCHMARK(BM_DragReleaseSnapshot)->Arg(500)->Unit(benchmark::kMillisecond);

// The baseline for BM_RedrawCanvas: the same page and the same Paint, with no canvas built over
// it.
void BM_RedrawRaw(benchmark::State& state) {
    Page p(static_cast<int>(state.range(0)));
    for (auto _ : state)
        p.Paint();
}
BENCHMARK(BM_RedrawRaw)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RedrawCanvas(benchmark::State& state) {
    Page p(static_cast<int>(state.range(0)));
    Canvas c(p);
    // Dots and handles are set up before the loop, so only their share of each repaint is timed.
    c.canvas.PaintGridDots(10);
    // Handles of 100 selected elements, eight each.
    for (int i = 1; i <= 800; ++i) {
        designer::HandleLabel& h = *c.canvas.lbl().Load(i);
        // The multipliers scatter the handles over the page and the remainders keep their corners
        // inside it: handle 1 goes to (37, 53), handle 23 to (11, 129).
        h.Left = static_cast<float>((i * 37) % 840);
        h.Top = static_cast<float>((i * 53) % 1090);
        h.Visible = true;
    }
    for (auto _ : state)
        p.Paint();
}
BENCHMARK(BM_RedrawCanvas)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

// A drag step of a large group: one mouse move on a selected text box that moves 500 selected mixed
// elements (boxes, labels, shapes, straight lines, free lines), beside the raw cost of moving the same
// controls and figures by hand; and the release that follows a drag (handles placed again, an undo
// snapshot). The step should stay near the raw cost, on a shown surface and on a hidden one, where
// moving a widget costs little and the step's own work shows.
#include "designer/elements/ActivePage.h"
#include "designer/selection/SelectionContext.h"

#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Canvas : designer::SelectionSurface {
    designer::HandleLabels handles{"lbl", designer::NewHandleLabel};
    designer::frmDesign* surface = nullptr;
    designer::HandleLabels& lbl() override { return handles; }
    void AddFakeBox(designer::RichTextControl&) override {}
    void UnloadFakeBoxes() override {}
    void Refresh() override { surface->update(); }
};

struct Shell : designer::SelectionShell {
    float grab = 0.5f;
    std::string path;
    void SetMenuEnabled(designer::SelectionMenu, bool) override {}
    void SetNameFieldVisible(bool) override {}
    void SetFullPath(const std::string& text) override { path = text; }
    std::string FullPath() const override { return path; }
    bool PasteStraightDown() const override { return false; }
    bool PasteAutoIncrement() const override { return false; }
    float GrabRatioX() const override { return grab; }
    float GrabRatioY() const override { return grab; }
    void SetGrabRatioX(float v) override { grab = v; }
    void SetGrabRatioY(float v) override { grab = v; }
    bool IsPropertyWindowOpen() const override { return false; }
    void SetProperties() override {}
};

// A page of `count` selected elements on a surface, with the selection over it.
class Group {
public:
    explicit Group(int count, bool shown = true) {
        common::SetWorkingFolder(folder.path().toStdString() + "/");
        QDir().mkpath(folder.filePath("Undos/1"));
        const std::string empty = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
        doc.Pages().Add(1, static_cast<long>(empty.size()), common::CompressPage(empty));
        doc.SetCurrentPageNumberNoNav(1);
        canvas.surface = &surface;
        page().SetWidth(850);
        page().SetHeight(1100);
        designer::PageControls& pc = page().PageControls();
        designer::SelectedObjects& sel = context.Selection();
        for (int i = 0; i < count; ++i) {
            const float y = static_cast<float>(i % 50) * 20.0f, x = static_cast<float>(i / 50) * 80.0f;
            switch (i % 5) {
            case 0: {
                auto* t = pc.TextBoxes().Add(0, {.Left = x, .Top = y, .Width = 70, .Height = 18, .Text = "t"});
                sel.Add(pc.TextBoxes().Count(),
                        designer::CanvasControl::Of(common::page::Kind::TextBox, t->vbIndex()), t->vbIndex(),
                        0);
                break;
            }
            case 1: {
                auto* l = pc.LabelBoxes().Add(0, {.Left = x, .Top = y, .Width = 70, .Height = 18, .Text = "l"});
                sel.Add(pc.LabelBoxes().Count(),
                        designer::CanvasControl::Of(common::page::Kind::LabelBox, l->vbIndex()), l->vbIndex(),
                        0);
                break;
            }
            case 2: {
                auto* s = pc.ArtShapes().Add(0, {.Left = x, .Width = 30, .Top = y, .Height = 15});
                sel.Add(pc.ArtShapes().Count(),
                        designer::CanvasControl::Of(common::page::Kind::ArtShape, s->vbIndex()), s->vbIndex(),
                        0);
                break;
            }
            case 3: {
                auto* l = pc.StraightLines().Add(0, {.X1 = x, .X2 = x + 60, .Y1 = y, .Y2 = y + 5});
                sel.Add(pc.StraightLines().Count(),
                        designer::CanvasControl::Of(common::page::Kind::StraightLine, l->vbIndex()),
                        l->vbIndex(), 0);
                break;
            }
            default: {
                auto& fln = surface.fln();
                const int first = fln.UBound() + 1;
                for (int k = 0; k < 4; ++k) {
                    designer::LineControl* c = fln.Load(fln.UBound() + 1);
                    c->Values().X1 = x + 10.0f * k, c->Values().Y1 = y, c->Values().X2 = x + 10.0f * (k + 1),
                    c->Values().Y2 = y + 3;
                    c->Visible = true;
                }
                pc.FreeLines().Add(first, fln.UBound(), 0, 1);
                sel.Add(pc.FreeLines().Count(),
                        designer::CanvasControl::Of(common::page::Kind::FreeLine, first), first,
                        fln.UBound());
                break;
            }
            }
        }
        dragged = designer::CanvasControl::Of(common::page::Kind::TextBox, pc.TextBoxes().Item(1)->vbIndex());
        // A shown surface, as the designer's: moving a widget then costs what it costs on screen.
        if (shown)
            surface.show();
    }
    designer::ActivePage& page() { return static_cast<designer::ActivePage&>(doc.Page()); }

    // One step of the group's own drag, 3 pixels one way or the other.
    void Step(int direction) {
        const float x = (35 + 3.0f * direction) * 15, y = 9 * 15;
        context.Selection().MouseMoveEventForHeavyObjects(dragged, dragged.Index, 1, 0, x, y);
    }
    // The same move done by hand: every control and figure shifted once, one redraw.
    void RawStep(int direction) {
        const float d = 3.0f * direction;
        for (auto& [i, c] : surface.txt())
            if (i > 0)
                c->SetLeft(c->Left() + d);
        for (auto& [i, c] : surface.lab())
            if (i > 0)
                c->SetLeft(c->Left() + d);
        for (auto& [i, c] : surface.shp())
            if (i > 0)
                c->Values().Left += d;
        for (auto& [i, c] : surface.lin())
            if (i > 0)
                c->Values().X1 += d, c->Values().X2 += d;
        for (auto& [i, c] : surface.fln())
            if (i > 0)
                c->Values().X1 += d, c->Values().X2 += d;
        surface.update();
    }

    QTemporaryDir folder;
    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    Canvas canvas;
    Shell shell;
    designer::SelectionContext context{{.surface = &surface,
                                        .document = &doc,
                                        .page = [this]() -> designer::ActivePage* { return &page(); },
                                        .canvas = &canvas,
                                        .shell = &shell,
                                        .activeControl = {},
                                        .workingFolder = folder.path().toStdString() + "/"}};
    designer::ActiveDocument doc{window, [this](designer::ActiveDocument& d) {
                                     designer::PageSession session;
                                     session.undoFolder = folder.path().toStdString() + "/Undos/1/";
                                     session.releaseSelection = [this] { context.ReleaseSelection(); };
                                     return std::make_unique<designer::ActivePage>(d, window, surface, session);
                                 }};
    designer::CanvasControl dragged;
};

void BM_GroupDragStep(benchmark::State& state) {
    Group g(static_cast<int>(state.range(0)), state.range(1) != 0);
    int direction = 1;
    for (auto _ : state) {
        g.Step(direction);
        direction = -direction;
    }
}
BENCHMARK(BM_GroupDragStep)
    ->ArgNames({"elements", "shown"})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond);

void BM_RawMoveStep(benchmark::State& state) {
    Group g(static_cast<int>(state.range(0)), state.range(1) != 0);
    int direction = 1;
    for (auto _ : state) {
        g.RawStep(direction);
        direction = -direction;
    }
}
BENCHMARK(BM_RawMoveStep)
    ->ArgNames({"elements", "shown"})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond);

// The release after a drag: every handle placed again and shown, and the undo snapshot of the page.
void BM_DragRelease(benchmark::State& state) {
    Group g(static_cast<int>(state.range(0)));
    int direction = 1;
    for (auto _ : state) {
        state.PauseTiming();
        g.Step(direction);
        direction = -direction;
        state.ResumeTiming();
        g.context.Selection().SetShouldHide(false);
    }
}
BENCHMARK(BM_DragRelease)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

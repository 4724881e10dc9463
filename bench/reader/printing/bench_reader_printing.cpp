// Fifty filled pages of sixty elements printed into a PDF file through the renderer and the page loop,
// against drawing the same texts, lines and boxes straight into a PDF with a painter.
#include "reader/elements/frmDesign.h"
#include "reader/printing/Targets.h"
#include "reader/printing/modPrint.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <benchmark/benchmark.h>

namespace {

using namespace reader;
using namespace reader::printing;

// Prints one prepared surface fifty times over, once through the print loop with a stub host and
// once with direct painter calls, and reports seconds per page for both. The two benchmarks fill
// their surfaces with the same Page constructor, so they differ only in how the content reaches
// the PDF. Each iteration creates its own printer, which must be fully configured before painting
// starts.
constexpr int kPages = 50;

struct Page {
    frmDesign surface;
    Page() {
        surface.resize(768, 1024);
        // Loading starts at index 1; the direct painter skips index 0 to match. The last row
        // starts at 920 and its 40-high text box ends at 960, inside the height of 1024.
        for (int i = 1; i <= 20; ++i) {
            auto* l = surface.lab.Load(i);
            l->setGeometry(20, 20 + 45 * i, 300, 20);
            l->setText(QString("Label number %1 of the page").arg(i));
            l->SetBorderStyle(1);
            l->show();
            auto* t = surface.txt.Load(i);
            t->setGeometry(340, 20 + 45 * i, 200, 40);
            t->SetText(QString("Filled-in answer %1 that wraps onto a second line").arg(i));
            t->show();
        }
        for (int i = 1; i <= 10; ++i) {
            auto* c = surface.chk.Load(i);
            c->setGeometry(600, 20 + 90 * i, 16, 16);
            // Odd boxes get -1 and even ones 0, so five of the ten are ticked.
            c->SetValue(i % 2 ? -1 : 0);
            c->show();
            auto* line = surface.lin.Load(i);
            line->Values() = {.X1 = 20, .X2 = 740, .Y1 = float(40 + 90 * i), .Y2 = float(40 + 90 * i)};
        }
    }
};

// Navigation only records the number, so the loop can ask for fifty pages while the surface stays
// the same. The surface is held by reference and must outlive the host.
class OnePageHost : public PrintHost {
public:
    explicit OnePageHost(frmDesign& s) : s_(s) {}
    QWidget* MainWindow() override { return nullptr; }
    frmDesign& Surface() override { return s_; }
    std::string BackImage() override { return {}; }
    void EnableDocumentTools(bool) override {}
    int CurrentPageNumber() override { return page_; }
    int PageCount() override { return kPages; }
    void PageNavigate(int p) override { page_ = p; } // every page holds the same filled fields
    double Zoom() override { return 1.0; }
    void SetZoom(double) override {}

private:
    frmDesign& s_;
    int page_ = 1;
};

// The name is fixed, so each iteration writes to the same path again, and the two benchmarks use
// different names.
QString PdfPath(const char* name) { return QDir::tempPath() + "/" + name; }

void BM_PrintThroughRenderer(benchmark::State& state) {
    Page page;
    OnePageHost host(page.surface);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath("bench_renderer.pdf"));
        PainterTarget target(&printer);
        if (!modPrint::PrintPages(host, target, 1, kPages))
            state.SkipWithError("printing failed");
    }
    // Rate and invert together turn pages per second into seconds per page: 2 iterations in 4
    // seconds are 100 pages, a rate of 25, reported as 0.04.
    state.counters["s_per_page"] =
        benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PaintStraightIntoPdf(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath("bench_direct.pdf"));
        // At 1440 dots per inch, the factor 15 below maps 96 surface pixels to an inch: a label at
        // x = 20 is drawn at 300. The resolution has to be set before the painter begins.
        printer.setResolution(1440);
        printer.setFullPage(true);
        QPainter p(&printer);
        QFont font("Arial");
        font.setPointSizeF(8.25);
        p.setFont(font);
        for (int n = 0; n < kPages; ++n) {
            // The printer already starts on a first page, so a new one is asked for only from the
            // second round on.
            if (n)
                printer.newPage();
            for (auto& [i, l] : page.surface.lab) {
                if (i == 0)
                    continue;
                QRect r(l->x() * 15, l->y() * 15, l->width() * 15, l->height() * 15);
                p.drawRect(r);
                // Drawing at a point places the baseline there, so the text is lowered by 200
                // within the label's height of 300.
                p.drawText(r.topLeft() + QPoint(0, 200), l->text());
            }
            for (auto& [i, t] : page.surface.txt) {
                if (i == 0)
                    continue;
                QRect r(t->x() * 15, t->y() * 15, t->width() * 15, t->height() * 15);
                p.drawText(r, Qt::TextWordWrap, t->Text());
            }
            for (auto& [i, c] : page.surface.chk) {
                if (i == 0)
                    continue;
                QRect r(c->x() * 15, c->y() * 15, c->width() * 15, c->height() * 15);
                p.drawRect(r);
                // Any value but 0 counts as ticked, including -1; the comma keeps both diagonals
                // under this condition.
                if (c->Value())
                    p.drawLine(r.topLeft(), r.bottomRight()), p.drawLine(r.topRight(), r.bottomLeft());
            }
            for (auto& [i, line] : page.surface.lin)
                if (i > 0)
                    p.drawLine(QPointF(line->Values().X1 * 15, line->Values().Y1 * 15),
                               QPointF(line->Values().X2 * 15, line->Values().Y2 * 15));
        }
    }
    state.counters["s_per_page"] =
        benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The iteration count follows from the minimum time of two seconds, which is why the counters
// multiply by the iterations actually run.
BENCHMARK(BM_PrintThroughRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PaintStraightIntoPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

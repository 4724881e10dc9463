// The reader's main window opening the 50-page benchmark form and showing its first page of 300
// elements until painted, and switching between two such pages, each beside its raw cost in the same
// run: reading, decrypting and inflating the page, and building and painting 300 plain widgets at the
// same places.
#include "reader/shell/frmMain.h"
#include "reader/shell/modMain.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Floor.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using benchform::Shared;

// 150 edit boxes, 100 check boxes and 50 labels where the benchmark page has its elements, painted once.
void BuildAndPaintPlainPage() {
    QWidget page;
    page.resize(768, 1024);
    for (int i = 1; i <= 150; ++i) {
        auto* e = new QLineEdit("Value " + QString::number(i), &page);
        e->setGeometry(10 + (i % 5) * 150, 10 + (i / 5) * 30, 140, 21);
    }
    for (int i = 1; i <= 100; ++i)
        (new QCheckBox(&page))->setGeometry(700, i * 9, 16, 16);
    for (int i = 1; i <= 50; ++i)
        (new QLabel("Label " + QString::number(i), &page))->setGeometry(5, i * 18, 100, 16);
    page.grab();
}

// The raw cost of one page: its bytes read, decrypted and inflated, then the plain widgets.
double RawPageSeconds() {
    const benchfloor::Steps floor = benchfloor::OpenFloor(Shared().path, benchform::kFormKey);
    const double build = benchfloor::MedianSeconds([] { BuildAndPaintPlainPage(); });
    // The document's other 49 pages are inflated by the floor too; only one page's share is the page's.
    const double onePage = floor.read + floor.decode + floor.decrypt + floor.inflate / 50.0;
    return onePage + build;
}

struct Window {
    Window() {
        Shared();
        const std::string folder = common::WorkingFolder();
        reader::modMain::SetFolders(folder, folder);
        window = std::make_unique<reader::frmMain>();
        window->tmrPage->stop();
        window->show();
    }
    std::unique_ptr<reader::frmMain> window;
};

void BM_OpenAndPaintPage1(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.window->OpenFile(Shared().path);
        w.window->Surface().grab();
        if (!w.window->SurfaceLoaded())
            state.SkipWithError("the document did not open");
        state.PauseTiming();
        w.window->FileClosingProcedure();
        state.ResumeTiming();
    }
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        w.window->OpenFile(Shared().path);
        w.window->Surface().grab();
        opens.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        w.window->FileClosingProcedure();
    }
    std::sort(opens.begin(), opens.end());
    const double open = opens[opens.size() / 2];
    const double raw = RawPageSeconds();
    // The document model's own share: the same open on a bare surface, without the window around it.
    reader::DocumentShell shell;
    reader::frmDesign surface;
    surface.show();
    const double model = benchfloor::MedianSeconds([&] {
        reader::ActiveDocument doc(shell, surface);
        doc.DocumentSetUp(Shared().path);
        surface.grab();
    }, 5);
    state.counters["model_ms"] = model * 1e3;
    state.counters["median_ms"] = open * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["open_over_raw"] = open / raw;
}

void BM_SwitchPages(benchmark::State& state) {
    Window w;
    w.window->OpenFile(Shared().path);
    int page = 1;
    auto flip = [&] {
        page = page == 1 ? 2 : 1;
        w.window->PageNumberNavigation(page);
        w.window->Surface().grab();
    };
    for (auto _ : state)
        flip();
    const double flipSeconds = benchfloor::MedianSeconds(flip, 9);
    std::string text;
    const reader::StoredPage& stored = w.window->Document()->Pages().Item(2);
    const double inflate = benchfloor::MedianSeconds(
        [&] { text = common::DecompressPage(stored.CompressedText(), stored.DecompressedSize); });
    const double raw = inflate + benchfloor::MedianSeconds([] { BuildAndPaintPlainPage(); });
    const double model = benchfloor::MedianSeconds([&] {
        page = page == 1 ? 2 : 1;
        w.window->Document()->GoToPage(page);
        w.window->Surface().grab();
    }, 9);
    state.counters["model_ms"] = model * 1e3;
    state.counters["median_ms"] = flipSeconds * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["switch_over_raw"] = flipSeconds / raw;
}

BENCHMARK(BM_OpenAndPaintPage1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

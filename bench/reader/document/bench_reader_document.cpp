// Opening a 50-page form document of about 5 MB and showing page 1, beside the floor of reading,
// decrypting and inflating it; switching between two pages of 300 elements each.
#include "reader/document/ActiveDocument.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Floor.h"
#include "common/Container.h"
#include "common/Crypto.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/WorkingFolder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using benchform::Fixture;
using benchform::kFormKey;
using benchform::Shared;

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

long CurrentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Opening the document and showing page 1, beside the floor of the same bytes: reading the file, its
// base64, the cipher and inflating every page.
void BM_OpenAndShowPage1(benchmark::State& state) {
    Fixture& f = Shared();
    reader::DocumentShell shell;
    reader::frmDesign surface;
    double peakRatio = 0;
    std::vector<double> times;
    for (auto _ : state) {
        ResetPeak();
        const long before = CurrentKb();
        {
            const auto start = std::chrono::steady_clock::now();
            reader::ActiveDocument doc(shell, surface);
            if (!doc.DocumentSetUp(f.path))
                state.SkipWithError("the document did not open");
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            peakRatio = std::max(peakRatio, (PeakKb() - before) * 1024.0 / static_cast<double>(f.fileSize));
        }
    }
    const double floor = benchfloor::OpenFloor(f.path, kFormKey).Total();
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double open = times[times.size() / 2];
    // Showing page 1 builds its 300 controls, which no floor of the bytes holds; the document's own part
    // of the open (reading, decrypting, the header) is timed alone beside it.
    const double documentPart = benchfloor::MedianSeconds([&] {
        reader::ActiveDocument doc(shell, surface);
        if (!doc.GetWholeDocument(f.path))
            state.SkipWithError("the document did not open");
        doc.LoadDocHeaderData(f.path);
    });
    state.counters["median_ms"] = open * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["open_over_floor"] = open / floor;
    state.counters["read_decrypt_header_ms"] = documentPart * 1e3;
    state.counters["peak_over_file"] = peakRatio;
    state.counters["file_MB"] = static_cast<double>(f.fileSize) / 1e6;
}

void BM_SwitchPages(benchmark::State& state) {
    benchform::OpenedForm form;
    reader::ActiveDocument& doc = form.doc;
    if (!form.opened) {
        state.SkipWithError("the document did not open");
        return;
    }
    int page = 1;
    for (auto _ : state) {
        doc.Page().SetIsDirty(true); // every switch writes the shown page back as well
        page = page == 1 ? 2 : 1;
        doc.GoToPage(page);
    }
}

BENCHMARK(BM_OpenAndShowPage1)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

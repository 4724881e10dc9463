// Importing a 50-page form document of about 5 MB into a shown page of 300 elements, beside the floor
// of reading, decrypting and inflating the same document.
#include "reader/document/ActiveDocument.h"
#include "reader/return/modImport.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Floor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

void BM_ImportIntoPage(benchmark::State& state) {
    benchform::Fixture& f = benchform::Shared();
    benchform::OpenedForm form;
    if (!form.opened) {
        state.SkipWithError("the document did not open");
        return;
    }
    reader::modImport import(form.doc);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!import.ExtractFormData(f.path))
            state.SkipWithError("the document was not imported");
        import.FillPageFromImport();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double floor = benchfloor::OpenFloor(f.path, benchform::kFormKey).Total();
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double median = times[times.size() / 2];
    // The reading alone, the lists left to the next read.
    const double reading = benchfloor::MedianSeconds([&] { import.ExtractFormData(f.path); });
    import.Lists().Clear();
    state.counters["median_ms"] = median * 1e3;
    state.counters["reading_ms"] = reading * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["import_over_floor"] = median / floor;
    state.counters["file_MB"] = static_cast<double>(f.fileSize) / 1e6;
}

BENCHMARK(BM_ImportIntoPage)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

// Tag routines over a page text of about 5 MB: every read searches the raw text afresh, so each
// call must stay one linear pass.
#include "common/text/TagText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Built once, on the first call, and shared by the three benchmarks that search for Last, which
// stands behind all the text boxes.
const std::string& PageText() {
    static const std::string text = [] {
        std::string t = "<PAGE_HEADER><Width>800</Width></PAGE_HEADER><CONTROLS>";
        for (int i = 1; t.size() < 5'000'000; ++i) {
            const std::string n = std::to_string(i);
            t += "<TextBox_" + n + "><Top>" + n + "</Top><Left>10</Left><Value>" + std::string(40, 'x') +
                 "</Value></TextBox_" + n + ">\r\n";
        }
        t += "<Last>end</Last></CONTROLS>";
        return t;
    }();
    return text;
}

void BM_GetValueAtTheEnd(benchmark::State& state) {
    const std::string& text = PageText();
    for (auto _ : state)
        benchmark::DoNotOptimize(common::GetValue("Last", text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GetValueAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_GetDeepValueAtTheEnd(benchmark::State& state) {
    const std::string& text = PageText();
    // The path names the outer tag first: Last is looked up inside CONTROLS.
    for (auto _ : state)
        benchmark::DoNotOptimize(common::GetDeepValue("CONTROLS|Last", text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GetDeepValueAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_SetValueAtTheEnd(benchmark::State& state) {
    // A copy, because SetValue changes its argument and the shared text must keep its old value.
    // Only the first pass lengthens it, from "end" to "changed", by four characters; later passes
    // write the same value again.
    std::string text = PageText();
    for (auto _ : state)
        common::SetValue(text, "Last", "changed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SetValueAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_GetPageCount(benchmark::State& state) {
    // Filled before the timed loop with about 4,765 pages of some 1,050 characters. Each holds a
    // PAGE_HEADER tag, which starts like a page tag but has no number.
    std::string doc;
    for (int p = 1; doc.size() < 5'000'000; ++p)
        doc += "<PAGE_" + std::to_string(p) + "><PAGE_HEADER></PAGE_HEADER>" + std::string(1000, 'y') +
               "</PAGE_" + std::to_string(p) + ">";
    for (auto _ : state)
        benchmark::DoNotOptimize(common::GetPageCount(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_GetPageCount)->Unit(benchmark::kMillisecond);

} // namespace

// 128 returns of about 81 KB, each one page holding one text value of 60 million letters (the page's
// stated size just under the most a document may state), written into the inbox and processed by one
// whole run into SQLite. Each inflates to a thousand times its file, so what the run holds of the
// documents read ahead and not yet stored, not their count, decides its memory. The figure is the peak
// resident memory of the process during the run (the kernel's high-water mark, set back to the resident
// memory just before the run), and whether it stayed under a fixed bound of 1 GiB. The run writes some
// 7 GB of rows; its working folder is a temporary one, removed after.
#include "processor/Processor.h"

#include "common/page/DocumentCaps.h"

#include "bench/support/Resident.h"
#include "bench/support/Returns.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLetters = 60'000'000;
constexpr long kBoundKb = 1L << 20; // 1 GiB

void BM_ProcessHugeValues(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    benchreturns::SetSuiteKeys();
    for (auto _ : state) {
        QTemporaryDir temp;
        const std::string folder = temp.path().toStdString() + "/";
        benchreturns::MakeRunFolder(folder);
        std::size_t stated = 0, fileBytes = 0;
        {
            // The same page in every return; their GUIDs tell them apart.
            const std::vector<benchreturns::Page> page{benchreturns::Compressed(benchreturns::PageText(
                benchreturns::TextBox("Note", "Main", "0", std::string(kLetters, 'a'), 1)))};
            stated = page[0].size;
            for (int d = 0; d < documents; ++d) {
                const std::string bytes = benchreturns::SealedReturn(d, page);
                fileBytes = bytes.size();
                benchreturns::Write(benchreturns::Inbox(folder) + benchreturns::ReturnName(d), bytes);
            }
        }
        if (stated > common::page::kMaxDocumentTextSize) {
            state.SkipWithError("the page states more than a document may");
            break;
        }
        benchreturns::SyncDisk(folder);
        processor::Processor p(folder);

        const long before = benchsupport::ResidentKb();
        const bool fromHere = benchsupport::ResetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        benchreturns::RunOverInbox(p, folder);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long peak = benchsupport::PeakResidentKb();

        state.SetIterationTime(seconds);
        state.counters["peak_rss_mib"] = static_cast<double>(peak) / 1024;
        state.counters["rss_before_mib"] = static_cast<double>(before) / 1024;
        state.counters["peak_over_before_mib"] = static_cast<double>(peak - before) / 1024;
        // 1 when the whole process, what it held before the run included, stayed under the bound.
        state.counters["under_1gib"] = peak < kBoundKb ? 1 : 0;
        // 0 where the peak could not be set back and counts from the start of the process.
        state.counters["peak_of_run_alone"] = fromHere ? 1 : 0;
        state.counters["processed"] = benchreturns::Processed(folder);
        state.counters["file_kb"] = static_cast<double>(fileBytes) / 1000;
        state.counters["stated_mib"] = static_cast<double>(stated) / (1 << 20);
        const qint64 database = QFileInfo(QString::fromStdString(folder + "ReturnedData.db")).size();
        state.counters["database_mib"] = static_cast<double>(database) / (1 << 20);
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
}
BENCHMARK(BM_ProcessHugeValues)->Arg(128)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

// Returned documents of 5 pages and 100 fields each, named as the reader names them, 1,000, 10,000 and
// 50,000 of them, processed from the inbox into SQLite, beside the floor of storing the same rows with one
// prepared statement per table in the run's grouping (one flushed commit per group of documents, each
// document inside a savepoint of its own), with no reading. The documents go through a whole run over the
// inbox folder. Each size is run several times in one go; every time, the floor is measured just before the
// run and just after it, each into a database of its own: the one before finds the process as the run found
// it, the one after finds what the run left (its freed memory, the file cache), and the run is compared with
// the mean of the two. The figures are the medians over the times, so that one time the shared disk stalled
// decides nothing. The run is also timed to the start of its last document, so that what follows it (the last
// commit, its flush and the filing of the documents not yet moved) shows apart. Before each measured step the
// file system is synchronised, so that no step waits for the writing of what the set-up or the step before it
// left behind. Memory is sampled after the first tenth, at half and at the end.
#include "processor/DatabaseWriter.h"
#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"
#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include "common/text/WorkingFolder.h"

#include "bench/support/Median.h"
#include "bench/support/Resident.h"
#include "bench/support/Returns.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Pages 1-3: 60 parent fields; pages 4-5: 40 child fields in rows 1 to 4.
std::string Document(int d) {
    std::vector<benchreturns::Page> pages;
    for (int p = 1; p <= 5; ++p) {
        std::string controls;
        for (int i = 1; i <= 20; ++i) {
            const int f = (p - 1) * 20 + i;
            controls += p <= 3 ? benchreturns::TextBox("F" + std::to_string(f), "Main", "0",
                                                       "value " + std::to_string(f) + " of " + std::to_string(d), i)
                               : benchreturns::TextBox("C" + std::to_string((f - 61) % 10), "Items",
                                                       std::to_string((f - 61) / 10 + 1), "child " + std::to_string(f),
                                                       i);
        }
        pages.push_back(benchreturns::Compressed(benchreturns::PageText(controls)));
    }
    return benchreturns::SealedReturn(d, pages);
}

// Samples the memory after the first tenth and half of the documents, and notes when the last document
// began to be stored; the writer shows its panel once per document, as it begins storing it.
struct RssSampler : processor::RunDisplay {
    explicit RssSampler(int documents) : documents(documents) {}
    const int documents;
    int stored = 0;
    long tenth = 0, half = 0;
    std::chrono::steady_clock::time_point lastStored;
    void Reporter(int mode) override {
        if (mode != 1)
            return;
        lastStored = std::chrono::steady_clock::now();
        if (++stored == documents / 10)
            tenth = benchsupport::ResidentKb();
        if (stored == documents / 2)
            half = benchsupport::ResidentKb();
    }
    void SetCaption(const std::string&) override {}
    void SetBar(int) override {}
    void ShowTableRow(const std::string&, int) override {}
};

// Runs work(d) for every document number on a few threads; the processor time the threads spent, in
// seconds.
template <typename Work> double OnThreads(int documents, Work work) {
    constexpr int threads = 4;
    std::vector<double> cpu(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int d = t; d < documents; d += threads)
                work(d);
            timespec used{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
            cpu[t] = used.tv_sec + used.tv_nsec * 1e-9;
        });
    for (std::thread& w : workers)
        w.join();
    double total = 0;
    for (const double c : cpu)
        total += c;
    return total;
}

// What the floor binds of one document: its field values in field order, then its file name, returner,
// form and content hash, packed in one text.
struct FloorDocument {
    static constexpr int File = 100, Returner = 101, Form = 102, Hash = 103;
    std::string text;
    std::vector<std::uint32_t> ends;
    void Add(const std::string& value) {
        text += value;
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
    std::string_view operator[](int at) const {
        const std::uint32_t from = at == 0 ? 0 : ends[static_cast<std::size_t>(at) - 1];
        return std::string_view(text).substr(from, ends[static_cast<std::size_t>(at)] - from);
    }
};

// The same rows as the run stores (each document's mark among the stored documents, its parent row and
// its four child rows) with one prepared statement per table, bound and stepped on SQLite itself,
// committed in groups as the run commits them and each commit flushed to the disk. With `savepoints`,
// each document's rows go in inside a savepoint of their own, as the run stores them, begun and
// released by statements prepared once. Like the run, the floor starts from no database: making it,
// its tables and its statements is timed apart from the rows; and like the run, it waits for the disk
// from its first commit on, the one that makes the tables included.
struct FloorTimes {
    double setup = 0, rows = 0;
    double Total() const { return setup + rows; }
};

FloorTimes FloorSeconds(const std::string& file, const std::vector<FloorDocument>& docs, int groupDocuments,
                        bool savepoints) {
    const auto opened = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto exec = [&](const std::string& sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    };
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    std::vector<std::string> mainCols, itemCols;
    for (int f = 1; f <= 60; ++f)
        mainCols.push_back("\"F" + std::to_string(f) + "\"");
    for (int c = 0; c < 10; ++c)
        itemCols.push_back("\"C" + std::to_string(c) + "\"");
    for (const char* sys : processor::SystemColumns) {
        mainCols.push_back("\"" + std::string(sys) + "\"");
        itemCols.push_back(mainCols.back());
    }
    // "a, b, c" of the columns, each followed by `after`; or as many "?".
    const auto join = [](const std::vector<std::string>& cols, const std::string& after, bool marks) {
        std::string list;
        for (const std::string& c : cols)
            list += (list.empty() ? "" : ", ") + (marks ? std::string("?") : c + after);
        return list;
    };
    // The tables are made in one transaction, as the run makes them in one.
    exec("BEGIN IMMEDIATE");
    exec("CREATE TABLE \"sw_StoredDocuments\" (\"sw_Hash\" TEXT PRIMARY KEY, \"sw_Name_of_Returned_Form\" "
         "TEXT, \"sw_Date_of_Return\" TEXT) WITHOUT ROWID");
    exec("CREATE TABLE m (id INTEGER PRIMARY KEY AUTOINCREMENT, " + join(mainCols, " TEXT", false) + ")");
    exec("CREATE TABLE i (id INTEGER PRIMARY KEY AUTOINCREMENT, " + join(itemCols, " TEXT", false) + ")");
    exec("COMMIT");
    sqlite3_stmt *mark = nullptr, *insertMain = nullptr, *insertItem = nullptr, *savepoint = nullptr,
                 *release = nullptr;
    const auto prepare = [&](const std::string& sql, sqlite3_stmt** stmt) {
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), stmt, nullptr);
    };
    prepare("INSERT INTO \"sw_StoredDocuments\" VALUES (?, ?, ?) ON CONFLICT DO NOTHING", &mark);
    prepare("INSERT INTO m (" + join(mainCols, "", false) + ") VALUES (" + join(mainCols, "", true) + ")",
            &insertMain);
    prepare("INSERT INTO i (" + join(itemCols, "", false) + ") VALUES (" + join(itemCols, "", true) + ")",
            &insertItem);
    prepare("SAVEPOINT document", &savepoint);
    prepare("RELEASE document", &release);
    const std::string stamp = "20261216 07:00:00";
    const auto text = [](sqlite3_stmt* stmt, int at, std::string_view value) {
        sqlite3_bind_text(stmt, at, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    };
    const auto run = [](sqlite3_stmt* stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    };
    const auto system = [&](sqlite3_stmt* stmt, int from, const FloorDocument& d) {
        text(stmt, from, d[FloorDocument::File]);
        text(stmt, from + 1, d[FloorDocument::Returner]);
        text(stmt, from + 2, stamp);
        text(stmt, from + 3, d[FloorDocument::Form]);
    };
    const auto start = std::chrono::steady_clock::now();
    int inGroup = 0;
    for (const FloorDocument& d : docs) {
        if (inGroup++ == 0)
            exec("BEGIN IMMEDIATE");
        if (savepoints)
            run(savepoint);
        text(mark, 1, d[FloorDocument::Hash]);
        text(mark, 2, d[FloorDocument::File]);
        text(mark, 3, stamp);
        run(mark);
        for (int f = 0; f < 60; ++f)
            text(insertMain, f + 1, d[f]);
        system(insertMain, 61, d);
        run(insertMain);
        for (int row = 0; row < 4; ++row) {
            for (int c = 0; c < 10; ++c)
                text(insertItem, c + 1, d[60 + row * 10 + c]);
            system(insertItem, 11, d);
            run(insertItem);
        }
        if (savepoints)
            run(release);
        if (inGroup == groupDocuments) {
            exec("COMMIT");
            inGroup = 0;
        }
    }
    if (inGroup > 0)
        exec("COMMIT");
    const auto done = std::chrono::steady_clock::now();
    for (sqlite3_stmt* stmt : {mark, insertMain, insertItem, savepoint, release})
        sqlite3_finalize(stmt);
    sqlite3_close(db);
    return {std::chrono::duration<double>(start - opened).count(),
            std::chrono::duration<double>(done - start).count()};
}

// What one time through a size measured.
struct Measured {
    FloorTimes plainBefore, floorBefore, floorAfter, plainAfter;
    double seconds = 0, mainCpu = 0, allCpu = 0;
    double untilLastStored = 0; // from the start of the run to the start of its last document's storing
    long tenth = 0, half = 0, end = 0;
    int processed = 0;
    double Floor() const { return (floorBefore.Total() + floorAfter.Total()) / 2; }
    double Plain() const { return (plainBefore.Total() + plainAfter.Total()) / 2; }
};

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_ProcessInbox(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const int times = documents <= 1000 ? 9 : 5;
    benchreturns::SetSuiteKeys();
    const auto name = benchreturns::ReturnName;
    for (auto _ : state) {
        QTemporaryDir temp;
        const std::string root = temp.path().toStdString() + "/";
        // The documents are written once; every time through, the inbox takes links to them, which the
        // run moves away, so that the set-up neither writes nor frees their bytes again.
        const std::string sources = root + "Documents/";
        QDir().mkpath(QString::fromStdString(sources));
        OnThreads(documents, [&](int d) { benchreturns::Write(sources + name(d), Document(d)); });
        // The parsed documents, for the raw insertion of the same rows.
        std::vector<FloorDocument> parsed(static_cast<std::size_t>(documents));
        {
            common::SetWorkingFolder(root);
            processor::PasswordList none(root);
            const double parseCpu = OnThreads(documents, [&](int d) {
                processor::ReturnedDocument doc;
                doc.file = name(d);
                processor::GetWholeDocument(doc, sources + name(d), none);
                processor::LoadDocHeaderData(doc, none);
                processor::SplitPages(doc);
                FloorDocument& floor = parsed[static_cast<std::size_t>(d)];
                for (const processor::Field& f : doc.fields)
                    floor.Add(f.value);
                for (const std::string* value : {&doc.file, &doc.returnerId, &doc.formId, &doc.contentHash})
                    floor.Add(*value);
            });
            state.counters["read_parse_ms_per_doc"] = parseCpu * 1000 / documents;
        }
        std::vector<Measured> runs;
        for (int time = 0; time < times; ++time) {
            const std::string folder = root + "run" + std::to_string(time) + "/";
            benchreturns::MakeRunFolder(folder);
            for (int d = 0; d < documents; ++d)
                ::link((sources + name(d)).c_str(), (benchreturns::Inbox(folder) + name(d)).c_str());
            processor::Processor p(folder);
            Measured m;
            benchreturns::SyncDisk(folder);
            m.plainBefore = FloorSeconds(folder + "plain-before.db", parsed, p.groupDocuments, false);
            benchreturns::SyncDisk(folder);
            m.floorBefore = FloorSeconds(folder + "floor-before.db", parsed, p.groupDocuments, true);
            benchreturns::SyncDisk(folder);

            RssSampler sampler(documents);
            p.display = &sampler;
            const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), all0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const auto start = std::chrono::steady_clock::now();
            benchreturns::RunOverInbox(p, folder);
            m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m.untilLastStored = std::chrono::duration<double>(sampler.lastStored - start).count();
            m.end = benchsupport::ResidentKb();
            m.mainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
            m.allCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - all0;
            m.tenth = sampler.tenth;
            m.half = sampler.half;
            m.processed = benchreturns::Processed(folder);

            benchreturns::SyncDisk(folder);
            m.floorAfter = FloorSeconds(folder + "floor-after.db", parsed, p.groupDocuments, true);
            benchreturns::SyncDisk(folder);
            m.plainAfter = FloorSeconds(folder + "plain-after.db", parsed, p.groupDocuments, false);
            runs.push_back(m);
            QDir(QString::fromStdString(folder)).removeRecursively();
        }
        // The median over the times of each figure; a ratio is taken within each time first, the run
        // over the floors measured beside it.
        const auto median = [&](auto figure) {
            std::vector<double> values;
            for (const Measured& m : runs)
                values.push_back(static_cast<double>(figure(m)));
            return benchsupport::Median(std::move(values));
        };
        state.counters["over_floor"] = median([](const Measured& m) { return m.seconds / m.Floor(); });
        // The same without the documents' savepoints: what they cost the run and the floor alike.
        state.counters["over_floor_without_savepoints"] =
            median([](const Measured& m) { return m.seconds / m.Plain(); });
        // The rows alone, without making the database: the floor as it was first measured.
        state.counters["over_floor_rows_only"] = median(
            [](const Measured& m) { return m.seconds / ((m.floorBefore.rows + m.floorAfter.rows) / 2); });
        // The run up to its last document, and what comes after it: that document's rows, the last
        // commit and its flush, and the filing of the documents not yet moved.
        state.counters["until_last_document_over_floor"] =
            median([](const Measured& m) { return m.untilLastStored / m.Floor(); });
        state.counters["after_last_document_ms"] =
            median([](const Measured& m) { return (m.seconds - m.untilLastStored) * 1000; });
        state.counters["over_floor_lowest"] = [&] {
            double lowest = 1e9;
            for (const Measured& m : runs)
                lowest = std::min(lowest, m.seconds / m.Floor());
            return lowest;
        }();
        state.counters["over_floor_highest"] = [&] {
            double highest = 0;
            for (const Measured& m : runs)
                highest = std::max(highest, m.seconds / m.Floor());
            return highest;
        }();
        state.counters["times"] = times;
        state.SetIterationTime(median([](const Measured& m) { return m.seconds; }));
        state.counters["floor_ms"] = median([](const Measured& m) { return m.Floor() * 1000; });
        state.counters["floor_setup_ms"] = median(
            [](const Measured& m) { return (m.floorBefore.setup + m.floorAfter.setup) / 2 * 1000; });
        state.counters["docs_per_s"] = median([&](const Measured& m) { return documents / m.seconds; });
        state.counters["floor_before_ms"] = median([](const Measured& m) { return m.floorBefore.Total() * 1000; });
        state.counters["floor_after_ms"] = median([](const Measured& m) { return m.floorAfter.Total() * 1000; });
        state.counters["floor_docs_per_s"] = median([&](const Measured& m) { return documents / m.Floor(); });
        state.counters["run_thread_busy"] = median([](const Measured& m) { return m.mainCpu / m.seconds; });
        // The processor time of every thread of the run (reading, storing, filing): what a loaded
        // machine must find for it, less sensitive to the load than the rate.
        state.counters["run_cpu_ms"] = median([](const Measured& m) { return m.allCpu * 1000; });
        state.counters["rss_growth_kb_tenth_to_half"] = median([](const Measured& m) { return m.half - m.tenth; });
        state.counters["rss_growth_kb_half_to_end"] = median([](const Measured& m) { return m.end - m.half; });
        // The fewest documents any time filed as processed.
        state.counters["processed"] = [&] {
            int fewest = documents;
            for (const Measured& m : runs)
                fewest = std::min(fewest, m.processed);
            return fewest;
        }();
    }
}
// Each size is one go through its times; the medians inside it are the figures to read, the time shown
// the median run.
BENCHMARK(BM_ProcessInbox)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

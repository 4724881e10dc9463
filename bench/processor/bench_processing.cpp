// Returned documents of 5 pages and 100 fields each, processed from the inbox into SQLite, beside the
// floor of storing the same rows with one prepared statement per table in the run's grouping (one
// flushed commit per group of documents, each document inside a savepoint of its own), with no reading. The
// documents go through a whole run over the inbox folder. The floor is measured just before the run and just
// after it, each time into a database of its own: the one before finds the process as the run found it, the
// one after finds what the run left (its freed memory, the file cache), and the run is compared with the mean
// of the two. Memory is sampled after the first tenth, at half and at the end.
#include "processor/DatabaseWriter.h"
#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"
#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/PageCompression.h"
#include "common/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int Documents = 1000;

std::string Block(const std::string& field, const std::string& table, const std::string& row,
                  const std::string& value, int i) {
    const std::string n = std::to_string(i);
    return "<TextBox_" + n + "><FieldName>" + field + "</FieldName><TableName>" + table +
           "</TableName><FieldType>L</FieldType>"
           "<MaxNumOfChars>50</MaxNumOfChars><DecimalPlaces>0</DecimalPlaces><RowNumber>" +
           row + "</RowNumber><Text>" + value +
           "</Text><Left>100</Left><Top>200</Top><Width>1500</Width><Height>300</Height></TextBox_" + n + ">";
}

// Pages 1-3: 60 parent fields; pages 4-5: 40 child fields in rows 1 to 4.
std::string Document(int d) {
    std::string sizes, pages;
    for (int p = 1; p <= 5; ++p) {
        std::string controls;
        for (int i = 1; i <= 20; ++i) {
            const int f = (p - 1) * 20 + i;
            controls += p <= 3 ? Block("F" + std::to_string(f), "Main", "0",
                                       "value " + std::to_string(f) + " of " + std::to_string(d), i)
                               : Block("C" + std::to_string((f - 61) % 10), "Items",
                                       std::to_string((f - 61) / 10 + 1), "child " + std::to_string(f), i);
        }
        const std::string text =
            "<PAGE_HEADER><Width>800</Width></PAGE_HEADER><CONTROLS>" + controls + "</CONTROLS>";
        sizes += "|" + std::to_string(text.size());
        pages += "<PAGE_" + std::to_string(p) + ">" + common::CompressPage(text) + "</PAGE_" +
                 std::to_string(p) + ">";
    }
    const std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><ID_CODE>00-11</ID_CODE><GUID>G" +
                             std::to_string(d) + "</GUID><PROTECTION_LEVEL>1</PROTECTION_LEVEL><PAGE_KEY>" +
                             common::EncryptString(sizes, common::Keys().PageSizeKey) +
                             "</PAGE_KEY><DATABASE_NAME></DATABASE_NAME><WORKFLOW_NAME>Survey</WORKFLOW_NAME>"
                             "</DOCUMENT_HEADER>" +
                             pages + "<DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
    return common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                                 common::EncryptString(body, common::Keys().FormDocumentKey));
}

long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Samples the memory after the first tenth and half of the documents; the writer shows its panel once
// per document it stores.
struct RssSampler : processor::RunDisplay {
    int stored = 0;
    long tenth = 0, half = 0;
    void Reporter(int mode) override {
        if (mode != 1)
            return;
        if (++stored == Documents / 10)
            tenth = RssKb();
        if (stored == Documents / 2)
            half = RssKb();
    }
    void SetCaption(const std::string&) override {}
    void SetBar(int) override {}
    void ShowTableRow(const std::string&, int) override {}
};

void Write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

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

FloorTimes FloorSeconds(const std::string& file, const std::vector<processor::ReturnedDocument>& docs,
                        int groupDocuments, bool savepoints) {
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
    const auto text = [](sqlite3_stmt* stmt, int at, const std::string& value) {
        sqlite3_bind_text(stmt, at, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    };
    const auto run = [](sqlite3_stmt* stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    };
    const auto system = [&](sqlite3_stmt* stmt, int from, const processor::ReturnedDocument& d) {
        text(stmt, from, d.file);
        text(stmt, from + 1, d.returnerId);
        text(stmt, from + 2, stamp);
        text(stmt, from + 3, d.formId);
    };
    const auto start = std::chrono::steady_clock::now();
    int inGroup = 0;
    for (const auto& d : docs) {
        if (inGroup++ == 0)
            exec("BEGIN IMMEDIATE");
        if (savepoints)
            run(savepoint);
        text(mark, 1, d.contentHash);
        text(mark, 2, d.file);
        text(mark, 3, stamp);
        run(mark);
        for (int f = 0; f < 60; ++f)
            text(insertMain, f + 1, d.fields[f].value);
        system(insertMain, 61, d);
        run(insertMain);
        for (int row = 0; row < 4; ++row) {
            for (int c = 0; c < 10; ++c)
                text(insertItem, c + 1, d.fields[60 + row * 10 + c].value);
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

void BM_ProcessInbox(benchmark::State& state) {
    common::SetKeys(
        {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
    std::vector<std::string> bytes;
    for (int d = 0; d < Documents; ++d)
        bytes.push_back(Document(d));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir temp;
        const std::string folder = temp.path().toStdString() + "/";
        for (const char* sub : {"LocalInbox", "ProcessedFiles", "RejectedFiles"})
            QDir().mkpath(QString::fromStdString(folder + sub));
        common::SetWorkingFolder(folder);
        for (int d = 0; d < Documents; ++d)
            Write(folder + "LocalInbox/d" + std::to_string(d) + ".kwf", bytes[d]);
        processor::Processor p(folder);
        processor::PasswordList none(folder);
        // The parsed documents, for the raw insertion of the same rows.
        std::vector<processor::ReturnedDocument> parsed;
        const auto parseStart = std::chrono::steady_clock::now();
        for (int d = 0; d < Documents; ++d) {
            processor::ReturnedDocument doc;
            doc.file = "d" + std::to_string(d) + ".kwf";
            processor::GetWholeDocument(doc, folder + "LocalInbox/d" + std::to_string(d) + ".kwf", none);
            processor::LoadDocHeaderData(doc, none);
            processor::SplitPages(doc);
            doc.text.clear();
            parsed.push_back(std::move(doc));
        }
        const double parseSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - parseStart).count();

        const FloorTimes plainBefore =
            FloorSeconds(folder + "plain-before.db", parsed, p.groupDocuments, false);
        const FloorTimes floorBefore =
            FloorSeconds(folder + "floor-before.db", parsed, p.groupDocuments, true);
        state.ResumeTiming();

        RssSampler sampler;
        p.display = &sampler;
        timespec cpu0{}, cpu1{}, all0{}, all1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &all0);
        const auto start = std::chrono::steady_clock::now();
        p.ProcessReturnedVeruz({folder + "LocalInbox", folder + "LocalInbox", "A Folder", "0", {}});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long rssEnd = RssKb();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &all1);
        const double mainCpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) * 1e-9;
        const double allCpu = (all1.tv_sec - all0.tv_sec) + (all1.tv_nsec - all0.tv_nsec) * 1e-9;

        state.PauseTiming();
        const FloorTimes floorAfter = FloorSeconds(folder + "floor-after.db", parsed, p.groupDocuments, true);
        const FloorTimes plainAfter =
            FloorSeconds(folder + "plain-after.db", parsed, p.groupDocuments, false);
        const double floor = (floorBefore.Total() + floorAfter.Total()) / 2;
        // The same without the documents' savepoints: what they cost the run and the floor alike.
        state.counters["over_floor_without_savepoints"] =
            seconds / ((plainBefore.Total() + plainAfter.Total()) / 2);
        // The rows alone, without making the database: the floor as it was first measured.
        state.counters["over_floor_rows_only"] = seconds / ((floorBefore.rows + floorAfter.rows) / 2);
        state.counters["floor_setup_ms"] = (floorBefore.setup + floorAfter.setup) / 2 * 1000;
        state.counters["docs_per_s"] = Documents / seconds;
        state.counters["floor_before_ms"] = floorBefore.Total() * 1000;
        state.counters["floor_after_ms"] = floorAfter.Total() * 1000;
        state.counters["floor_docs_per_s"] = Documents / floor;
        state.counters["over_floor"] = seconds / floor;
        state.counters["run_thread_busy"] = mainCpu / seconds;
        // The processor time of every thread of the run (reading, storing, filing): what a loaded
        // machine must find for it, less sensitive to the load than the rate.
        state.counters["run_cpu_ms"] = allCpu * 1000;
        state.counters["read_parse_ms_per_doc"] = parseSeconds * 1000 / Documents;
        state.counters["rss_growth_kb_tenth_to_half"] = static_cast<double>(sampler.half - sampler.tenth);
        state.counters["rss_growth_kb_half_to_end"] = static_cast<double>(rssEnd - sampler.half);
        state.counters["processed"] = static_cast<double>(
            QDir(QString::fromStdString(folder + "ProcessedFiles")).entryList(QDir::Files).size());
        state.ResumeTiming();
    }
}
// The disk makes single runs vary; the median of three is the figure to read.
BENCHMARK(BM_ProcessInbox)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

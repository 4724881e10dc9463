// Returned documents of 5 pages and 100 fields each, processed from the inbox into SQLite, beside the
// floor of storing the same rows with one prepared statement per table in the run's grouping (one
// commit per group of documents), with no reading. The documents go through a whole run over the inbox
// folder. Memory is sampled after the first tenth, at half and at the end.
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
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fstream>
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

// The same rows with one prepared statement per table, committed in groups as the run commits them.
double FloorSeconds(const std::string& folder, const std::vector<processor::ReturnedDocument>& docs,
                    int groupDocuments) {
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "floor");
        db.setDatabaseName(QString::fromStdString(folder + "floor.db"));
        db.open();
        QSqlQuery q(db);
        q.exec("PRAGMA journal_mode=WAL");
        q.exec("PRAGMA synchronous=FULL");
        QStringList mainCols, itemCols;
        for (int f = 1; f <= 60; ++f)
            mainCols << "\"F" + QString::number(f) + "\"";
        for (int c = 0; c < 10; ++c)
            itemCols << "\"C" + QString::number(c) + "\"";
        const QStringList sys{"\"sw_Name_of_Returned_Form\"", "\"sw_ID_of_Returner\"",
                              "\"sw_Date_of_Return\"", "\"sw_Form_ID\""};
        q.exec("CREATE TABLE m (id INTEGER PRIMARY KEY AUTOINCREMENT, " + (mainCols + sys).join(" TEXT, ") +
               " TEXT)");
        q.exec("CREATE TABLE i (id INTEGER PRIMARY KEY AUTOINCREMENT, " + (itemCols + sys).join(" TEXT, ") +
               " TEXT)");
        QSqlQuery insertMain(db), insertItem(db);
        insertMain.prepare("INSERT INTO m (" + (mainCols + sys).join(",") + ") VALUES (" +
                           QStringList(64, "?").join(",") + ")");
        insertItem.prepare("INSERT INTO i (" + (itemCols + sys).join(",") + ") VALUES (" +
                           QStringList(14, "?").join(",") + ")");
        const auto start = std::chrono::steady_clock::now();
        int inGroup = 0;
        for (const auto& d : docs) {
            if (inGroup++ == 0)
                db.transaction();
            for (int f = 0; f < 60; ++f)
                insertMain.bindValue(f, QString::fromStdString(d.fields[f].value));
            for (int s = 0; s < 4; ++s)
                insertMain.bindValue(60 + s, QString::fromStdString(d.formId));
            insertMain.exec();
            for (int row = 0; row < 4; ++row) {
                for (int c = 0; c < 10; ++c)
                    insertItem.bindValue(c, QString::fromStdString(d.fields[60 + row * 10 + c].value));
                for (int s = 0; s < 4; ++s)
                    insertItem.bindValue(10 + s, QString::fromStdString(d.formId));
                insertItem.exec();
            }
            if (inGroup == groupDocuments) {
                db.commit();
                inGroup = 0;
            }
        }
        if (inGroup > 0)
            db.commit();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    QSqlDatabase::removeDatabase("floor");
    return seconds;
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
            processor::GetWholeDocument(doc, folder + "LocalInbox/d" + std::to_string(d) + ".kwf", none);
            processor::LoadDocHeaderData(doc, none);
            processor::SplitPages(doc);
            doc.text.clear();
            parsed.push_back(std::move(doc));
        }
        const double parseSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - parseStart).count();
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
        const double floor = FloorSeconds(folder, parsed, p.groupDocuments);
        state.counters["docs_per_s"] = Documents / seconds;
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

// The program killed in the middle of a run and started again, and runs against a database that cannot
// take rows (locked by another connection, on a full disk, read-only): every document ends in the
// inbox, in processed with all its rows, or in rejected; none is lost, no good one is rejected, no row
// is doubled, and the next run stores what was left.
#include "FormDocuments.h"

#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Ini.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/BesideTheRun.h"
#include "tests/support/HoldRun.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <random>
#include <set>

namespace {

std::string Doc(int n) {
    using testdocs::TextBox;
    testdocs::DocumentPlan s;
    s.guid = "G" + std::to_string(n);
    s.pages = {testdocs::PageText(TextBox(1, "Answer", "Main", std::to_string(n)) +
                                  TextBox(2, "Item", "Items", "first", "L", "1") +
                                  TextBox(3, "Item", "Items", "second", "L", "2"))};
    return testdocs::Document(s);
}

QProcess* Start(const testsupport::TempFolder& home, const std::string& trigger) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p->setProcessEnvironment(env);
    p->start(SORTWRIGHT_PATH, {QString::fromStdString(trigger)});
    return p;
}

std::vector<std::string> Query(const std::string& db, const std::string& sql) {
    std::vector<std::string> rows;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "fault");
        d.setDatabaseName(QString::fromStdString(db));
        d.open();
        QSqlQuery q(d);
        q.exec(QString::fromStdString(sql));
        while (q.next())
            rows.push_back(q.value(0).toString().toStdString() + "|" + q.value(1).toString().toStdString());
    }
    QSqlDatabase::removeDatabase("fault");
    return rows;
}

} // namespace

TEST(Fault, KilledInTheMiddleOfARunLosesAndDoublesNothing) {
    testdocs::UseSuiteKeys();
    const int total = 1000;
    // A busy machine can let a run file its whole inbox between two looks of the test; such a kill shows
    // nothing, and the test starts afresh.
    std::unique_ptr<testsupport::TempFolder> home, source;
    std::string wf;
    for (int attempt = 0; attempt < 3; ++attempt) {
        home = std::make_unique<testsupport::TempFolder>();
        source = std::make_unique<testsupport::TempFolder>();
        wf = home->str() + "/Documents/VelmoraVeruz/Processor/";
        QDir().mkpath(QString::fromStdString(wf + "LocalInbox"));
        for (int n = 1; n < total; ++n)
            testdocs::Write(wf + "LocalInbox/d" + std::to_string(n) + ".kwf", Doc(n));
        testdocs::Write(source->str() + "/d1000.kwf", Doc(total));
        testdocs::Write(source->str() + "/trigger.kwf", Doc(total + 1));
        QDir().mkpath(QString::fromStdString(wf + "ProcessedFiles")); // watched from the start

        std::unique_ptr<QProcess> first(Start(*home, source->str() + "/d1000.kwf"));
        ASSERT_TRUE(first->waitForStarted(testsupport::kGuardMs));
        EXPECT_TRUE(testsupport::HoldOnceFiled(*first, wf + "ProcessedFiles", 30));
        first->kill();
        first->waitForFinished(testsupport::kGuardMs);
        ASSERT_GE(testdocs::Files(wf + "ProcessedFiles").size(), 30u) << "the run did not get going";
        if (!testdocs::Files(wf + "LocalInbox").empty())
            break;
    }
    ASSERT_FALSE(testdocs::Files(wf + "LocalInbox").empty())
        << "killed too late to show anything, three times";

    std::unique_ptr<QProcess> second(Start(*home, source->str() + "/trigger.kwf"));
    ASSERT_TRUE(second->waitForFinished(2 * testsupport::kGuardMs));
    ASSERT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();

    const auto processed = testdocs::Files(wf + "ProcessedFiles");
    EXPECT_TRUE(testdocs::Files(wf + "LocalInbox").empty());
    EXPECT_TRUE(testdocs::Files(wf + "RejectedFiles").empty());
    std::set<std::string> names(processed.begin(), processed.end());
    for (int n = 1; n <= total; ++n)
        EXPECT_TRUE(names.count("d" + std::to_string(n) + ".kwf")) << "lost d" << n;

    const std::string db = wf + "ReturnedData.db";
    EXPECT_EQ(Query(db, "SELECT count(*), count(DISTINCT sw_Form_ID) FROM Survey_main"),
              std::vector<std::string>{std::to_string(total + 1) + "|" + std::to_string(total + 1)});
    EXPECT_TRUE(
        Query(db, "SELECT sw_Form_ID, count(*) FROM Survey_items GROUP BY sw_Form_ID HAVING count(*) <> 2")
            .empty())
        << "every processed document has all its rows, once";
    EXPECT_EQ(Query(db, "SELECT count(DISTINCT sw_Form_ID), 0 FROM Survey_items"),
              std::vector<std::string>{std::to_string(total + 1) + "|0"});
}

// Killed at random moments over a thousand documents, ten times, and started again each time: the
// kills land while documents are read, stored, committed and filed, and in the end every document is
// filed once with its rows once.
TEST(Fault, KilledAtRandomMomentsTenTimesLosesAndDoublesNothing) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string wf = home.str() + "/Documents/VelmoraVeruz/Processor/";
    QDir().mkpath(QString::fromStdString(wf + "LocalInbox"));
    QDir().mkpath(QString::fromStdString(wf + "ProcessedFiles")); // watched from the start
    const int total = 1000, kills = 10;
    for (int n = 1; n <= total; ++n)
        testdocs::Write(wf + "LocalInbox/d" + std::to_string(n) + ".kwf", Doc(n));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // Each run is handed one document of its own on its command line.
    int runs = 0;
    auto run = [&] {
        ++runs;
        const std::string handed = source.str() + "/t" + std::to_string(runs) + ".kwf";
        testdocs::Write(handed, Doc(total + runs));
        return std::unique_ptr<QProcess>(Start(home, handed));
    };
    // On a busy machine a run files many documents between the test's looks, so the inbox may empty before
    // the tenth kill: the kills that came while documents were left are what the test shows.
    int landed = 0;
    for (int k = 0; k < kills && !testdocs::Files(wf + "LocalInbox").empty(); ++k) {
        std::unique_ptr<QProcess> p = run();
        ASSERT_TRUE(p->waitForStarted(testsupport::kGuardMs));
        // Some more documents filed, then the run is held wherever its threads are: reading, storing,
        // committing or filing. The steps stay small, since a run files thousands of documents a second.
        const std::size_t target = testdocs::Files(wf + "ProcessedFiles").size() + random() % 30;
        testsupport::HoldOnceFiled(*p, wf + "ProcessedFiles", static_cast<qsizetype>(target));
        p->kill();
        p->waitForFinished(testsupport::kGuardMs);
        landed += testdocs::Files(wf + "LocalInbox").empty() ? 0 : 1;
    }
    ASSERT_GE(landed, 3) << "the kills came too late to show anything";
    std::unique_ptr<QProcess> last = run();
    ASSERT_TRUE(last->waitForFinished(2 * testsupport::kGuardMs));
    ASSERT_EQ(last->exitCode(), 0) << last->readAllStandardError().toStdString();

    // A run killed before it took its document over leaves that document where it was.
    const int documents = total + runs - static_cast<int>(testdocs::Files(source.str()).size());
    const auto processed = testdocs::Files(wf + "ProcessedFiles");
    EXPECT_TRUE(testdocs::Files(wf + "LocalInbox").empty());
    EXPECT_TRUE(testdocs::Files(wf + "RejectedFiles").empty());
    EXPECT_EQ(processed.size(), static_cast<std::size_t>(documents));
    const std::set<std::string> names(processed.begin(), processed.end());
    for (int n = 1; n <= total; ++n)
        EXPECT_TRUE(names.count("d" + std::to_string(n) + ".kwf")) << "lost d" << n;
    const std::string db = wf + "ReturnedData.db";
    EXPECT_EQ(Query(db, "SELECT count(*), count(DISTINCT sw_Form_ID) FROM Survey_main"),
              std::vector<std::string>{std::to_string(documents) + "|" + std::to_string(documents)});
    EXPECT_TRUE(
        Query(db, "SELECT sw_Form_ID, count(*) FROM Survey_items GROUP BY sw_Form_ID HAVING count(*) <> 2")
            .empty())
        << "every processed document has all its rows, once";
}

// Another program opens the database mid-run, several times, each time at work in another way: every
// document filed as processed has its rows, once.
TEST(Fault, AnotherProgramAtTheDatabaseMidRunTakesNoStoredRow) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string wf = home.str() + "/Documents/VelmoraVeruz/Processor/";
    QDir().mkpath(QString::fromStdString(wf + "LocalInbox"));
    QDir().mkpath(QString::fromStdString(wf + "ProcessedFiles")); // watched from the start
    const int total = 2000;
    for (int n = 1; n < total; ++n)
        testdocs::Write(wf + "LocalInbox/d" + std::to_string(n) + ".kwf", Doc(n));
    testdocs::Write(source.str() + "/d2000.kwf", Doc(total));
    const std::string db = wf + "ReturnedData.db";

    std::unique_ptr<QProcess> run(Start(home, source.str() + "/d2000.kwf"));
    ASSERT_TRUE(run->waitForStarted(testsupport::kGuardMs));
    int landed = 0;
    for (int k = 0; k < 8; ++k) {
        const testsupport::OtherProgram& other = testsupport::OtherPrograms[k % 4];
        SCOPED_TRACE(std::string("the other program ") + other.what);
        if (!testsupport::HoldOnceFiled(*run, wf + "ProcessedFiles", 100 + 220 * k))
            break;
        testsupport::BesideTheRun(other, db, run->processId());
        ++landed;
    }
    ASSERT_TRUE(run->waitForFinished(2 * testsupport::kGuardMs));
    ASSERT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_EQ(landed, 8) << "the run ended before the other program had its turns";

    const auto processed = testdocs::Files(wf + "ProcessedFiles");
    EXPECT_EQ(processed.size(), static_cast<std::size_t>(total));
    EXPECT_TRUE(testdocs::Files(wf + "LocalInbox").empty());
    EXPECT_TRUE(testdocs::Files(wf + "RejectedFiles").empty());
    EXPECT_EQ(Query(db, "SELECT count(*), count(DISTINCT sw_Form_ID) FROM Survey_main"),
              std::vector<std::string>{std::to_string(total) + "|" + std::to_string(total)});
    EXPECT_TRUE(
        Query(db, "SELECT sw_Form_ID, count(*) FROM Survey_items GROUP BY sw_Form_ID HAVING count(*) <> 2")
            .empty())
        << "every processed document has all its rows, once";
}

namespace {

constexpr int Good = 12; // documents of each run; one damaged document joins them

// Counts the documents the run hands to the database and runs a step before the n-th one.
struct Watch : processor::RunDisplay {
    int stores = 0;
    int at = 0;
    std::function<void()> before;
    int stopShown = 0;
    std::string lastCaption;
    void SetCaption(const std::string& caption) override {
        stopShown += caption.rfind("The database cannot take rows now", 0) == 0;
        lastCaption = caption;
    }
    void SetBar(int) override {}
    void Reporter(int mode) override {
        if (mode == 1 && ++stores == at && before)
            before();
    }
    void ShowTableRow(const std::string&, int) override {}
};

struct StoreFault : ::testing::Test {
    testsupport::SmallDisk disk;
    common::DialogScript dialogs; // no answers: a box in these runs fails the test
    std::string folder;
    std::unique_ptr<processor::Processor> processor;
    Watch watch;

    // The working folder at `root`, with Good documents and one damaged one in the inbox.
    void Prepare(const std::string& root) {
        testdocs::UseSuiteKeys();
        folder = root;
        for (const char* sub : {"LocalInbox", "ProcessedFiles", "RejectedFiles"})
            QDir().mkpath(QString::fromStdString(folder + sub));
        common::SetWorkingFolder(folder);
        common::SetErrorSettings({common::ErrorStyle::SessionLog, folder + "SysLogSW.log"});
        testdocs::Write(folder + "config.ini", "[Current]\r\nInterval=0\r\nServer=My PC or LAN\r\n");
        processor = std::make_unique<processor::Processor>(folder);
        processor->writer.busyTimeoutMs = 200;
        processor->display = &watch;
        Add(0);
    }
    void Add(int first) {
        for (int n = first + 1; n <= first + Good; ++n)
            testdocs::Write(folder + "LocalInbox/d" + std::to_string(n) + ".kwf", Doc(n));
        testdocs::Write(folder + "LocalInbox/damaged" + std::to_string(first) + ".kwf", "");
    }
    void RunOnce() {
        processor::RunSettings s;
        s.commandArguments = "\"d1.kwf\"";
        s.interval = "0";
        ASSERT_TRUE(processor->ProcessReturnedVeruz(s));
    }
    std::string Db() const { return folder + "ReturnedData.db"; }
    int Count(const std::string& sql) const {
        const auto rows = Query(Db(), sql);
        return rows.empty() ? 0 : std::stoi(rows[0]);
    }

    // What became of `in` documents: no good one rejected, none lost, none stored twice.
    void Check(const char* fault, int in, bool allStored) {
        const auto processed = testdocs::Files(folder + "ProcessedFiles");
        const auto rejected = testdocs::Files(folder + "RejectedFiles");
        const auto left = testdocs::Files(folder + "LocalInbox");
        const int stored = Count("SELECT count(DISTINCT sw_Form_ID) FROM Survey_main");
        const int lost = in - static_cast<int>(processed.size() + rejected.size() + left.size());
        std::cout << fault << ": documents in " << in << ", stored " << stored << ", rejected "
                  << rejected.size() << ", left for the next run " << left.size() << ", lost " << lost << "\n";
        EXPECT_EQ(lost, 0) << fault;
        for (const std::string& r : rejected)
            EXPECT_EQ(r.rfind("damaged", 0), 0u) << fault << ": a good document was rejected: " << r;
        EXPECT_EQ(stored, static_cast<int>(processed.size())) << fault << ": processed without its rows";
        EXPECT_EQ(Count("SELECT count(*) FROM Survey_main"), stored) << fault << ": a row was doubled";
        EXPECT_EQ(Count("SELECT count(*) FROM Survey_items"), 2 * stored) << fault << ": a row was doubled";
        EXPECT_EQ(processor->LeftForNextRun(), static_cast<int>(left.size())) << fault;
        if (allStored) {
            EXPECT_TRUE(left.empty()) << fault;
            EXPECT_EQ(stored, in - static_cast<int>(rejected.size())) << fault;
        }
    }
    int LogLines(const std::string& text) const {
        const std::string log = testdocs::Read(folder + "SysLogSW.log");
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
};

const char* const Stopped = "The database cannot take rows now";

} // namespace

TEST_F(StoreFault, ALockHeldByAnotherConnectionLeavesTheRestForTheNextRun) {
    testsupport::TempFolder home;
    Prepare(home.str() + "/");
    // The lock comes in the middle of the run and is held far longer than the writer waits.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
    other.setDatabaseName(QString::fromStdString(Db()));
    other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    // The run commits every four documents and never by time (a slow machine would move the group's
    // edges), so the lock is taken between two of its transactions.
    processor->groupDocuments = 4;
    processor->groupMilliseconds = 60 * 60 * 1000;
    watch.at = 5;
    watch.before = [&] { ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE")) << lock.lastError().text().toStdString(); };
    QElapsedTimer clock;
    clock.start();
    RunOnce();
    // The writer gives up after its 200 ms; the bound is only a guard against a wait that has none.
    EXPECT_LT(clock.elapsed(), 30000) << "the run waited on the lock without bound";
    EXPECT_EQ(LogLines(Stopped), 1) << "said once per run";
    EXPECT_GE(watch.stopShown, 1);
    EXPECT_GE(testdocs::Files(folder + "LocalInbox").size(), static_cast<std::size_t>(Good + 1 - 4));
    Check("lock mid-run", Good + 1, false);

    lock.exec("COMMIT");
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    watch.before = nullptr;
    RunOnce();
    Check("lock, next run", Good + 1, true);
}

TEST_F(StoreFault, AFullDiskLosesNothingAndKeepsTheSettingsWhole) {
    if (const std::string why = disk.Mount("2m"); !why.empty())
        GTEST_SKIP() << why;
    Prepare(disk.path());
    RunOnce(); // the database exists and holds the first run's rows
    Check("full disk, first run", Good + 1, true);
    const std::string settings = testdocs::Read(folder + "config.ini");

    Add(Good);
    disk.Fill();
    RunOnce();
    EXPECT_FALSE(common::WriteIniValue("Current", "Path", std::string(8000, 'p')));
    EXPECT_EQ(testdocs::Read(folder + "config.ini"), settings) << "config.ini was not left whole";
    EXPECT_GE(watch.stopShown, 1) << "the run display did not say why the run stopped"; // the log is on the full disk
    disk.Free(); // the database can be read again (its index file needs room)
    Check("full disk", 2 * (Good + 1), false);
    EXPECT_EQ(Count("SELECT count(*) FROM Survey_main"), Good) << "nothing more was stored";

    RunOnce();
    Check("full disk, next run", 2 * (Good + 1), true);
}

TEST_F(StoreFault, AReadOnlyDatabaseLeavesEveryGoodDocumentInTheInbox) {
    if (const std::string why = disk.Mount("2m"); !why.empty())
        GTEST_SKIP() << why;
    testsupport::TempFolder home;
    Prepare(home.str() + "/");
    // The database lies on a file system of its own, which is then made read-only.
    const std::string real = disk.path() + "ReturnedData.db";
    ASSERT_TRUE(QFile::link(QString::fromStdString(real), QString::fromStdString(Db())));
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "make");
        d.setDatabaseName(QString::fromStdString(real));
        ASSERT_TRUE(d.open());
        QSqlQuery(d).exec("PRAGMA journal_mode=WAL");
        QSqlQuery(d).exec("CREATE TABLE Survey_main (Survey_main_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Answer INTEGER, sw_Name_of_Returned_Form VARCHAR(255), sw_ID_of_Returner "
                          "VARCHAR(255), sw_Date_of_Return VARCHAR(40), sw_Form_ID VARCHAR(255))");
        d.close();
    }
    QSqlDatabase::removeDatabase("make");
    ASSERT_TRUE(disk.ReadOnly(true));
    RunOnce();
    EXPECT_EQ(LogLines(Stopped), 1);
    ASSERT_TRUE(disk.ReadOnly(false));
    Check("read-only database", Good + 1, false);
    EXPECT_GE(testdocs::Files(folder + "LocalInbox").size(), static_cast<std::size_t>(Good));

    RunOnce();
    Check("read-only database, next run", Good + 1, true);
}

namespace {

// The first page of a database as a power cut may leave it: cut short, never written, or overwritten.
struct DamagedFirstPage {
    const char* name;
    std::function<std::string(std::string)> damage;
    friend void PrintTo(const DamagedFirstPage& d, std::ostream* os) { *os << d.name; }
};

std::string Garbage(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

const DamagedFirstPage DamagedStates[] = {
    {"cut to 50 bytes", [](std::string b) { return b.substr(0, 50); }},
    {"cut to 100 bytes", [](std::string b) { return b.substr(0, 100); }},
    {"zeroed header", [](std::string b) { return std::string(100, '\0') + b.substr(100); }},
    {"garbage", [](std::string b) { return Garbage(b.size()); }},
};

struct DamagedDatabase : StoreFault, ::testing::WithParamInterface<DamagedFirstPage> {
    // A database of the run's tables in write-ahead mode, its log gone, its first page damaged.
    std::string MakeDamaged() {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "make");
            d.setDatabaseName(QString::fromStdString(Db()));
            EXPECT_TRUE(d.open());
            QSqlQuery(d).exec("PRAGMA journal_mode=WAL");
            QSqlQuery(d).exec("CREATE TABLE Survey_main (Survey_main_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Answer INTEGER, sw_Name_of_Returned_Form VARCHAR(255))");
            d.close();
        }
        QSqlDatabase::removeDatabase("make");
        const std::string damaged = GetParam().damage(testdocs::Read(Db()));
        testdocs::Write(Db(), damaged);
        for (const char* part : {"-wal", "-shm"})
            QFile::remove(QString::fromStdString(Db() + part));
        return damaged;
    }
    std::vector<std::string> SetAside() const {
        std::vector<std::string> aside;
        for (const std::string& f : testdocs::Files(folder))
            if (f.rfind("ReturnedData_damaged_", 0) == 0)
                aside.push_back(f);
        return aside;
    }
};

} // namespace

// A database whose first page is not a database is kept beside under a new name, said once, and a new
// one takes the documents; the next run finds the new one and leaves the one kept aside alone.
TEST_P(DamagedDatabase, IsKeptAsideAndANewOneTakesTheDocuments) {
    testsupport::TempFolder home;
    Prepare(home.str() + "/");
    const std::string damaged = MakeDamaged();
    RunOnce();
    Check(GetParam().name, Good + 1, true);
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^ReturnedData_damaged_\\d{14}\\.db$")
                    .match(QString::fromStdString(aside[0]))
                    .hasMatch())
        << aside[0];
    EXPECT_EQ(testdocs::Read(folder + aside[0]), damaged) << "kept as it was";
    EXPECT_EQ(LogLines("cannot be read as a database"), 1);
    EXPECT_NE(watch.lastCaption.find("it was kept as " + folder + aside[0]), std::string::npos)
        << watch.lastCaption;

    Add(Good);
    RunOnce();
    Check((std::string(GetParam().name) + ", next run").c_str(), 2 * (Good + 1), true);
    EXPECT_EQ(SetAside().size(), 1u);
    EXPECT_EQ(LogLines("cannot be read as a database"), 1) << "said once";
}

INSTANTIATE_TEST_SUITE_P(FirstPage, DamagedDatabase, ::testing::ValuesIn(DamagedStates),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A database that is one but fails within a table stops the run with a message that names the file,
// and is left where it is.
TEST_F(StoreFault, ADatabaseDamagedWithinStopsTheRunNamingTheFile) {
    testsupport::TempFolder home;
    Prepare(home.str() + "/");
    int root = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "make");
        d.setDatabaseName(QString::fromStdString(Db()));
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        q.exec("CREATE TABLE Survey_main (Survey_main_ID INTEGER PRIMARY KEY AUTOINCREMENT, Answer INTEGER, "
               "sw_Name_of_Returned_Form VARCHAR(255), sw_ID_of_Returner VARCHAR(255), sw_Date_of_Return "
               "VARCHAR(40), sw_Form_ID VARCHAR(255))");
        q.exec("INSERT INTO Survey_main (Answer) VALUES (1)");
        ASSERT_TRUE(q.exec("SELECT rootpage FROM sqlite_schema WHERE name = 'Survey_main'") && q.next());
        root = q.value(0).toInt();
        q = QSqlQuery();
        d.close();
    }
    QSqlDatabase::removeDatabase("make");
    std::string bytes = testdocs::Read(Db());
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(root) * 4096);
    bytes.replace(static_cast<std::size_t>(root - 1) * 4096, 4096, Garbage(4096));
    testdocs::Write(Db(), bytes);

    RunOnce();
    const auto left = testdocs::Files(folder + "LocalInbox");
    const auto rejected = testdocs::Files(folder + "RejectedFiles");
    std::cout << "damaged within a table: documents in " << Good + 1 << ", stored 0, rejected " << rejected.size()
              << ", left for the next run " << left.size() << ", lost "
              << Good + 1 - static_cast<int>(left.size() + rejected.size()) << "\n";
    EXPECT_EQ(LogLines(Stopped), 1);
    EXPECT_NE(watch.lastCaption.find(Db()), std::string::npos) << watch.lastCaption;
    EXPECT_TRUE(testdocs::Files(folder + "ProcessedFiles").empty());
    for (const std::string& r : rejected)
        EXPECT_EQ(r.rfind("damaged", 0), 0u) << "a good document was rejected: " << r;
    EXPECT_EQ(left.size() + rejected.size(), static_cast<std::size_t>(Good + 1)) << "a document was lost";
    for (const std::string& f : testdocs::Files(folder))
        EXPECT_EQ(f.find("_damaged_"), std::string::npos) << "a database that opens was moved aside: " << f;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Db())));
}

// Nobody answers a box in a command-line run: what it would ask is logged and the exit code fails.
TEST(CommandLine, AskedNothingLogsTheQuestionAndFails) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string wf = home.str() + "/Documents/VelmoraVeruz/Processor/";
    QDir().mkpath(QString::fromStdString(wf));
    testdocs::Write(wf + "config.ini", "[Current]\r\nInterval=0\r\n"); // its [Keys] are gone
    testdocs::Write(source.str() + "/a.kwf", Doc(1));

    std::unique_ptr<QProcess> run(Start(home, source.str() + "/a.kwf"));
    ASSERT_TRUE(run->waitForFinished(30000)) << "the run waits on a box";
    EXPECT_NE(run->exitCode(), 0);
    const std::string log = testdocs::Read(wf + "SysLogSW.log");
    EXPECT_NE(log.find("Not asked in a command-line run: message box titled \"Sortwright\" with text \"The setting "
                       "FormDocumentKey of [Keys] in config.ini is missing.\""),
              std::string::npos)
        << log;
    EXPECT_TRUE(QFile::exists(source.path() + "/a.kwf")) << "the document left its place without a run";
}

// A document handed over from another file system arrives whole, and its source goes only then.
TEST(CommandLine, ADocumentFromAnotherFileSystemIsMovedWhole) {
    testsupport::SmallDisk disk;
    if (const std::string why = disk.Mount(); !why.empty())
        GTEST_SKIP() << why;
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home;
    const std::string wf = home.str() + "/Documents/VelmoraVeruz/Processor/";
    testdocs::Write(disk.path() + "a.kwf", Doc(7));

    std::unique_ptr<QProcess> run(Start(home, disk.path() + "a.kwf"));
    ASSERT_TRUE(run->waitForFinished(60000));
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles"), std::vector<std::string>{"a.kwf"});
    EXPECT_TRUE(testdocs::Files(disk.path()).empty()) << "the source stayed after a whole move";
    EXPECT_EQ(Query(wf + "ReturnedData.db", "SELECT count(*), min(Answer) FROM Survey_main"),
              std::vector<std::string>{"1|7"});
}

namespace {

std::string Named(int n, const std::string& databaseName) {
    testdocs::DocumentPlan s;
    s.guid = "N" + std::to_string(n);
    s.databaseName = databaseName;
    s.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", std::to_string(n)))};
    return testdocs::Document(s);
}

} // namespace

// A document whose own database the system cannot take, between two good ones: the real program stores
// both good ones in one run and ends well. A name too long to have a journal beside it goes to the
// default database; a database that cannot be opened for the document's sake (its name is a folder's)
// rejects that document alone, with the database's words, once the database has taken a transaction
// without it; the rows of the document stored before it are kept.
TEST(DocumentsOwnDatabase, FailsOnlyThatDocument) {
    testdocs::UseSuiteKeys();
    struct Case {
        const char* what;
        std::string databaseName;
        bool folder; // a folder of the database's name is in the way
        bool rejected;
    } cases[] = {
        {"a name of 245 letters", std::string(245, 'L'), false, false},
        {"a name that is a folder's", "Archive", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder home, source;
        const std::string wf = testdocs::ProgramFolder(home), in = source.str() + "/";
        if (c.folder)
            QDir().mkpath(QString::fromStdString(wf + c.databaseName + ".db"));
        QStringList arguments;
        for (int n = 1; n <= 3; ++n) {
            const std::string path = in + "d" + std::to_string(n) + ".kwf";
            testdocs::Write(path, Named(n, n == 2 ? c.databaseName : std::string()));
            arguments << QString::fromStdString(path);
        }
        QProcess program;
        testdocs::StartInHome(program, SORTWRIGHT_PATH, home, arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const std::string log = testdocs::Read(wf + "SysLogSW.log");
        EXPECT_TRUE(testdocs::Files(wf + "LocalInbox").empty()) << log;
        EXPECT_EQ(log.find(Stopped), std::string::npos) << log;
        if (c.rejected) {
            EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles"), (std::vector<std::string>{"d1.kwf", "d3.kwf"}));
            EXPECT_EQ(testdocs::Files(wf + "RejectedFiles"),
                      std::vector<std::string>{"d2_SW_COULD_NOT_STORE_DATA.kwf"});
            EXPECT_NE(log.find("Error in WriteFormData: d2.kwf could not be stored: The database " + wf +
                               c.databaseName + ".db could not be opened"),
                      std::string::npos)
                << log;
            EXPECT_EQ(Query(wf + "ReturnedData.db", "SELECT group_concat(Answer), 0 FROM Survey_main"),
                      std::vector<std::string>{"1,3|0"});
        } else {
            EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles"),
                      (std::vector<std::string>{"d1.kwf", "d2.kwf", "d3.kwf"}));
            EXPECT_EQ(Query(wf + "ReturnedData.db", "SELECT group_concat(Answer), 0 FROM Survey_main"),
                      std::vector<std::string>{"1,2,3|0"});
        }
    }
}

// A damaged document whose name is near the longest a file system takes is filed, its name shortened
// to make room for the rejection's suffix, and the run ends well.
TEST(DocumentsOwnDatabase, ADamagedDocumentOfALongNameIsFiled) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string wf = testdocs::ProgramFolder(home);
    const std::string name = std::string(246, 'r') + ".kwf";
    testdocs::Write(source.str() + "/" + name, "no document");
    testdocs::Write(source.str() + "/good.kwf", Named(1, {}));
    QProcess program;
    testdocs::StartInHome(program, SORTWRIGHT_PATH, home,
                          {QString::fromStdString(source.str() + "/" + name),
                           QString::fromStdString(source.str() + "/good.kwf")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << testdocs::Read(wf + "SysLogSW.log");
    const std::string suffix = "_FRM_HAS_CORRUPT_DATA_STRUCTURE.kwf";
    EXPECT_EQ(testdocs::Files(wf + "RejectedFiles"),
              std::vector<std::string>{std::string(255 - suffix.size(), 'r') + suffix});
    EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles"), std::vector<std::string>{"good.kwf"});
    EXPECT_TRUE(testdocs::Files(wf + "LocalInbox").empty());
}

// Intake runs against a database that cannot take resumes (locked by another connection, on a full
// disk, read-only): every resume ends in the inbox, in ProcessedFiles with all its records, or, for a
// fault of its own, in RejectedFiles; none is lost, no good one is rejected, the run says so once, and
// the next run stores what was left.
#include "Resumes.h"
#include "SeedDatabase.h"

#include "tests/processor/FormDocuments.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include "resume/intake/DataInsertion.h"
#include "resume/intake/Intake.h"
#include "resume/intake/IntakeDisplay.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

namespace {

constexpr int Good = 12; // resumes of each batch; one damaged resume joins them

// Runs a step after the n-th resume's records were handled.
struct Watch : resume::IntakeDisplay {
    int handled = 0;
    int after = 0;
    std::function<void()> step;
    void SetCaption(const std::string&) override {}
    void SetBar(int) override {}
    void ShowFrame(bool shown) override {
        if (!shown && ++handled == after && step)
            step();
    }
    void ShowTableRow(const std::string&, int) override {}
};

const char* const Stopped = "The resume database cannot take resumes now";

struct StoreFault : ::testing::Test {
    testsupport::SmallDisk disk;
    testdocs::WorkingFolder wf;
    std::unique_ptr<testresume::SeedDatabase> seed;
    common::DialogScript dialogs;
    Watch watch;
    int in = 0;
    std::vector<std::string> schools = {"State U", "Tech"};

    // The resume database in `folder`, and the first batch in the inbox.
    void Prepare(const std::string& folder) {
        seed = std::make_unique<testresume::SeedDatabase>(folder);
        Add();
    }
    void Add() {
        for (int n = in + 1; n <= in + Good; ++n)
            testdocs::Write(wf.inbox() + "r" + std::to_string(n) + ".kwf",
                            testresume::Resume("R" + std::to_string(n), schools));
        testdocs::Write(wf.inbox() + "damaged" + std::to_string(in) + ".kwf", std::string(199, 'x'));
        in += Good + 1;
    }
    // One run; the box that says why storing stopped is answered.
    void Go() {
        dialogs.answer(common::MsgAnswer::OK);
        resume::Intake intake(wf.path, seed->db());
        intake.busyTimeoutMs = 200;
        intake.display = &watch;
        intake.ProcessReturnedVeruz({});
    }
    int Count(const std::string& sql) {
        const auto rows = seed->Rows(sql);
        return rows.empty() ? -1 : std::stoi(rows[0]);
    }
    int StopsSaid() const {
        int n = 0;
        for (const common::DialogRequest& r : dialogs.asked())
            n += r.text.startsWith(Stopped);
        return n;
    }

    // What became of the resumes so far: no good one rejected, none lost, none stored twice.
    void Check(const std::string& fault, bool allStored) {
        const auto processed = testdocs::Files(wf.processed());
        const auto rejected = testdocs::Files(wf.rejected());
        const auto left = testdocs::Files(wf.inbox());
        const int stored = Count("SELECT count(DISTINCT sw_Name_of_Returned_Form) FROM Tallywright");
        const int lost = in - static_cast<int>(processed.size() + rejected.size() + left.size());
        std::cout << fault << ": resumes in " << in << ", stored " << stored << ", rejected "
                  << rejected.size() << ", left for the next run " << left.size() << ", lost " << lost
                  << "\n";
        EXPECT_EQ(lost, 0) << fault;
        for (const std::string& r : rejected)
            EXPECT_EQ(r.rfind("damaged", 0), 0u) << fault << ": a good resume was rejected: " << r;
        EXPECT_EQ(stored, static_cast<int>(processed.size())) << fault << ": filed without its records";
        EXPECT_EQ(Count("SELECT count(*) FROM Tallywright"), stored) << fault << ": a record was doubled";
        EXPECT_EQ(Count("SELECT count(*) FROM tallywright_education"), 2 * stored) << fault;
        if (allStored) {
            EXPECT_TRUE(left.empty()) << fault;
            EXPECT_EQ(stored, in - static_cast<int>(rejected.size())) << fault;
        }
    }
};

} // namespace

TEST_F(StoreFault, ALockHeldByAnotherConnectionLeavesTheRestForTheNextRun) {
    Prepare(wf.path);
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
    other.setDatabaseName(QString::fromStdString(seed->path()));
    other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    ASSERT_TRUE(other.open());
    auto lock = std::make_unique<QSqlQuery>(other);
    // The lock comes between two resumes and is held far longer than the intake waits.
    watch.after = 4;
    watch.step = [&] {
        ASSERT_TRUE(lock->exec("BEGIN IMMEDIATE")) << lock->lastError().text().toStdString();
    };
    QElapsedTimer clock;
    clock.start();
    Go();
    EXPECT_LT(clock.elapsed(), 5000) << "the run waited on the lock without bound";
    EXPECT_EQ(StopsSaid(), 1) << "said once per run";
    EXPECT_EQ(testdocs::Files(wf.processed()).size(), 4u);
    Check("lock mid-run", false);
    EXPECT_EQ(testdocs::Files(wf.inbox()).size(), static_cast<std::size_t>(Good - 4));

    lock->exec("COMMIT");
    lock.reset();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    watch.step = nullptr;
    Go();
    Check("lock, next run", true);
}

// The database on a disk filled to the last byte, or with a little room that the first resumes take.
struct FullDisk : StoreFault, ::testing::WithParamInterface<off_t> {};

TEST_P(FullDisk, LosesNothingAndTheNextRunStoresTheRest) {
    if (const std::string why = disk.Mount("4m"); !why.empty())
        GTEST_SKIP() << why;
    const std::string name = GetParam() == 0 ? "full disk" : std::to_string(GetParam() / 1024) + " KiB free";
    schools = {std::string(4000, 's'), std::string(4000, 't')}; // the room takes a few of them
    Prepare(disk.path());
    disk.Fill(GetParam());
    Go();
    EXPECT_EQ(StopsSaid(), 1);
    disk.Free();
    Check(name, false);
    EXPECT_FALSE(testdocs::Files(wf.inbox()).empty()) << "the disk took every resume";
    if (GetParam() == 0) {
        EXPECT_EQ(testdocs::Files(wf.inbox()).size(), static_cast<std::size_t>(Good))
            << "stored on a full disk";
    }
    Go();
    Check(name + ", next run", true);
}

INSTANTIATE_TEST_SUITE_P(Room, FullDisk, ::testing::Values(off_t{0}, off_t{64 * 1024}));

TEST_F(StoreFault, AReadOnlyDatabaseLeavesEveryGoodResumeInTheInbox) {
    if (const std::string why = disk.Mount("4m"); !why.empty())
        GTEST_SKIP() << why;
    Prepare(disk.path());
    // A file system is made read-only only while nothing on it is open for writing; the database is
    // opened again as the program's start would open it.
    seed->db().close();
    ASSERT_TRUE(disk.ReadOnly(true));
    ASSERT_TRUE(seed->db().open());
    Go();
    EXPECT_EQ(StopsSaid(), 1);
    Check("read-only database", false);
    EXPECT_EQ(testdocs::Files(wf.inbox()).size(), static_cast<std::size_t>(Good));

    seed->db().close();
    ASSERT_TRUE(disk.ReadOnly(false));
    ASSERT_TRUE(seed->db().open());
    Go();
    Check("read-only database, next run", true);
}

TEST_F(StoreFault, AStoredResumeReadUnderALockIsNeverRejected) {
    seed = std::make_unique<testresume::SeedDatabase>(wf.path);
    testdocs::Write(wf.inbox() + "r1.kwf", testresume::Resume("R1", schools));
    // What a run stopped between the commit and the filing leaves: r1's rows, and r1 in the inbox.
    {
        resume::ResumeDocument doc;
        resume::ReadResumeDocument(doc, wf.inbox() + "r1.kwf", {});
        const std::string hash =
            QCryptographicHash::hash(QByteArray::fromStdString(testdocs::Read(wf.inbox() + "r1.kwf")),
                                     QCryptographicHash::Sha256)
                .toHex()
                .toStdString();
        ASSERT_TRUE(resume::InsertData(seed->db(), doc, "r1.kwf", hash).stored);
    }
    // Another program holds the database as the run starts, past the reads that ask whether r1 is
    // stored (three waits of the intake's: the check of the file, the name, the bytes) and into the
    // wait of its first write.
    std::promise<void> taken;
    std::thread holder([&taken, path = seed->path()] {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "exclusive");
            other.setDatabaseName(QString::fromStdString(path));
            other.open();
            QSqlQuery(other).exec("BEGIN EXCLUSIVE");
            taken.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1750));
            QSqlQuery(other).exec("COMMIT");
            other.close();
        }
        QSqlDatabase::removeDatabase("exclusive");
    });
    taken.get_future().wait();
    dialogs.answer(common::MsgAnswer::OK);
    {
        resume::Intake intake(wf.path, seed->db());
        intake.busyTimeoutMs = 500;
        intake.ProcessReturnedVeruz({});
    }
    holder.join();
    EXPECT_TRUE(testdocs::Files(wf.rejected()).empty()) << "a stored resume was rejected";
    Go();
    EXPECT_TRUE(testdocs::Files(wf.rejected()).empty()) << "a stored resume was rejected";
    EXPECT_EQ(testdocs::Files(wf.processed()), std::vector<std::string>{"r1.kwf"});
    EXPECT_EQ(Count("SELECT count(*) FROM Tallywright"), 1);
}

TEST_F(StoreFault, TheSameBytesRefusedByTheContentHashAreStoredBefore) {
    Prepare(wf.path);
    resume::ResumeDocument doc;
    resume::ReadResumeDocument(doc, wf.inbox() + "r1.kwf", {});
    ASSERT_TRUE(resume::InsertData(seed->db(), doc, "r1.kwf", "hash-of-r1").stored);
    const resume::InsertOutcome again = resume::InsertData(seed->db(), doc, "r1_#1.kwf", "hash-of-r1");
    EXPECT_FALSE(again.stored);
    EXPECT_FALSE(again.databaseAtFault) << again.error;
    EXPECT_EQ(again.storedBefore, "r1.kwf");
    EXPECT_EQ(Count("SELECT count(*) FROM Tallywright"), 1);
}

TEST_F(StoreFault, ADamagedDatabaseIsSetAsideAndANewOneTakesTheResumes) {
    Prepare(wf.path);
    seed->db().close();
    testdocs::Write(seed->path(), std::string(8192, 'x'));
    ASSERT_TRUE(seed->db().open());
    // The new database is the program's seed, with the reporter's tables.
    testsupport::TempFolder program;
    ASSERT_TRUE(QFile::copy(RESUME_SEED_DB, program.file("ReturnedData.db_")));
    const std::string before = common::ProgramFolder();
    common::SetProgramFolder(program.str());
    dialogs.answer(common::MsgAnswer::OK);
    Go();
    common::SetProgramFolder(before);
    EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master WHERE name = 'sysQueries'"), 1);
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_TRUE(dialogs.asked()[0].text.contains("cannot be read as a database")) << dialogs.asked()[0].text.toStdString();
    std::vector<std::string> aside;
    for (const QString& f : QDir(QString::fromStdString(wf.path)).entryList({"ReturnedData_damaged_*"}, QDir::Files))
        aside.push_back(f.toStdString());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^ReturnedData_damaged_\\d{14}\\.db$").match(QString::fromStdString(aside[0])).hasMatch())
        << aside[0];
    EXPECT_EQ(testdocs::Read(wf.path + aside[0]), std::string(8192, 'x'));
    EXPECT_EQ(StopsSaid(), 0);
    Check("damaged database", true);
    EXPECT_NE(testdocs::Read(wf.path + "Intake.log").find("was kept as " + wf.path + aside[0]), std::string::npos);
}

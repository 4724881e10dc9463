// An intake run killed at random moments and started again: in the end every resume is stored once,
// with all its rows, and filed once.
#include "SeedDatabase.h"

#include "tests/processor/FormDocuments.h"
#include "tests/support/BesideTheRun.h"
#include "tests/support/HoldRun.h"

#include "resume/intake/Intake.h"
#include "resume/intake/IntakeDisplay.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace resume;

namespace {

// Two tests start this same program again as a child that runs one intake, disturb it at work, and
// then count rows and files to see that nothing was lost or doubled. The child learns its folder
// from the environment variable named here, and a filter limits it to the one test that does the
// intake; without the variable that test skips itself. Parent and child share the folder with its
// database, inbox, processed and rejected files, so the parent follows progress by counting filed
// resumes.
const char* const kFolderVariable = "TALLYWRIGHT_INTAKE_FOLDER";

// Drops the progress calls, since the child has nobody to show them to.
struct Quiet : IntakeDisplay {
    void SetCaption(const std::string&) override {}
    void SetBar(int) override {}
    void ShowFrame(bool) override {}
    void ShowTableRow(const std::string&, int) override {}
};

// Makes one main record and two education records, all with names unique to n: 7 gives "Person
// 1007", "School 1007" and "College 1007". The queries below depend on this, as they find doubles
// with DISTINCT and rebuild the file name r1007.kwf from what follows "Person ".
std::string Resume(int n) {
    const std::string id = std::to_string(1000 + n);
    testdocs::DocumentPlan plan;
    plan.databaseName = "Tallywright";
    plan.guid = "GUID-" + id;
    // The grid's lists start with a bar and are matched by position: the first cell is row 1 with
    // the school, the second is row 2 with the college, both for the column Ed_Inst_Name.
    plan.pages = {testdocs::PageText(
        testdocs::TextBox(1, "FullName", "Tallywright", "Person " + id, "L", "0", "80") +
        testdocs::Block("GridBox", 1,
                        {{"CellFieldNames", "|Ed_Inst_Name|Ed_Inst_Name"},
                         {"CellTableNames", "|tallywright_education|tallywright_education"},
                         {"CellDataType", "|L-80|L-80"},
                         {"CellRowNums", "|1|2"},
                         {"CellValues", "|School " + id + "|College " + id}}))};
    return testdocs::Document(plan);
}

// Subfolders are not counted, and a folder that does not exist counts as 0.
int Count(const QString& folder) {
    return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

} // namespace

// The run that the tests below start in a process of its own, kill or hold.
TEST(KilledIntake, TakesInTheFolderItIsGiven) {
    const char* folder = std::getenv(kFolderVariable);
    if (!folder)
        GTEST_SKIP() << "started by the kill test only";
    // The child is a new process and inherits none of the parent's settings in memory, so keys,
    // working folder and error log are set again before the intake starts.
    testdocs::UseSuiteKeys();
    // Must end with a separator, because file and folder names are appended to it directly.
    const std::string path = folder;
    common::SetWorkingFolder(path);
    common::SetErrorSettings({common::ErrorStyle::SessionLog, path + "SysLogSW.log"});
    {
        // The inner block ends the life of db and the intake before removeDatabase, which Qt wants
        // called only when no handle to the connection is left.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "killed");
        db.setDatabaseName(QString::fromStdString(path + "ReturnedData.db"));
        ASSERT_TRUE(db.open());
        // Declared before the intake, which keeps a plain pointer to it, so that it outlives the
        // intake.
        Quiet quiet;
        Intake intake(path, db);
        intake.display = &quiet;
        intake.ProcessReturnedVeruz({path + "LocalInbox/", "", ""});
    }
    QSqlDatabase::removeDatabase("killed");
}

TEST(KilledIntake, ARunKilledMidwayLosesAndDoublesNothing) {
    testdocs::WorkingFolder wf;
    testresume::SeedDatabase seed{wf.path};
    // Must well exceed what the kills wait for: six rounds of at most four more resumes ask for
    // 24, so plenty should be left for the last run.
    const int total = 150;
    for (int n = 1; n <= total; ++n)
        testdocs::Write(wf.inbox() + "r" + std::to_string(1000 + n) + ".kwf", Resume(n));
    // Hands back a pointer because a QProcess can be neither copied nor moved. The start is
    // checked with EXPECT, as ASSERT cannot be used in a function that returns a value.
    const auto run = [&] {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, QString::fromStdString(wf.path));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledIntake.TakesInTheFolderItIsGiven"});
        EXPECT_TRUE(p->waitForStarted(testsupport::kGuardMs));
        return p;
    };
    const QString processed = QString::fromStdString(wf.processed());
    for (int kill = 0; kill < 6; ++kill) {
        auto p = run();
        // Kill once this run has filed a few more resumes, held wherever its threads are then, so kills
        // land while resumes are read, stored, committed and filed.
        const int before = Count(processed);
        // bounded(4) gives 0 to 3, so with 10 resumes filed the kill waits for 11 to 14. At least
        // one more is asked for, so each round makes progress.
        const int wanted = before + 1 + QRandomGenerator::global()->bounded(4);
        testsupport::HoldOnceFiled(*p, wf.processed(), wanted);
        // The process gets no chance to finish or roll back, so the next run has to cope with
        // whatever the database and the folders hold at this moment.
        p->kill();
        // The dead run must be gone before the next one starts, or two could work on the same
        // folder.
        p->waitForFinished(testsupport::kGuardMs);
    }
    ASSERT_LT(Count(processed), total) << "the kills came too late to show anything";
    // This run is left alone and must finish what the killed ones began.
    auto last = run();
    ASSERT_TRUE(last->waitForFinished(120000));
    EXPECT_EQ(last->exitCode(), 0);

    // A lost resume would lower all three counts; one stored twice would raise the first above the
    // other two.
    EXPECT_EQ(seed.Rows("SELECT COUNT(*), COUNT(DISTINCT FullName), COUNT(DISTINCT sw_Name_of_Returned_Form) "
                        "FROM Tallywright"),
              (std::vector<std::string>{std::to_string(total) + "|" + std::to_string(total) + "|" +
                                        std::to_string(total)}));
    EXPECT_EQ(seed.Rows("SELECT COUNT(*), COUNT(DISTINCT Ed_Inst_Name) FROM tallywright_education"),
              (std::vector<std::string>{std::to_string(2 * total) + "|" + std::to_string(2 * total)}));
    // Each resume's rows name the file it is filed under.
    EXPECT_EQ(seed.Rows("SELECT COUNT(*) FROM Tallywright WHERE sw_Name_of_Returned_Form <> "
                        "'r' || substr(FullName, 8) || '.kwf'"),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(Count(processed), total);
    // With all resumes in processed, nothing may remain here: a file in both folders would be a
    // resume filed but not taken out of the inbox.
    EXPECT_EQ(Count(QString::fromStdString(wf.inbox())), 0);
    EXPECT_EQ(Count(QString::fromStdString(wf.rejected())), 0);
}

// Another program opens the resume database mid-run, several times, each time at work in another way
// (reads and closes, holds a write lock a while, checkpoints, asks for another journal): every resume
// filed as taken in has its records, once, and none is left behind.
TEST(KilledIntake, AnotherProgramAtTheDatabaseMidRunTakesNoRecord) {
    testdocs::WorkingFolder wf;
    testresume::SeedDatabase seed{wf.path};
    // The last turn waits for 20 + 45 * 7 = 335 filed resumes, which leaves 65 for the run to take
    // in afterwards.
    const int total = 400;
    for (int n = 1; n <= total; ++n)
        testdocs::Write(wf.inbox() + "r" + std::to_string(1000 + n) + ".kwf", Resume(n));
    // Declared after the folder and the seed so that it is destroyed first: if an ASSERT leaves
    // the test early, the child is ended before its folder goes.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderVariable, QString::fromStdString(wf.path));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledIntake.TakesInTheFolderItIsGiven"});
    ASSERT_TRUE(run.waitForStarted(testsupport::kGuardMs));
    int landed = 0;
    // Eight turns over four programs give each of them two, one early in the run and one later.
    for (int k = 0; k < 8; ++k) {
        const testsupport::OtherProgram& other = testsupport::OtherPrograms[k % 4];
        SCOPED_TRACE(std::string("the other program ") + other.what);
        // False means that the run could not be held at this count, so the remaining turns are
        // given up.
        if (!testsupport::HoldOnceFiled(run, wf.processed(), 20 + 45 * k))
            break;
        testsupport::BesideTheRun(other, seed.path(), run.processId());
        ++landed;
    }
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0);
    // Without this check, a run that was hardly disturbed would pass the counts below and prove
    // nothing.
    EXPECT_EQ(landed, 8) << "the run ended before the other program had its turns";

    EXPECT_EQ(seed.Rows("SELECT COUNT(*), COUNT(DISTINCT FullName) FROM Tallywright"),
              (std::vector<std::string>{std::to_string(total) + "|" + std::to_string(total)}));
    // Two education rows for each resume, all with different names, so 800 in both counts.
    EXPECT_EQ(seed.Rows("SELECT COUNT(*), COUNT(DISTINCT Ed_Inst_Name) FROM tallywright_education"),
              (std::vector<std::string>{std::to_string(2 * total) + "|" + std::to_string(2 * total)}));
    EXPECT_EQ(Count(QString::fromStdString(wf.processed())), total);
    EXPECT_EQ(Count(QString::fromStdString(wf.inbox())), 0);
    EXPECT_EQ(Count(QString::fromStdString(wf.rejected())), 0);
}

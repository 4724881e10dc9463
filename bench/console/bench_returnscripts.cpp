// Where a user waits on the return-script pages, each against the bare database work it rests on:
// - the test of an UPDATE over 10,000 target rows against the same statement on an open connection;
// - importing a 10,000-line address file against 10,000 prepared inserts in one transaction;
// - loading Page 4 for 50 returns of 20 steps against the queries that read them;
// - the rule check over a last return of 200 steps against the query it runs.
#include "console/returnscripts/AddressBook.h"
#include "console/returnscripts/RuleCheck.h"
#include "console/returnscripts/ScriptTables.h"
#include "console/returnscripts/frmFunctions.h"
#include "console/returnscripts/frmPage04.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

// One folder for the whole program, removed with its files when the program ends. It holds the
// workflow copy, the target database and the data source file.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

std::string Path(const char* name) {
    return Folder().path().toStdString() + "/" + name;
}

// Wraps a 64-bit row id so that it can stand beside plain ints in the value lists given to
// RunWorkflow.
QVariant V(long long n) {
    return QVariant(static_cast<qlonglong>(n));
}

// The workflow database with configuration 1 (50 returns of 20 steps) and configuration 2 (one return of
// 200 steps, two Then actions each, the last one Delete File); an SQLite target "Big" of 10,000 rows.
void Setup() {
    // Each benchmark calls Setup first, and only the first call does the work. It leaves the
    // workflow connection open but releases the target, so a benchmark that needs the target has
    // to open it itself.
    static const bool done = [] {
        // Works on a copy, so the inserts below do not touch the seed. The copy fails if the file
        // already exists, which a fresh temporary folder rules out.
        std::filesystem::copy_file(CONSOLE_SERVER_DATA "/Database/workflow.db", Path("workflow.db"));
        QFile ini(QString::fromStdString(Path("odbc.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QByteArray::fromStdString("[Big]\nDriver=SQLite3\nDatabase=" + Path("target.db") + "\n"));
        // Closing writes out the buffered text; the data source must be complete on disk before
        // OpenTarget looks up "Big".
        ini.close();
        setenv("ODBCINI", Path("odbc.ini").c_str(), 1);
        common::SetProgramFolder(CONSOLE_DATA_DIR "/");
        console::OpenWorkflowConnection(console::WorkflowConnectionText(Path("workflow.db")));
        QSqlDatabase wf = console::WorkflowConnection();
        // Groups the more than 1,600 inserts that follow into one commit.
        wf.transaction();
        console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName) VALUES (1, 'Many'), (2, 'Long'), (3, 'None')");
        for (int r = 1; r <= 50; ++r) {
            // The new row's id is taken from the query that inserted it and becomes the parent key
            // of the 20 steps below. In all, configuration 1 gets 50 x 20 = 1,000 steps, the count
            // BM_Page04Queries checks.
            const long long ret =
                console::RunWorkflow("INSERT INTO Returns (ConfigReturnID, ReturnOrder) VALUES (1, ?)", {r}).lastInsertId().toLongLong();
            for (int s = 1; s <= 20; ++s)
                console::RunWorkflow("INSERT INTO Steps (ReturnStepID, StepOrder) VALUES (?, ?)", {V(ret), s});
        }
        const long long ret =
            console::RunWorkflow("INSERT INTO Returns (ConfigReturnID, ReturnOrder) VALUES (2, 1)").lastInsertId().toLongLong();
        for (int s = 1; s <= 200; ++s) {
            const long long step = console::RunWorkflow("INSERT INTO Steps (ReturnStepID, StepOrder) VALUES (?, ?)",
                                                        {V(ret), s}).lastInsertId().toLongLong();
            // Gives 400 actions in all. Only step 200 with a = 2 gets action id 17; the other 399
            // get 1, so the special case comes last in the order in which the rule check's query
            // reads them.
            for (int a = 1; a <= 2; ++a)
                console::RunWorkflow("INSERT INTO ThenActions (ThenStep, ThenOrder, ThenAction, ThenActionID, ThenTarget) "
                                     "VALUES (?, ?, 'x', ?, 't')",
                                     {V(step), a, s == 200 && a == 2 ? 17 : 1});
        }
        wf.commit();
        console::OpenTarget("Big", "", "", nullptr);
        QSqlDatabase t = console::TargetConnection();
        QSqlQuery q(t);
        // SQLite numbers the rows itself from 1 to 10,000, so the condition id > 0 in kUpdate
        // covers the whole table.
        q.exec("CREATE TABLE T (id INTEGER PRIMARY KEY, n INTEGER, name TEXT)");
        t.transaction();
        q.prepare("INSERT INTO T (n, name) VALUES (?, 'row')");
        for (int i = 0; i < 10000; ++i) {
            q.bindValue(0, i);
            q.exec();
        }
        t.commit();
        // Ends the statement before its connection is released.
        q.finish();
        console::ReleaseTarget();
        return true;
    }();
    (void)done;
}

// Shared by the next two benchmarks so that both do the same work. Adding 1 changes all 10,000
// rows on each run, however often it is repeated.
const char* kUpdate = "UPDATE T SET n = n + 1 WHERE id > 0";

void BM_TestOfAnUpdate(benchmark::State& state) {
    Setup();
    // The dialog is built and filled once, outside the timing; a pass measures only the click on
    // the test button.
    console::scripts::frmFunctions dialog;
    dialog.cboBrand->setEditText("SQLite");
    dialog.cboDSNList->setEditText("Big");
    dialog.cboDatabaseTables->setEditText("T");
    dialog.txtSQL->setPlainText(kUpdate);
    for (auto _ : state) {
        // Answers the two message boxes of a test in order, so nothing waits for a person. A new
        // script in each pass makes asked() start from zero.
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes).answer(common::MsgAnswer::OK);
        dialog.cmdTestSQL_Click();
        // The count is compared first, so the second entry is read only if it exists.
        if (script.asked().size() != 2 || script.asked()[1].title != "Test Passed")
            state.SkipWithError("the test did not pass");
    }
}

void BM_UpdateOnAnOpenConnection(benchmark::State& state) {
    Setup();
    console::OpenTarget("Big", "", "", nullptr);
    {
        // The inner block ends the query's life before ReleaseTarget gives up the connection it
        // uses.
        QSqlQuery q(console::TargetConnection());
        for (auto _ : state)
            q.exec(kUpdate);
    }
    console::ReleaseTarget();
}

const std::string& AddressFile() {
    static const std::string text = [] {
        // The first line names the columns and is not an address: the text has 10,001 lines, and
        // the import is expected to report 10,000.
        std::string t = "NAME|EMAIL|LOGON_ID\r\n";
        for (int i = 0; i < 10000; ++i)
            t += "Person " + std::to_string(i) + "|p" + std::to_string(i) + "@example.com|p" + std::to_string(i) + "\r\n";
        return t;
    }();
    return text;
}

void BM_ImportAddressFile(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        // The table is emptied with the clock stopped, so every pass fills an empty table and the
        // deletion is not counted.
        state.PauseTiming();
        console::RunWorkflow("DELETE FROM MailingData");
        state.ResumeTiming();
        if (console::scripts::ImportAddresses(AddressFile()) != 10000)
            state.SkipWithError("not every line was stored");
    }
}

void BM_PreparedAddressInserts(benchmark::State& state) {
    Setup();
    QSqlDatabase wf = console::WorkflowConnection();
    for (auto _ : state) {
        state.PauseTiming();
        console::RunWorkflow("DELETE FROM MailingData");
        state.ResumeTiming();
        // One transaction and one prepared statement for all rows, with no file text to split: the
        // least the import could cost.
        wf.transaction();
        QSqlQuery q(wf);
        q.prepare("INSERT INTO MailingData (AD_NAME, AD_EMAIL, AD_LOGON_ID) VALUES (?, ?, ?)");
        for (int i = 0; i < 10000; ++i) {
            q.addBindValue(QString("Person %1").arg(i));
            q.addBindValue(QString("p%1@example.com").arg(i));
            q.addBindValue(QString("p%1").arg(i));
            q.exec();
        }
        wf.commit();
    }
}

void BM_LoadPage04(benchmark::State& state) {
    Setup();
    // The configuration is handed over through this global, so it is set before any page is
    // created.
    console::CurrentConfigID = static_cast<long>(state.range(0));
    console::scripts::RegisterPage04();
    for (auto _ : state) {
        console::WizardPage* page = console::CreatePage(4);
        benchmark::DoNotOptimize(page);
        // Only the creation of the page is timed. Its deletion and the delivery of posted events
        // happen with the clock stopped.
        state.PauseTiming();
        delete page;
        // What the program's event loop does between two openings of the page: without it the events
        // that each page posts pile up and every later one is slower to post and to remove.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

void BM_Page04Queries(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        long long n = 0;
        // Asks for the list of returns once and then for the steps of each return, so a pass makes
        // 50 calls of ListSteps.
        for (const auto& r : console::scripts::ListReturns(1))
            n += static_cast<long long>(console::scripts::ListSteps(r.id).size());
        if (n != 1000)
            state.SkipWithError("the steps are not all there");
    }
}

void BM_RuleCheck(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        // No answers are queued, since the script of configuration 2 is expected to pass.
        common::DialogScript none;
        if (!console::scripts::ScriptPassedCheck(2))
            state.SkipWithError("the check failed");
    }
}

void BM_RuleCheckQuery(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        QSqlQuery q = console::RunWorkflow("SELECT ReturnID FROM Returns WHERE ConfigReturnID = 2 ORDER BY ReturnOrder");
        // Configuration 2 has a single return, so its first row is also its last, and its id goes
        // into the query below.
        q.next();
        // The left join would keep a step without actions, with an empty action id that counts as
        // 0. Here each of the 200 steps has two, so 400 rows come back and n ends at 399 x 1 + 17
        // = 416.
        QSqlQuery a = console::RunWorkflow("SELECT s.StepID, t.ThenActionID FROM Steps s LEFT JOIN ThenActions t ON "
                                           "t.ThenStep = s.StepID WHERE s.ReturnStepID = ? ORDER BY s.StepOrder, s.StepID, "
                                           "t.ThenOrder, t.ThenID",
                                           {q.value(0)});
        long long n = 0;
        while (a.next())
            n += a.value(1).toLongLong();
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

BENCHMARK(BM_TestOfAnUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOnAnOpenConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAddressFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparedAddressInserts)->Unit(benchmark::kMillisecond);
// 1: 50 returns of 20 steps; 3: a configuration without returns (what the window alone costs).
BENCHMARK(BM_LoadPage04)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
// Reads configuration 1 whatever the arguments, so it compares with BM_LoadPage04 at argument 1.
BENCHMARK(BM_Page04Queries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleCheckQuery)->Unit(benchmark::kMillisecond);

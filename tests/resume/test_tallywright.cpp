// Tallywright from its start: the data folder seeded from the program folder, the database opened from
// the settings, and "Get Resumes" taking in the resumes of the inbox; the settings written back with
// the data folder as "[PROG-PATH]" and no password in clear.
#include "tests/processor/FormDocuments.h"
#include "tests/processor/UserConfig.h"
#include "tests/resume/ResumeForm.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/Servers.h"
#include "tests/support/WhenModal.h"

#include "resume/StartUp.h"
#include "resume/intake/frmProcessor.h"
#include "resume/reporter/frmReporter.h"
#include "resume/settings/frmParameters.h"

#include "common/dialogs/FolderPicker.h"
#include "common/text/GeneralDate.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Ini.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace resume;

namespace {

// Each test gets its own program folder and home folder. SetUp fills the program folder alone, so
// the data folder does not exist until a test calls SeedDataFolder or the start makes it.
struct Tallywright : ::testing::Test {
    testconfig::UserConfig user;
    testdocs::WorkingFolder wf; // the keys of the test documents
    testsupport::TempFolder programFolder, home;
    // Built from the temporary folders declared above it, since members are initialised in the
    // order of declaration; moving it up would read a folder not yet made. The closing slash
    // matters because file names are appended directly.
    std::string program = programFolder.str() + "/";
    std::string data = home.str() + "/VelmoraVeruz/Tallywright/";
    // Holds the answers a test queues for message boxes and file dialogs, and lists in asked() the
    // ones that came up, so a test can also check that nothing was asked.
    common::DialogScript dialogs;

    void SetUp() override {
        // QFile::copy makes no folders, so TestFiles has to exist before the sample resume is
        // copied into it. A failed ASSERT here keeps the test body from running.
        QDir().mkpath(QString::fromStdString(program + "TestFiles"));
        ASSERT_TRUE(QFile::copy(RESUME_SEED_DB, QString::fromStdString(program + "ReturnedData.db_")));
        ASSERT_TRUE(
            QFile::copy(RESUME_DATA_DIR "Config.in_", QString::fromStdString(program + "Config.in_")));
        ASSERT_TRUE(QFile::copy(RESUME_DATA_DIR "Template.xlsx", QString::fromStdString(program + "Template.xlsx")));
        // The sample resume the build compiles for the program folder.
        ASSERT_TRUE(QFile::copy(RESUME_TESTFILES_DIR "SampleResume.kwf",
                                QString::fromStdString(program + "TestFiles/SampleResume.kwf")));
    }
    // The main window of a test holds the program's connection until it is gone.
    void TearDown() override { QSqlDatabase::removeDatabase("ResumeDatabase"); }
    // Returns the first column of each row as text, so a query for several columns joins them with
    // || in the SQL. One NULL among the joined columns makes the whole value NULL, which comes
    // back as an empty string.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        {
            // A connection under its own name opens the file beside the program's, so a test sees
            // what was really stored and not what the window holds in memory.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(QString::fromStdString(data + "ReturnedData.db"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
            while (q.next())
                out.push_back(q.value(0).toString().toStdString());
        }
        // Runs after the block above has destroyed both the query and the database object; Qt
        // warns and breaks the connection if one is still in use when it is removed.
        QSqlDatabase::removeDatabase("check");
        return out;
    }
    // Call it after SeedDataFolder: seeding keeps a config.ini that is already there, so one made
    // here first would stay in place of the seeded one.
    void Set(const char* section, const char* key, const std::string& value) {
        common::WriteProfileString(data + "config.ini", section, key, value);
    }
    // The menu buttons share one object name and are told apart by caption. isVisibleTo asks
    // whether the button would show if the window did, so the search also works before the window
    // is shown. Without a match the test is marked failed and null comes back.
    QPushButton* MenuButton(frmReporter& window, const QString& caption) {
        for (QPushButton* b : window.findChildren<QPushButton*>("cmdMenu"))
            if (b->text() == caption && b->isVisibleTo(&window))
                return b;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
};

TEST_F(Tallywright, SeedingMakesWhatIsMissingAndKeepsWhatIsThere) {
    // An empty string is success; anything else would be the reason for the failure.
    ASSERT_EQ(SeedDataFolder(program, data), "");
    EXPECT_EQ(testdocs::Files(data + "LocalInbox"), (std::vector<std::string>{"SampleResume.kwf"}));
    for (const char* item : {"config.ini", "ReturnedData.db", "Template.xlsx", "ProcessedFiles", "RejectedFiles"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(data + item))) << item;
    // A second start copies again only what was deleted, and an emptied inbox stays empty.
    testdocs::Write(data + "config.ini", "[Mine]\r\nKept=1\r\n");
    // The database, the template and the sample resume are deleted, but the LocalInbox folder
    // itself stays. The second seeding must bring back the first two and leave the inbox alone.
    QFile::remove(QString::fromStdString(data + "ReturnedData.db"));
    QFile::remove(QString::fromStdString(data + "Template.xlsx"));
    QFile::remove(QString::fromStdString(data + "LocalInbox/SampleResume.kwf"));
    ASSERT_EQ(SeedDataFolder(program, data), "");
    // The file was overwritten with a section of the test's own, so a seeding that copied the
    // settings again would show here as different text.
    EXPECT_EQ(testdocs::Read(data + "config.ini"), "[Mine]\r\nKept=1\r\n");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(data + "ReturnedData.db")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(data + "Template.xlsx")));
    EXPECT_TRUE(testdocs::Files(data + "LocalInbox").empty());
    // Without a template in the program folder the start goes on; only the export will miss it.
    QFile::remove(QString::fromStdString(program + "Template.xlsx"));
    // The data folder's copy has to go as well: with it in place the seeding would have no reason
    // to look for the template in the program folder.
    QFile::remove(QString::fromStdString(data + "Template.xlsx"));
    EXPECT_EQ(SeedDataFolder(program, data), "");
}

// The settings of the program folder are replaced by a file with a single key, so the start has to
// stop at another one and name it in its message.
TEST_F(Tallywright, AMissingKeyStopsTheStart) {
    testdocs::Write(program + "Config.in_", "[Keys]\r\nFormDocumentKey=x\r\n");
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_EQ(StartTallywright(program, data), nullptr);
    // Fatal on purpose, because the next line reads the first entry of the list.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("PageSizeKey")) << dialogs.asked()[0].text.toStdString();
}

TEST_F(Tallywright, GetResumesTakesInTheInboxAndSavesTheSettingsProtected) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    common::WriteProfileString(data + "config.ini", "Fillwright", "Status", "Loaded");
    // A password in clear is planted before the start, so that its absence from the file at the
    // end shows that the program rewrote it.
    common::WriteProfileString(data + "config.ini", "Sortwright", "Password", "doc-secret");
    auto window = StartTallywright(program, data);
    ASSERT_NE(window, nullptr);
    QPushButton* get = nullptr;
    // The window is not shown in this test, which is why the button is sought with isVisibleTo
    // against the window and not with isVisible.
    for (QPushButton* b : window->findChildren<QPushButton*>("cmdMenu"))
        if (b->text() == "Get Resumes" && b->isVisibleTo(window.get()))
            get = b;
    ASSERT_NE(get, nullptr);
    // The click returns after the intake window has closed, so the rows and folders can be checked
    // straight away without waiting.
    QTest::mouseClick(get, Qt::LeftButton); // the intake window runs and closes
    // One string carries four columns, and the list having one entry also proves that the resume
    // was stored once. The apostrophe in the name must pass through the SQL unharmed.
    EXPECT_EQ(
        Rows("SELECT FullName || '|' || BestPhoneType || '|' || Relocate || '|' || sw_Name_of_Returned_Form "
             "FROM Tallywright"),
        (std::vector<std::string>{"Sample O'Candidate|H|-1|SampleResume.kwf"}));
    // Ordering by ID keeps the order in which the rows were stored: 2004 stands before 2001, so
    // sorting by year would give another result.
    EXPECT_EQ(Rows("SELECT Ed_Inst_Name || ' ' || Ed_Inst_Year FROM tallywright_education ORDER BY ID"),
              (std::vector<std::string>{"Northfield College 2004", "City Technical School 2001"}));
    EXPECT_EQ(testdocs::Files(data + "ProcessedFiles"), (std::vector<std::string>{"SampleResume.kwf"}));
    // The file is read as raw text, because the check is about how the values are written and not
    // about what a settings reader makes of them.
    const std::string ini = testdocs::Read(data + "config.ini");
    EXPECT_NE(ini.find("Path=[PROG-PATH]/LocalInbox"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("doc-secret"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Interval=0"), std::string::npos) << ini;
}

// A fetch into the inbox and a save of the settings killed midway in an earlier run leave hidden
// temporary files; the start takes them away.
TEST_F(Tallywright, TheStartTakesAwayWhatKilledWritesLeft) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    // The settings can only be changed once seeding has put config.ini in place; the leftovers are
    // planted after this, so that this write cannot disturb them.
    Set("Fillwright", "Status", "Loaded");
    // Counts what was really planted. Had nothing been left, the checks for no hidden files after
    // the start would pass without proving anything.
    std::size_t left = 0;
    for (const char* file : {"LocalInbox/d00002.kwf", "config.ini"})
        left += testsupport::LeaveKilledWrite(data + file).size();
    // Two files were interrupted: each leaves a temporary file, and the settings leave a second
    // name besides, which makes three.
    ASSERT_EQ(left, 3u) << "the temporary files and the settings' second name";

    auto window = StartTallywright(program, data);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(testsupport::HiddenFiles(data).empty());
    EXPECT_TRUE(testsupport::HiddenFiles(data + "LocalInbox").empty());
    // The interrupted fetch of d00002.kwf must not turn up as a resume, and the cleaning must not
    // take the finished file beside it.
    EXPECT_EQ(testdocs::Files(data + "LocalInbox"), (std::vector<std::string>{"SampleResume.kwf"}));
}

// The sample resume of the program folder is a form document that the reader opens like any other.
TEST_F(Tallywright, TheSampleResumeOpensInTheReader) {
    // The document keeps working with the shell and the surface passed to it, so both are declared
    // first and are destroyed after it.
    fixture::RecordingShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc(shell, surface);
    common::SetWorkingFolder(program);
    ASSERT_TRUE(doc.DocumentSetUp(program + "TestFiles/SampleResume.kwf"));
    EXPECT_EQ(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText()->toPlainText(),
              "Sample O'Candidate");
    // The education grid is on the third page, so the page is turned before Page() is asked again
    // for its controls.
    doc.GoToPage(3);
    EXPECT_EQ(doc.Page().PageControls().GridBoxes().Item(1)->vbControl->Cell(1).Value, "Northfield College");
}

TEST_F(Tallywright, PlaceholderRoundTrip) {
    // The placeholder stands for the folder without its closing slash: with "/data/Tally/" the
    // path "/data/Tally/LocalInbox" becomes "[PROG-PATH]/LocalInbox". The second case has the
    // folder in the middle of a longer value, and the third lies outside it and must stay as it
    // is.
    const std::pair<std::string, std::string> cases[] = {
        {"/data/Tally/LocalInbox", "[PROG-PATH]/LocalInbox"},
        {"AD=host|DR=/data/Tally/x", "AD=host|DR=[PROG-PATH]/x"},
        {"/elsewhere", "/elsewhere"},
    };
    for (const auto& [value, stored] : cases) {
        EXPECT_EQ(WithPlaceholder(value, "/data/Tally/"), stored);
        EXPECT_EQ(WithoutPlaceholder(stored, "/data/Tally/"), value);
    }
}

TEST_F(Tallywright, DatabaseBrands) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    const std::string file = data + "ReturnedData.db";
    std::string error;
    {
        // The database object lives in a block of its own, so that it is gone before the
        // connection is removed and the name "brand" can be used again below.
        QSqlDatabase db = OpenResumeDatabase("SQLite", SQLiteConnectString(file), "brand", &error);
        EXPECT_TRUE(db.isOpen()) << error;
        EXPECT_TRUE(db.tables().contains("Tallywright"));
    }
    QSqlDatabase::removeDatabase("brand");
    {
        // SQLite on its own creates a missing file when it opens one, so the refusal has to be
        // arranged by OpenResumeDatabase. The result is an invalid object, and the error names the
        // file.
        QSqlDatabase db =
            OpenResumeDatabase("SQLite", SQLiteConnectString(data + "Gone.db"), "brand", &error);
        EXPECT_FALSE(db.isValid());
        EXPECT_NE(error.find("Gone.db"), std::string::npos) << error;
    }
}

TEST_F(Tallywright, WithNoDatabaseSetTheStartAsksForTheSettingsAndGoesOnWithThem) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    Set("Fillwright", "Status", "Loaded");
    // An emptied connect string is what makes the start open the settings window.
    Set("Database", "ConnectString", "");
    // Set up before the start is called, because StartTallywright does not return while the
    // settings window is open; the callback works the window from within that call.
    testsupport::WhenModal("frmParameters", [](QWidget* w) {
        testsupport::Child<QComboBox>(w, "cboDatabaseType")->setCurrentText("SQLite");
        testsupport::Child<QLineEdit>(w, "txtDB")
            ->setText("Driver={SQLite3};Database=[PROG-PATH]/ReturnedData.db;");
        testsupport::Child<QComboBox>(w, "cboFileDestination")->setCurrentIndex(0);
        testsupport::Child<QPushButton>(w, "cmdOK")->click();
    });
    auto window = StartTallywright(program, data);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->database().isOpen());
    EXPECT_TRUE(dialogs.asked().empty());
    // The folder was typed as the placeholder, yet the value read back equals the connect string
    // built from the full path.
    EXPECT_EQ(common::ReadProfileString(data + "config.ini", "Database", "ConnectString"),
              SQLiteConnectString(data + "ReturnedData.db"));
    // The first entry of the destination list, chosen by index above, is stored by its text.
    EXPECT_EQ(common::ReadProfileString(data + "config.ini", "Sortwright", "Server"), "My PC or LAN");
}

TEST_F(Tallywright, StartsThatEndWithoutAWindow) {
    // One row of the table: the settings to change, the answers in the order the dialogs come, and
    // the messages expected in that same order. A null settingsButton means that the settings
    // window is not expected.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> database; // [Database] keys set
        std::vector<common::DialogAnswer> answers;
        const char* settingsButton; // pressed in the settings window, when it opens
        std::vector<std::string> messages;
    };
    // In the third case the empty optional cancels the file dialog and OK closes the message after
    // it, so a file title comes first and the farewell second. The first case asks nothing, since
    // cancelling the settings window is enough to end the start.
    const Case cases[] = {
        {"no database set, settings cancelled", {{"ConnectString", ""}}, {}, "cmdCancel", {}},
        {"the SQLite file is gone, program quit",
         {{"ConnectString", SQLiteConnectString("/nowhere/ReturnedData.db")}},
         {common::MsgAnswer::OK},
         "cmdQuit",
         {"Please locate the database file: ReturnedData.db"}},
        {"no report database and none chosen",
         {{"DataReportString", ""}},
         {std::optional<QString>(), common::MsgAnswer::OK},
         nullptr,
         {"Please find ''ReturnedData.db''", "Nothing can happen without a database. Goodbye."}},
        {"a SQLite brand over a data source",
         {{"ConnectString", "DSN=Resumes;"}},
         {common::MsgAnswer::OK},
         nullptr,
         {"The connection string syntax is incorrect for an SQLite database."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding keeps what it finds, so without this the changed settings of one case would
        // carry over into the next.
        QDir(QString::fromStdString(data)).removeRecursively();
        ASSERT_EQ(SeedDataFolder(program, data), "");
        Set("Fillwright", "Status", "Loaded");
        for (const auto& [key, value] : c.database)
            Set("Database", key, value);
        // A script for each case, so that its list of asked dialogs starts empty.
        common::DialogScript script;
        for (const auto& a : c.answers)
            script.answer(a);
        // Armed just for the cases that open the settings window; a waiting callback that no
        // window uses could be left over for the next case.
        if (c.settingsButton) {
            testsupport::WhenModal("frmParameters", [&c](QWidget* w) {
                testsupport::Child<QPushButton>(w, c.settingsButton)->click();
            });
        }
        EXPECT_EQ(StartTallywright(program, data), nullptr);
        std::vector<std::string> asked;
        // A message is known by its text and a file dialog by its title, so both kinds fit into
        // one list of strings.
        for (const auto& r : script.asked())
            asked.push_back((r.kind == common::DialogKind::Message ? r.text : r.title).toStdString());
        EXPECT_EQ(asked, c.messages);
        EXPECT_FALSE(QSqlDatabase::contains("ResumeDatabase")) << "no connection left behind";
    }
}

// The set-up shows the hourglass while it works, the normal pointer while it asks, and leaves none
// behind, whether the start opens the window or ends; a connection that does not open ends the start
// with its reason and asks for no file.
TEST_F(Tallywright, TheSetUpPointerAndAConnectionThatDoesNotOpen) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    Set("Fillwright", "Status", "Loaded");
    Set("Database", "ConnectString", "");
    // Starts as false, so the test also fails if the settings window never opens and the callback
    // does not run.
    bool normalWhileAsking = false;
    testsupport::WhenModal("frmParameters", [&normalWhileAsking](QWidget* w) {
        // No override cursor at this moment means that the hourglass was taken off before the
        // window asked.
        normalWhileAsking = QGuiApplication::overrideCursor() == nullptr;
        testsupport::Child<QComboBox>(w, "cboDatabaseType")->setCurrentText("SQLite");
        testsupport::Child<QLineEdit>(w, "txtDB")
            ->setText("Driver={SQLite3};Database=[PROG-PATH]/ReturnedData.db;");
        testsupport::Child<QComboBox>(w, "cboFileDestination")->setCurrentIndex(0);
        testsupport::Child<QPushButton>(w, "cmdOK")->click();
    });
    {
        // The third argument is the time of the splash in milliseconds; the window is confined to
        // this block so that it is gone before its connection is removed.
        auto window = StartTallywright(program, data, 20);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(normalWhileAsking);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    QSqlDatabase::removeDatabase("ResumeDatabase");

    // The second half needs a source that cannot open: an ODBC name that no data source has. The
    // connect string is not empty, so the settings window is not asked for.
    Set("Database", "Type", "ODBC");
    Set("Database", "ConnectString", "DSN=NoSuchResumeSource;");
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_EQ(StartTallywright(program, data), nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].kind, common::DialogKind::Message);
    EXPECT_EQ(dialogs.asked()[0].title, "This program must abort");
    // The message opens with the reason given by the driver, which differs between machines, so
    // just its fixed ending is compared.
    EXPECT_TRUE(dialogs.asked()[0].text.endsWith("\r\n\r\nNothing can happen without a database. Goodbye."))
        << dialogs.asked()[0].text.toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QSqlDatabase::contains("ResumeDatabase"));
}

TEST_F(Tallywright, TheSplashRunsTheStartOrEndsItWhenClosedFirst) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    Set("Fillwright", "Status", "Loaded");
    {
        // With 20 milliseconds the splash runs out by itself and the start goes on to the window.
        auto window = StartTallywright(program, data, 20);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->database().isOpen());
    }
    QSqlDatabase::removeDatabase("ResumeDatabase");
    // Now the splash is given ten seconds, so the press on its close button comes long before its
    // time is up and the start must end without a window.
    testsupport::WhenModal("frmSplash", [](QWidget* w) {
        EXPECT_TRUE(testsupport::Child<QLabel>(w, "lblVersion")->text().startsWith("Version "));
        // The date shown is the modification time of the running executable, here the test
        // program, so the expected text is worked out from the same file.
        EXPECT_EQ(testsupport::Child<QLabel>(w, "lblDate")->text().toStdString(),
                  ("Compile Date: " +
                   common::GeneralDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified()))
                      .toStdString());
        testsupport::Child<QPushButton>(w, "bttnClose")->click();
    });
    EXPECT_EQ(StartTallywright(program, data, 10000), nullptr);
    EXPECT_TRUE(dialogs.asked().empty());
}

// The splash runs the start only once its whole time has gone by, however long it is; the time counts
// from before the start is called, so an early end shows whatever the start did before the splash.
TEST_F(Tallywright, TheSplashRunsTheStartOnlyAfterItsWholeTime) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    Set("Fillwright", "Status", "Loaded");
    // Two lengths are tried because a splash with a fixed time could pass one of them: one that
    // stood for 1000 ms would satisfy the first round and fail the second.
    for (const int ms : {1000, 2000}) {
        QElapsedTimer clock;
        qint64 ranAfter = -1;
        // The timer's own event comes before the start that its timeout runs.
        struct Watch : QObject {
            QElapsedTimer* clock;
            qint64* ranAfter;
            bool eventFilter(QObject*, QEvent* event) override {
                // Just the first timer event is noted; later ones leave the time as it is.
                if (event->type() == QEvent::Timer && *ranAfter < 0)
                    *ranAfter = clock->elapsed();
                // False lets the event go on to the timer, which still has to fire for the start
                // to run.
                return false;
            }
        } watch;
        watch.clock = &clock;
        watch.ranAfter = &ranAfter;
        // The timer exists once the splash does, so the filter is put on it from inside the modal
        // window. The watch outlives the splash, which closes before StartTallywright returns.
        testsupport::WhenModal(
            "frmSplash", [&watch](QWidget* w) { w->findChild<QTimer*>("tmr")->installEventFilter(&watch); });
        clock.start();
        auto window = StartTallywright(program, data, ms);
        ASSERT_NE(window, nullptr) << ms;
        // If no timer event was seen the value is still -1, and this check fails for that too.
        EXPECT_GE(ranAfter, ms) << "a splash of " << ms << " ms";
        // The window holds the connection, so it goes first and the connection name is free for
        // the next round.
        window.reset();
        QSqlDatabase::removeDatabase("ResumeDatabase");
    }
}

TEST_F(Tallywright, OptionsSavesTheSettingsAndQuitEndsTheProgram) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    Set("Fillwright", "Status", "Loaded");
    Set("Sortwright", "Server", "My PC or LAN");
    auto window = StartTallywright(program, data);
    ASSERT_NE(window, nullptr);
    // Shown for real, because the checks after each visit to Options ask whether the window is
    // still visible.
    window->show();
    // A second copy of the database: OK reconnects the running program to it at once.
    const std::string other = data + "Other.db";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(data + "ReturnedData.db"), QString::fromStdString(other)));
    // The path answers the file dialog behind cmdGetDB, and the No answers a message that comes
    // after it.
    dialogs.answer(std::optional<QString>(QString::fromStdString(other))).answer(common::MsgAnswer::No);
    testsupport::WhenModal("frmParameters", [](QWidget* w) {
        EXPECT_EQ(testsupport::Child<QComboBox>(w, "cboDatabaseType")->currentText(), "SQLite");
        testsupport::Child<QPushButton>(w, "cmdGetDB")->click();
        testsupport::Child<QPushButton>(w, "cmdOK")->click();
    });
    // The click returns when the settings window has closed, so the callback has to be waiting
    // before it, and the new connection can be checked right after it.
    QTest::mouseClick(MenuButton(*window, "Options"), Qt::LeftButton);
    EXPECT_EQ(window->database().databaseName().toStdString(), other);
    EXPECT_TRUE(window->database().isOpen());
    EXPECT_TRUE(window->isVisible());
    // Armed a second time for the second opening of the settings window.
    testsupport::WhenModal("frmParameters",
                           [](QWidget* w) { testsupport::Child<QPushButton>(w, "cmdQuit")->click(); });
    QTest::mouseClick(MenuButton(*window, "Options"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// From the splash to stored rows as a user goes, with resumes that the designer compiled and the reader
// filled in: the settings window asked at the start is filled by its controls (the source through its
// address window), then "Get Resumes" takes the resumes in from a folder, an FTP server or a mailbox.
TEST_F(Tallywright, FromTheSplashThroughTheSettingsToTheStoredResumes) {
    struct Source {
        const char* kind; // the entry of cboFileDestination
        const char* addressWindow;
        std::function<void(QWidget*)> fill; // fills the address window and presses its OK
        std::function<std::string()> left;  // what remains at the source afterwards ("" when emptied)
    };
    // Declared before the servers that read these folders, so the folders are removed after the
    // servers have gone.
    testsupport::TempFolder lan, ftpRoot, mailRoot, made;
    QDir().mkpath(ftpRoot.path() + "/incoming/resumes");
    testservers::FtpServer ftp{ftpRoot.path()};
    ASSERT_TRUE(ftp.started());
    testservers::Pop3Server pop3{mailRoot.path()};
    ASSERT_TRUE(pop3.started());

    // One resume of each source: saved once by the reader, then put where that source is read.
    common::SetWorkingFolder(made.str() + "/");
    const std::string ann = testresume::SaveResume(made.str() + "/", "ann", {"Ann O'Hara"});
    ASSERT_FALSE(ann.empty());
    // The same bytes go to all three sources, which is why the loop below can expect the same rows
    // from each.
    const std::string bytes = testdocs::Read(ann);
    testdocs::Write(lan.str() + "/ann.kwf", bytes);
    testdocs::Write(ftpRoot.str() + "/incoming/resumes/ann.kwf", bytes);
    pop3.Deliver("1.eml", testservers::MessageWithAttachments(
                              "ann@example.org", "Tue, 15 Dec 2026 04:05:09 +0000", {{"ann.kwf", bytes}}));

    // The ports are known once the servers have started, so they are read here and typed into the
    // address windows later.
    const std::string port = std::to_string(ftp.port()), pop3Port = std::to_string(pop3.port());
    const Source sources[] = {
        {"My PC or LAN", "frmDirectory",
         [&](QWidget* w) {
             // The path is set on the picker directly in place of clicking through its folders;
             // the OK button is still pressed as a user would.
             static_cast<common::FolderPicker*>(w)->SetPath(lan.path());
             testsupport::Child<QPushButton>(w, "bttnOK")->click();
         },
         [&] { return testdocs::Files(lan.str()).empty() ? "" : "files in the folder"; }},
        {"An FTP Server", "frmSetFTP",
         [&](QWidget* w) {
             testsupport::Child<QLineEdit>(w, "txtAddress")->setText("127.0.0.1");
             testsupport::Child<QLineEdit>(w, "txtDirectory")->setText("/incoming/resumes");
             testsupport::Child<QLineEdit>(w, "txtLogon")->setText("ann");
             testsupport::Child<QLineEdit>(w, "txtPassword")->setText("secret");
             testsupport::Child<QLineEdit>(w, "txtPortNum")->setText(QString::fromStdString(port));
             testsupport::Child<QLineEdit>(w, "txtTimeout")->setText("5000");
             testsupport::Child<QPushButton>(w, "bttnOK")->click();
         },
         [&] {
             return testdocs::Files(ftpRoot.str() + "/incoming/resumes").empty() ? "" : "files on the server";
         }},
        {"An Email Server", "frmEmail",
         [&](QWidget* w) {
             testsupport::Child<QLineEdit>(w, "txtPOP_Server")
                 ->setText(QString::fromStdString("127.0.0.1:" + pop3Port));
             testsupport::Child<QLineEdit>(w, "txtAccount")->setText("ann@example.org");
             testsupport::Child<QLineEdit>(w, "txtPassword")->setText("secret");
             testsupport::Child<QPushButton>(w, "cmdOK")->click();
         },
         [&] { return pop3.Messages() == 0 ? "" : "messages in the mailbox"; }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.kind);
        QDir(QString::fromStdString(data)).removeRecursively();
        ASSERT_EQ(SeedDataFolder(program, data), "");
        // Seeding has put the sample resume into the inbox, and it would give a second row. The
        // folder is made again empty, which a later seeding leaves alone.
        QDir(QString::fromStdString(data + "LocalInbox")).removeRecursively(); // no sample resume this time
        QDir().mkpath(QString::fromStdString(data + "LocalInbox"));
        Set("Fillwright", "Status", "Loaded");
        Set("Database", "ConnectString", "");
        testsupport::WhenModal("frmParameters", [&source](QWidget* w) {
            testsupport::Child<QComboBox>(w, "cboDatabaseType")->setCurrentText("SQLite");
            testsupport::Child<QLineEdit>(w, "txtDB")
                ->setText("Driver={SQLite3};Database=[PROG-PATH]/ReturnedData.db;");
            auto* kind = testsupport::Child<QComboBox>(w, "cboFileDestination");
            const int index = kind->findText(source.kind);
            ASSERT_GE(index, 0);
            kind->setCurrentIndex(index);
            // The address window opens inside the handler of the next line and holds it until it
            // is closed, so its callback must be waiting first. This is a modal window on top of a
            // modal window.
            testsupport::WhenModal(source.addressWindow, source.fill);
            // Setting the index from code does not send activated, which Qt keeps for a choice by
            // the user, so the test sends it to open the address window.
            emit kind->activated(index);
            testsupport::Child<QPushButton>(w, "cmdOK")->click();
        });
        std::unique_ptr<frmReporter> window = StartTallywright(program, data, 20);
        ASSERT_NE(window, nullptr);
        window->show();
        QTest::mouseClick(MenuButton(*window, "Get Resumes"), Qt::LeftButton);
        EXPECT_EQ(Rows("SELECT FullName || '|' || BestPhoneType || '|' || Relocate FROM Tallywright"),
                  (std::vector<std::string>{"Ann O'Hara|H|-1"}));
        EXPECT_EQ(Rows("SELECT Ed_Inst_Name || ' ' || Ed_Inst_Year FROM tallywright_education ORDER BY ID"),
                  (std::vector<std::string>{"State U 1999", "Tech 2003"}));
        EXPECT_EQ(testdocs::Files(data + "ProcessedFiles").size(), 1u);
        // The source must be emptied as well, otherwise the next fetch would take the same resume
        // in again.
        EXPECT_EQ(source.left(), "");
        const std::string ini = testdocs::Read(data + "config.ini");
        // The FTP and mail windows were both given this word as password, and it must not stand
        // readable in the file.
        EXPECT_EQ(ini.find("secret"), std::string::npos) << ini;
        EXPECT_EQ(common::ReadProfileString(data + "config.ini", "Sortwright", "Server"), source.kind);
        window.reset();
        QSqlDatabase::removeDatabase("ResumeDatabase");
    }
    // The text after << is evaluated when the check fails, so front() is reached just when the
    // list has an entry.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.asked().front().text.toStdString();
}

} // namespace

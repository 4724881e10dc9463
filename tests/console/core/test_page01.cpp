// Page 1 through its window: the lock, the Central row, the folder and FTP editors, the keys, the
// navigation, help, the service monitor's requests, repair and CLOSE.
#include "ConsoleFixture.h"

#include "console/core/Pages.h"
#include "console/core/frmPage01.h"
#include "console/core/frmService.h"
#include "console/core/frmSetFTP.h"
#include "console/core/Pickers.h"
#include "console/core/frmSplash.h"

#include "common/text/GeneralDate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFileInfo>
#include <QRegularExpression>
#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

using namespace consoletest;
using console::frmPage01;

namespace {

// Opens the file without Qt's text mode, so "\r\n" reaches the disk as given. The QFile closes the
// file when it goes out of scope, before the caller reads it. A failed ASSERT here leaves this
// helper and not the test that called it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Starts the console with a database and holds on to the Page 1 window that opens. The page
// pointer is good while that window exists, so tests that navigate away or close it look the page
// up again through FindPage or PageShown.
class Page1 : public ConsoleTest {
protected:
    frmPage01* page = nullptr;
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_EQ(StartWithDatabase(), 0);
        page = PageShown<frmPage01>(1);
        ASSERT_NE(page, nullptr);
    }
    // The page opens the monitor itself and hands out no pointer, so the window is found by its
    // object name. The static_cast relies on that name belonging to frmService alone. The result
    // is null when no visible monitor is found.
    static console::frmService* OpenMonitor() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "frmService")
                return static_cast<console::frmService*>(w);
        return nullptr;
    }
    // Records folders of the server in its profile database, as the service does.
    void RecordServerFolders(const char* values) {
        {
            // The connection has its own name so that it does not replace the one the console
            // uses. The inner block destroys the database handle and the query before
            // removeDatabase runs, as Qt requires that no handle to a connection is left by then.
            QSqlDatabase profile = QSqlDatabase::addDatabase("QSQLITE", "profile-fill");
            profile.setDatabaseName(QString::fromStdString(server + "/Database/serverprofiler.db"));
            ASSERT_TRUE(profile.open());
            QSqlQuery q(profile);
            // The values are put into the statement as they are, so the caller supplies whole
            // tuples with SQL quoting, such as ('D:', 'Data', NULL) for a top folder and ('D:',
            // 'Data', 'Sub') for one inside it.
            ASSERT_TRUE(q.exec(QString("INSERT INTO ServerProfile (LEVEL_0, LEVEL_1, LEVEL_2) VALUES ") + values))
                << q.lastError().text().toStdString();
            profile.close();
        }
        QSqlDatabase::removeDatabase("profile-fill");
    }
    std::vector<std::string> Requests() {
        std::vector<std::string> out;
        // The file names are digits of equal length, so sorting by name gives the requests in
        // numeric order. Tests can then compare a whole sequence at once.
        for (const QString& name : QDir(QString::fromStdString(server + "/Requests")).entryList({"*.txt"}, QDir::Files, QDir::Name))
            out.push_back(FileText(server + "/Requests/" + name.toStdString()));
        return out;
    }
};

} // namespace

TEST_F(Page1, OpensLockedAndEditSettingsUnlocksIt) {
    EXPECT_TRUE(page->cmdEditSettings->isEnabled());
    EXPECT_FALSE(page->cmdSaveSettings->isEnabled());
    EXPECT_TRUE(page->txtSMTP_Server->isReadOnly());
    EXPECT_FALSE(page->bttnLast->isEnabled()); // Page 2 not yet visited
    EXPECT_EQ(page->cboScanInterval->count(), 61);
    EXPECT_EQ(page->cboEmailOptions->count(), 4); // the empty entry and the three options
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    EXPECT_FALSE(page->cmdEditSettings->isEnabled());
    EXPECT_TRUE(page->cmdSaveSettings->isEnabled());
    EXPECT_FALSE(page->txtSMTP_Server->isReadOnly());
    // While settings are being edited, the buttons that leave the page or start the monitor are
    // off, so edits cannot be left behind by moving on. CLOSE stays on because it asks about
    // changes itself.
    for (QPushButton* b : {page->bttnFirst, page->bttnPrevious, page->bttnNext, page->bttnLast, page->bttnRun})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(page->bttnClose->isEnabled());
    EXPECT_TRUE(page->bttnHelp->isEnabled());
}

TEST_F(Page1, SavingWritesTheCentralRowColumnByColumn) {
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    const std::string lan = tmp.str() + "/incoming";
    QDir().mkpath(QString::fromStdString(lan));
    // The LAN folder through the local picker: start there, OK.
    page->txtLAN->setText(QString::fromStdString(tmp.str()));
    // The handler has to be registered before the click below, because the picker is modal and the
    // click does not return until the picker closes.
    WhenModal("frmDirectory", [lan](QWidget* w) {
        auto* d = static_cast<console::frmDirectory*>(w);
        // The picker starts at the folder already in the box. Cutting lan at its last slash gives
        // that folder, the temporary directory.
        EXPECT_EQ(d->currentPath().toStdString(), lan.substr(0, lan.rfind('/')));
        d->SetPath(QString::fromStdString(lan));
        d->bttnOK->click();
    });
    QTest::mouseClick(page->cmdEditLAN, Qt::LeftButton);
    EXPECT_EQ(page->txtLAN->text().toStdString(), lan);
    page->chkLAN->setChecked(true);
    // The typed 65 is expected in the row as 64, so the save does not store the text of this box
    // as it stands.
    page->cboScanInterval->setEditText("65");
    // The three lists are stored differently: the interval type as its text ("minutes" for entry
    // 1), the e-mail option and the authentication as the entry's number (2 and 3).
    page->cboIntervalType->setCurrentIndex(1);
    page->cboEmailOptions->setCurrentIndex(2);
    page->cboAuthenticate->setCurrentIndex(3);
    QTest::keyClicks(page->txtSMTP_Server, "smtp.example.org");
    QTest::keyClicks(page->txtPassword, "it's");
    // The text goes in through SetFtpText because the box itself shows the password masked. The
    // page keeps the full text apart from the box, and that is what the save must write.
    page->SetFtpText("AD=ftp.example.org|DR=/in|ID=ann|PW=secret|PN=21|TM=60000");
    EXPECT_TRUE(page->SettingsChanged);
    // The script answers the message boxes in the order the answers were added, and asked()
    // records what each box said. The answers must be in place before the click that raises the
    // box.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QTest::mouseClick(page->cmdSaveSettings, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Service Restart Required for Page 1 Changes");
    EXPECT_EQ(script.asked()[0].text.toStdString(),
              "Settings on this page are fundamental to the operation of the service. \r\n\r\n"
              "The service will need to be restarted in order for these changes to take effect.");
    // A successful save also ends the editing: the change flag is cleared, the boxes are locked
    // again and the mode returns to "read".
    EXPECT_FALSE(page->SettingsChanged);
    EXPECT_TRUE(page->txtSMTP_Server->isReadOnly());
    EXPECT_EQ(page->EditMode(), "read");
    QSqlQuery q = console::RunWorkflow("SELECT * FROM Central");
    ASSERT_TRUE(q.next());
    const std::pair<const char*, QVariant> expected[] = {
        {"UsesFTP", 0},
        {"FTPSpecs", "AD=ftp.example.org|DR=/in|ID=ann|PW=secret|PN=21|TM=60000"},
        {"UsesLAN", 1},
        {"LANSpecs", QString::fromStdString(lan)},
        {"UsesEmail", 0},
        {"EmailAccount", ""},
        {"EmailPassword", ""},
        {"ReturnAddress", ""},
        {"Interval", "64"},
        {"IntervalType", "minutes"},
        {"UserName", ""},
        {"Password", "its"}, // the apostrophe never reaches a box of Page 1
        {"SMTP_Server", "smtp.example.org"},
        {"POP_Server", ""},
        {"EmailSystem", 2},
        {"Authentication", "3"},
        {"FormMailFolder", QString::fromStdString(server + "/FormMail")}};
    // Both sides are compared as text, so the number 1 and the text "1" count as equal whatever
    // type the column has.
    for (const auto& [column, value] : expected)
        EXPECT_EQ(q.value(column).toString(), value.toString()) << column;
    // There is no second row, so the save changed the existing Central row and did not add
    // another.
    EXPECT_FALSE(q.next());
    // The box shows the password masked; the row keeps it.
    EXPECT_EQ(page->txtFTP->text().toStdString(), "AD=ftp.example.org|DR=/in|ID=ann|PW=******|PN=21|TM=60000");
}

TEST_F(Page1, AnIntervalThatIsNoNumberStopsTheSave) {
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    // The text cannot be converted to a number, which makes the save fail before it writes
    // anything.
    page->cboScanInterval->setEditText("ten");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QTest::mouseClick(page->cmdSaveSettings, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    // The title names the handler that caught the error, so the failure ends in a box and does not
    // escape from the click.
    EXPECT_EQ(script.asked()[0].title, "Error in cmdSaveSettings_Click");
    QSqlQuery q = console::RunWorkflow("SELECT Interval FROM Central");
    ASSERT_TRUE(q.next());
    // The interval is still NULL, as it was before the save was tried.
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_FALSE(page->cmdEditSettings->isEnabled()); // still editing
}

TEST_F(Page1, UndoRereadsTheRowAndKeepsOneCopyOfEachList) {
    // Undo fills the lists again along with the boxes. Three rounds would show it if a refill
    // added to a list and did not replace it: the counts below would grow with each round.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
        QTest::keyClicks(page->txtPOP_Server, "pop");
        QTest::mouseClick(page->cmdUndoSettings, Qt::LeftButton);
    }
    EXPECT_EQ(page->txtPOP_Server->text(), "");
    EXPECT_EQ(page->cboScanInterval->count(), 61);
    EXPECT_EQ(page->cboIntervalType->count(), 3);
    EXPECT_EQ(page->cboEmailOptions->count(), 4);
    EXPECT_FALSE(page->SettingsChanged);
    // Undo ends the editing as well, so the navigation is back on.
    EXPECT_TRUE(page->bttnNext->isEnabled());
}

TEST_F(Page1, AFolderUnderKwfDataIsRefused) {
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    const std::string bad = tmp.str() + "/KWFData/in";
    QDir().mkpath(QString::fromStdString(bad));
    // The picker opens at the folder in the box, so starting from the forbidden one lets a plain
    // OK choose it.
    page->txtLAN->setText(QString::fromStdString(bad));
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    WhenModal("frmDirectory", [](QWidget* w) { w->findChild<QPushButton*>("bttnOK")->click(); });
    QTest::mouseClick(page->cmdEditLAN, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Try again.");
    // The refused folder leaves the box empty and does not bring the earlier text back. That
    // counts as a change, so the flag below is set.
    EXPECT_EQ(page->txtLAN->text(), "");
    EXPECT_TRUE(page->SettingsChanged);
}

TEST_F(Page1, TheFtpCheckBoxOpensTheDialogAndCancelKeepsTheText) {
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    // The port and timeout are left empty on purpose. The dialog fills in 21 and 60000 for them,
    // and after Cancel the stored text must still have both empty.
    page->SetFtpText("AD=a|DR=b|ID=c|PW=d|PN=|TM=");
    // Cleared here so that the check further down shows what the tick alone does to the flag.
    page->SettingsChanged = false;
    WhenModal("frmSetFTP", [](QWidget* w) {
        auto* d = qobject_cast<console::frmSetFTP*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtPortNum->text(), "21");
        EXPECT_EQ(d->txtTimeout->text(), "60000");
        // This typing has to be thrown away by Cancel; otherwise "zzz" would turn up in the
        // address after AD=.
        QTest::keyClicks(d->txtAddress, "zzz");
        d->bttnCancel->click();
    });
    QTest::mouseClick(page->chkFTP, Qt::LeftButton);
    EXPECT_EQ(page->FtpText(), "AD=a|DR=b|ID=c|PW=d|PN=|TM=");
    // Ticking the box is a change in itself, even when the dialog it opens is cancelled.
    EXPECT_TRUE(page->SettingsChanged);
    QTest::mouseClick(page->chkFTP, Qt::LeftButton); // unticked: the text goes
    EXPECT_EQ(page->FtpText(), "");
}

TEST_F(Page1, KeysOfThePage) {
    QTest::keyClicks(page->txtFormMailFolder, "x");
    EXPECT_FALSE(page->SettingsChanged); // locked: typing is no change
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    // Emptied first so that the text compared below comes from the typed keys alone.
    page->txtReturnEmailAddress->clear();
    // The apostrophe is dropped while typing and the other keys go through, so "o'neil" arrives as
    // "oneil".
    QTest::keyClicks(page->txtReturnEmailAddress, "o'neil@example.org");
    EXPECT_EQ(page->txtReturnEmailAddress->text(), "oneil@example.org");
    EXPECT_TRUE(page->SettingsChanged);
    // Escape in a text box opens the help topic of the page the box belongs to. The fixture's
    // helpOpened list holds the path that was opened, and the file has to exist in the program
    // folder.
    QTest::keyClick(page->txtReturnEmailAddress, Qt::Key_Escape);
    ASSERT_EQ(helpOpened.size(), 1u);
    EXPECT_TRUE(helpOpened[0].endsWith("routewright-system_central_settings.html"));
    EXPECT_TRUE(QFile::exists(helpOpened[0]));
}

TEST_F(Page1, ServiceNeedsAReturnDestinationThenOpensOneMonitor) {
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // A folder made of spaces counts as no destination, so the box appears and no monitor opens.
    page->txtLAN->setText("   ");
    QTest::mouseClick(page->bttnRun, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "Please select a return destination.");
    EXPECT_EQ(script.asked()[0].title, "Routewright");
    page->txtLAN->setText("/in");
    // The second click must find the monitor already open. The loop below counts the visible
    // windows of that name, and a second window would make the count 2.
    QTest::mouseClick(page->bttnRun, Qt::LeftButton);
    QTest::mouseClick(page->bttnRun, Qt::LeftButton);
    int monitors = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        monitors += w->isVisible() && w->objectName() == "frmService";
    EXPECT_EQ(monitors, 1);
}

TEST_F(Page1, TheMonitorsMenusWriteRequestFilesByteForByte) {
    page->txtLAN->setText("/in");
    QTest::mouseClick(page->bttnRun, Qt::LeftButton);
    console::frmService* monitor = OpenMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->LogPath(), server + "/logfiles/Today.log");
    // Without a log file the refresh puts a message naming the full path into the text area, where
    // the log would otherwise stand.
    monitor->RefreshLog();
    EXPECT_EQ(monitor->Text1->toPlainText().toStdString(), "Log file " + server + "/logfiles/Today.log not found.");
    WriteBytes(server + "/logfiles/Today.log", "first\r\nsecond\r\n");
    monitor->mnuRefresh->trigger();
    // The carriage returns are removed and the text is split into lines. The two log lines give
    // five: the heading, a blank line, "second", "first" and an empty last one. The newest entry
    // thus stands at the top.
    const QStringList shown = monitor->Text1->toPlainText().remove('\r').split('\n');
    ASSERT_EQ(shown.size(), 5);
    EXPECT_TRUE(shown[0].startsWith("This screen was last refreshed at "));
    // The date and the time to the second, as every stamp of the suite shows them.
    EXPECT_TRUE(QRegularExpression(R"(^This screen was last refreshed at \d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d (AM|PM)$)")
                    .match(shown[0])
                    .hasMatch())
        << shown[0].toStdString();
    EXPECT_EQ(shown.mid(1), (QStringList{"", "second", "first", ""}));
    monitor->mnuSuspend->trigger();
    monitor->mnuResume->trigger();
    monitor->mnuRebuild->trigger();
    // Three requests within a second or two: none replaces another.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SUSPEND\r\n", "RESUME\r\n", "RELIST FOLDERS\r\n"}));
    // This lists the files without the *.txt filter that Requests uses, so a temporary file left
    // behind by the writing would fail the pattern.
    for (const QString& name : QDir(QString::fromStdString(server + "/Requests")).entryList(QDir::Files))
        EXPECT_TRUE(QRegularExpression("^\\d{14}\\.txt$").match(name).hasMatch()) << name.toStdString();
    // The logging type: no row, then the row added with the choice.
    EXPECT_FALSE(monitor->mnuVerbose->isChecked());
    EXPECT_FALSE(monitor->mnuAbbreviated->isChecked());
    // The choice goes to the INI table at once, with no separate save. The two entries exclude
    // each other, so choosing one unticks the other.
    monitor->mnuVerbose->trigger();
    EXPECT_EQ(console::GetIniTableValue("IsDebugVerbose"), "True");
    monitor->mnuAbbreviated->trigger();
    EXPECT_EQ(console::GetIniTableValue("IsDebugVerbose"), "False");
    EXPECT_TRUE(monitor->mnuAbbreviated->isChecked());
    EXPECT_FALSE(monitor->mnuVerbose->isChecked());
}

TEST_F(Page1, RequestsFailWithTheirMenuBoxWhenTheRequestsFolderIsMissing) {
    // The folder is removed after the console has started, so the failure arises when the request
    // file is written.
    QDir(QString::fromStdString(server + "/Requests")).removeRecursively();
    page->txtLAN->setText("/in");
    QTest::mouseClick(page->bttnRun, Qt::LeftButton);
    console::frmService* monitor = OpenMonitor();
    ASSERT_NE(monitor, nullptr);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    monitor->mnuSuspend->trigger();
    ASSERT_EQ(script.asked().size(), 1u);
    // The box is titled after the menu entry that failed, and the error does not leave the
    // handler.
    EXPECT_EQ(script.asked()[0].title, "Error in mnuSuspend_Click");
}

TEST_F(Page1, RepairCompactsAnIntactDatabaseAndKeepsItsRows) {
    // Inserting 200 rows and deleting those with an even AD_ID leaves 100 rows and unused space in
    // the file, so the compaction has something to remove.
    for (int i = 0; i < 200; ++i)
        console::RunWorkflow("INSERT INTO MailingData (AD_EMAIL) VALUES (?)", {QString("a%1@example.org").arg(i)});
    console::RunWorkflow("DELETE FROM MailingData WHERE AD_ID % 2 = 0");
    common::DialogScript script;
    // Two boxes are expected: the question before the repair, answered Yes, and the report after
    // it.
    script.answer(common::MsgAnswer::Yes).answer(common::MsgAnswer::OK);
    QTest::mouseClick(page->cmdRepair, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "Are you sure?");
    EXPECT_EQ(script.asked()[1].text, "Done!");
    // The repair has to leave the console connected. The queries that follow go through that same
    // connection.
    ASSERT_TRUE(console::WorkflowConnectionOpen());
    QSqlQuery q = console::RunWorkflow("SELECT count(*) FROM MailingData");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 100);
    // The folder holds the two databases and nothing else, so the repair has cleared away any
    // working copy or backup it made.
    EXPECT_EQ(QDir(QString::fromStdString(server + "/Database")).entryList(QDir::Files),
              (QStringList{"serverprofiler.db", "workflow.db"}));
}

TEST_F(Page1, RepairIsRefusedWhileAnotherConnectionWrites) {
    const QByteArray before = QFile(QString::fromStdString(db())).exists() ? QByteArray() : QByteArray();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
        other.setDatabaseName(QString::fromStdString(db()));
        ASSERT_TRUE(other.open());
        QSqlQuery w(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for the first change.
        // The other connection therefore holds the database when the repair is asked for.
        ASSERT_TRUE(w.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(w.exec("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('Writer', 'busy')"));
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes).answer(common::MsgAnswer::OK);
        QTest::mouseClick(page->cmdRepair, Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[1].title, "Cannot Compact and Repair!");
        EXPECT_TRUE(script.asked()[1].text.contains("is in use by another application"));
        // A refused repair must leave the console connected as well.
        EXPECT_TRUE(console::WorkflowConnectionOpen());
        // The other connection can still commit, so the repair did not disturb its transaction.
        ASSERT_TRUE(w.exec("COMMIT"));
        // The statement is finished and the connection closed before the block ends, which lets
        // removeDatabase run with no handle left.
        w.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("other-writer");
    // The row is read through the console's own connection, so the database it has open is the one
    // the other connection wrote to.
    EXPECT_EQ(console::GetIniTableValue("Writer"), "busy");
    (void)before;
}

TEST_F(Page1, CloseAsksOnlyWhenSomethingChanged) {
    struct Case {
        bool changed;
        common::MsgAnswer answer;
        bool ends;
        bool saves;
    };
    // With no change the page closes without a question. With one, Cancel keeps the program
    // running, No ends it and drops the edits, and Yes saves and then ends it.
    const Case cases[] = {{false, common::MsgAnswer::OK, true, false},
                          {true, common::MsgAnswer::Cancel, false, false},
                          {true, common::MsgAnswer::No, true, false},
                          {true, common::MsgAnswer::Yes, true, true}};
    for (const Case& c : cases) {
        console::ResetProgramEnded();
        // A round that ended the program has closed Page 1, so the next one creates it again.
        // After Cancel the page is still there and is used as it stands.
        if (!console::modContainer::FindPage(1)) {
            console::WizardPage* p = console::CreatePage(1);
            p->show();
        }
        page = PageShown<frmPage01>(1);
        // After the Cancel round the page is still being edited and this button is off, so the
        // click does nothing and the page stays unlocked.
        QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
        page->txtPOP_Server->setText(c.saves ? "pop.saved" : "pop.dropped");
        // The interval has to be a number, or the save in the last case would stop with an error
        // box.
        page->cboScanInterval->setEditText("5");
        // Set after the edits above, because those may set the flag themselves. The case then
        // decides alone whether the question appears.
        page->SettingsChanged = c.changed;
        common::DialogScript script;
        if (c.changed)
            script.answer(c.answer);
        // A save on this page ends with the box about restarting the service, so the Yes case
        // needs a second answer.
        if (c.saves)
            script.answer(common::MsgAnswer::OK);
        QTest::mouseClick(page->bttnClose, Qt::LeftButton);
        // No answer is left over, so exactly as many boxes appeared as the case provides for.
        EXPECT_EQ(script.pending(), 0u);
        if (c.changed) {
            EXPECT_EQ(script.asked()[0].title, "Settings have changed.");
        }
        EXPECT_EQ(console::ProgramEnded(), c.ends);
        QSqlQuery q = console::RunWorkflow("SELECT POP_Server FROM Central");
        ASSERT_TRUE(q.next());
        // Two truths are compared: the row holds "pop.saved" in the saving case and does not in
        // the other three, where "pop.dropped" was typed.
        EXPECT_EQ(q.value(0).toString() == "pop.saved", c.saves);
        Flush();
    }
}

TEST_F(Page1, NavigationMessagesAndMoves) {
    struct Case {
        int from;
        const char* button;
        const char* message; // or empty: moves
        int to;
    };
    // The rows form one walk through the pages: each starts on the page where the one before it
    // ended, such as 2 to 6, then 6 to 5, then 5 to 1. Reordering them or taking one out breaks
    // the walk.
    const Case cases[] = {{1, "bttnFirst", "You are already on the first page.", 1},
                          {1, "bttnPrevious", "You are already on the first page.", 1},
                          {1, "bttnNext", "", 2},
                          {2, "bttnNext", "", 3},
                          {3, "bttnPrevious", "", 2},
                          {2, "bttnLast", "", 6},
                          {6, "bttnNext", "You are already on the last page.", 6},
                          {6, "bttnLast", "You are already on the last page.", 6},
                          {6, "bttnPrevious", "", 5},
                          {5, "bttnFirst", "", 1}};
    for (const Case& c : cases) {
        console::WizardPage* from = console::modContainer::FindPage(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        common::DialogScript script;
        // A row with an empty message gives the script no answer, since a plain move is not
        // expected to raise a box.
        if (*c.message)
            script.answer(common::MsgAnswer::OK);
        // The button is looked up by name on the page the step starts from, because the page
        // pointer of the fixture is out of date once Page 1 has been left.
        from->findChild<QPushButton*>(c.button)->click();
        Flush();
        if (*c.message) {
            ASSERT_EQ(script.asked().size(), 1u);
            EXPECT_EQ(script.asked()[0].title, "Helpful Hint");
            EXPECT_EQ(script.asked()[0].text.toStdString(),
                      std::string(c.message) + "\r\n\r\nPress the OK button below to continue.");
        }
        EXPECT_NE(console::modContainer::FindPage(c.to), nullptr) << c.from << " " << c.button;
        // After each step one page is left among the six: a move closes the page it comes from,
        // and a refused move opens nothing.
        int shown = 0;
        for (int n = 1; n <= 6; ++n)
            shown += console::modContainer::FindPage(n) != nullptr;
        EXPECT_EQ(shown, 1);
        // The flag allows pages to close, so it has to be off again after each step; otherwise
        // Pages 1 to 5 would no longer refuse a close from outside.
        EXPECT_FALSE(console::modContainer::Navigating);
    }
    // Page 2 was visited: Page 1 now enables LAST PAGE.
    EXPECT_TRUE(console::ConfigPageVisited);
    EXPECT_TRUE(console::modContainer::FindPage(1)->bttnLast->isEnabled());
}

TEST_F(Page1, LastPageWithoutAConfigurationGoesToPage2) {
    // LAST PAGE is off until Page 2 has been visited. Switching the bar on by hand makes it
    // possible to press it without that visit.
    page->NavBarSwitch(true);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QTest::mouseClick(page->bttnLast, Qt::LeftButton);
    Flush();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Not so fast . . . ");
    // The box is followed by a move to Page 2, where a configuration can be chosen, and not to
    // Page 6.
    EXPECT_NE(console::modContainer::FindPage(2), nullptr);
    EXPECT_EQ(console::CurrentPage, console::modContainer::FindPage(2));
}

TEST_F(Page1, PagesOneToFiveRefuseToCloseOutsideTheNavigation) {
    // Navigating is off here, so the page refuses the close and stays visible.
    page->close();
    EXPECT_TRUE(page->isVisible());
    page->bttnLast->setEnabled(true);
    // Called directly, GoLastPage reaches Page 6 without the box that a click on Page 1's own
    // button raises in the test above. The question about the configuration is therefore asked
    // before this call.
    console::modContainer::GoLastPage(page);
    Flush();
    console::WizardPage* six = console::modContainer::FindPage(6);
    ASSERT_NE(six, nullptr);
    // Page 6 accepts a close from outside the navigation, unlike the five before it.
    six->close();
    EXPECT_FALSE(six->isVisible());
}

TEST_F(Page1, HelpOpensEachWindowsTopic) {
    struct Case {
        int page;
        const char* topic;
    };
    for (const Case& c : {Case{1, "central_settings"}, Case{2, "configurations"}, Case{6, "web_reports"}}) {
        helpOpened.clear();
        // Page 1 is already open and is used as it is. Pages 2 and 6 are created for this check
        // without being shown.
        console::WizardPage* p = c.page == 1 ? console::modContainer::FindPage(1) : console::CreatePage(c.page);
        p->bttnHelp->click();
        ASSERT_EQ(helpOpened.size(), 1u);
        EXPECT_EQ(helpOpened[0].toStdString(), program + "routewright-system_" + c.topic + ".html");
        if (c.page != 1) {
            // Page 2 would refuse to close without this flag. It is cleared right after the close
            // so that the next round and later tests find the normal state, and the page is
            // deleted here because this test created it.
            console::modContainer::Navigating = true;
            p->close();
            console::modContainer::Navigating = false;
            delete p;
        }
    }
}

TEST_F(Page1, OnlyAnEscapeOnThePageItselfOpensHelp) {
    struct Case {
        const char* what;
        bool listOpen;
        int repeats; // auto-repeated presses after the first, as a key held down gives
        std::size_t opened;
    };
    QComboBox* box = page->cboScanInterval;
    // The page is still locked at this point, so the box is enabled by hand to make its list
    // usable.
    box->setEnabled(true);
    box->addItems({"1", "5"});
    for (const Case& c : {Case{"one Escape", false, 0, 1}, Case{"Escape held down", false, 4, 1},
                          Case{"Escape that closes an open list", true, 0, 0}}) {
        helpOpened.clear();
        if (c.listOpen) {
            box->showPopup();
            ASSERT_TRUE(box->view()->isVisible()) << c.what;
        }
        // An open list has the keyboard, so the key goes to its view. Otherwise it goes to the
        // line edit of the box, as it would for a user.
        QWidget* target = c.listOpen ? static_cast<QWidget*>(box->view()) : box->lineEdit();
        // The last argument of the key event marks presses after the first as auto-repeat. With 4
        // repeats five presses are sent, and help must open once.
        for (int i = 0; i <= c.repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), i > 0);
            QApplication::sendEvent(target, &press);
        }
        EXPECT_EQ(helpOpened.size(), c.opened) << c.what;
        // The list is closed in all three cases. In the third the Escape was used up by closing
        // it, which is why no help opens there.
        EXPECT_FALSE(box->view()->isVisible()) << c.what;
    }
}

TEST_F(Page1, TheServerFolderPickerWithoutARecordedDriveAsksForThePath) {
    // Answering false for every path makes the console treat the server's folders as out of its
    // reach, so the remote picker is used in place of the local one.
    console::SetLocalFileSystemTest([](const std::string&) { return false; });
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    common::DialogScript script;
    // This answer is the text for an input box. With no drive recorded in the INI table there is
    // nothing to list, so the path is typed and taken over as it stands.
    script.answer(std::optional<QString>("D:\\Typed\\Path"));
    QTest::mouseClick(page->cmdFormMailFolder, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "The server's directory tree listing is not available.");
    EXPECT_EQ(page->txtFormMailFolder->text(), "D:\\Typed\\Path");
}

TEST_F(Page1, TheServerFolderPickerRefusesANameThatWouldAddARequestLine) {
    console::SetLocalFileSystemTest([](const std::string&) { return false; });
    // The picker offers a drive when the INI table holds its two LastUpdated entries. The value of
    // the second shows up in the drive list as the date of the listing.
    console::RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('D:LastUpdatedBeganOn', 'x'), "
                         "('D:LastUpdatedEndedOn', '2026-12-01')");
    RecordServerFolders("('D:', 'Data', NULL), ('D:', 'Data', 'Sub'), ('D:', 'O''Neil', NULL)");
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    common::DialogScript script;
    // Request files hold one command to a line, so the line break in the first name would make
    // SUSPEND a request of its own. The name is refused with a box, which takes the OK, and the
    // second try is accepted.
    script.answer(std::optional<QString>("new\r\nSUSPEND"))
        .answer(common::MsgAnswer::OK)
        .answer(std::optional<QString>("Reports"));
    WhenModal("frmRemoteDirectory", [](QWidget* w) {
        auto* d = static_cast<console::frmRemoteDirectory*>(w);
        // The folders are listed after the dialog has opened, so the handler waits for the first
        // row, up to a time limit, before it looks at the tree.
        EXPECT_TRUE(QTest::qWaitFor([d] { return d->tvFolders->topLevelItemCount() > 0; }, testsupport::kGuardMs));
        ASSERT_EQ(d->cboDrives->itemText(0), "Remote Server's Drive D: as of 2026-12-01");
        ASSERT_EQ(d->tvFolders->topLevelItemCount(), 2);
        QTreeWidgetItem* data = d->tvFolders->topLevelItem(0);
        EXPECT_EQ(data->text(0), "Data");
        d->tvFolders->setCurrentItem(data);
        d->ExpandNode(data);
        EXPECT_EQ(data->childCount(), 1);
        d->bttnNew->click(); // refused
        d->bttnNew->click(); // Reports
        EXPECT_EQ(data->childCount(), 1);
        EXPECT_EQ(data->child(0)->text(0), "Reports");
        d->bttnOK->click();
    });
    QTest::mouseClick(page->cmdFormMailFolder, Qt::LeftButton);
    EXPECT_EQ(script.pending(), 0u);
    // OK returns the selected folder with its drive in front. The new folder does not become the
    // selection, so the path ends at Data.
    EXPECT_EQ(page->txtFormMailFolder->text(), "D:\\Data");
    // One request was written, for the accepted name. The refused one left no file behind.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MKDIR D:\\Data\\Reports\r\n"}));
}

TEST_F(Page1, TheMonitorsTextAreaFollowsTheWindowAndAWindowTooSmallLeavesIt) {
    page->txtLAN->setText("/in");
    QTest::mouseClick(page->bttnRun, Qt::LeftButton);
    console::frmService* monitor = OpenMonitor();
    ASSERT_NE(monitor, nullptr);
    const QPoint place = monitor->Text1->pos();
    // window size -> text area size: 600 and 1150 twips less
    const std::pair<QSize, QSize> cases[] = {{{900, 700}, {860, 624}}, {{400, 300}, {360, 224}}};
    // With 15 twips to a pixel, 600 and 1150 twips make 40 and 76 whole pixels: 900 by 700 gives
    // 860 by 624. The upper left corner of the text area must not move.
    for (const auto& [window, area] : cases) {
        monitor->resize(window);
        QApplication::processEvents();
        EXPECT_EQ(monitor->Text1->size(), area) << window.width() << "x" << window.height();
        EXPECT_EQ(monitor->Text1->pos(), place);
    }
    const QSize before = monitor->Text1->size();
    // The minimum size would stop the window from getting small enough. At 30 by 60 the area would
    // come out at -10 by -16, and in that case the last good size is kept.
    monitor->setMinimumSize(0, 0);
    monitor->resize(30, 60);
    QApplication::processEvents();
    EXPECT_EQ(monitor->Text1->size(), before);
}

TEST_F(Page1, TheServerFolderPickerWaitsForADriveBeingRecordedAndItsMenuActsOnTheSelectedFolder) {
    console::SetLocalFileSystemTest([](const std::string&) { return false; });
    // D: has a finished listing. The end entry of E: holds a "Now Updating" text in place of a
    // date, which marks the drive as still being recorded.
    console::RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('D:LastUpdatedBeganOn', 'x'), "
                         "('D:LastUpdatedEndedOn', '2026-12-01'), ('E:LastUpdatedBeganOn', 'x'), "
                         "('E:LastUpdatedEndedOn', 'Now Updating since 09:00')");
    RecordServerFolders("('D:', 'Data', NULL), ('D:', 'Mail', NULL), ('E:', 'Other', NULL)");
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(std::optional<QString>("Reports"));
    WhenModal("frmRemoteDirectory", [](QWidget* w) {
        auto* d = static_cast<console::frmRemoteDirectory*>(w);
        // The title changes to "Ready" when the listing is over, so waiting for it makes sure that
        // the whole tree is there.
        EXPECT_TRUE(QTest::qWaitFor([d] { return d->windowTitle() == "Ready"; }, testsupport::kGuardMs));
        ASSERT_EQ(d->cboDrives->count(), 2);
        ASSERT_EQ(d->tvFolders->topLevelItemCount(), 2);
        QTreeWidgetItem* data = d->tvFolders->topLevelItem(0);
        QTreeWidgetItem* mail = d->tvFolders->topLevelItem(1);

        // the drive being recorded again: a box, and the first drive's folders stay
        d->cboDrives->setCurrentIndex(1);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // signal the dialog listens to is sent by hand.
        emit d->cboDrives->activated(1);
        EXPECT_EQ(d->tvFolders->topLevelItemCount(), 2);
        EXPECT_EQ(d->tvFolders->topLevelItem(0)->text(0), "Data");

        // a folder shows a closed folder, an open one while selected
        const QIcon icon = data->icon(0);
        ASSERT_FALSE(icon.isNull());
        EXPECT_NE(icon.pixmap(16, QIcon::Normal).toImage(), icon.pixmap(16, QIcon::Selected).toImage());

        // a right click on another folder opens the menu and keeps "Data" selected
        d->tvFolders->setCurrentItem(data);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the tree widget itself.
        const QPoint onMail = d->tvFolders->visualItemRect(mail).center();
        QTest::mouseClick(d->tvFolders->viewport(), Qt::RightButton, {}, onMail);
        EXPECT_TRUE(d->mnuFile->isVisible());
        EXPECT_EQ(d->tvFolders->currentItem(), data);
        d->mnuFile->hide();
        // The menu was opened over "Mail" but acts on the selected folder, so the new one appears
        // under "Data". Its name comes from the script's second answer.
        d->mnuNew->trigger();
        ASSERT_EQ(data->childCount(), 1);
        EXPECT_EQ(data->child(0)->text(0), "Reports");
        EXPECT_FALSE(data->child(0)->icon(0).isNull());
        d->bttnCancel->click();
    });
    page->txtFormMailFolder->setText("/start");
    QTest::mouseClick(page->cmdFormMailFolder, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "Not so fast . . .");
    EXPECT_EQ(script.asked()[0].text,
              "Please wait while this drive's file list is being updated.\r\nIt could require several minutes.");
    EXPECT_EQ(page->txtFormMailFolder->text(), "/start");
    // The request was written when the folder was added. Cancel leaves the page's text alone but
    // does not take the request back.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MKDIR D:\\Data\\Reports\r\n"}));
}

TEST_F(Page1, ConsoleInfoShowsTheSplashWithItsPictureAndItsTimerOff) {
    QTest::mouseClick(page->cmdAbout, Qt::LeftButton);
    console::frmSplash* about = nullptr;
    // The page keeps the window to itself, so it is found by its object name among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "frmSplash")
            about = static_cast<console::frmSplash*>(w);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->tmr->isActive()); // no second connection to the workflow database
    ASSERT_NE(about->imgLogo, nullptr);
    EXPECT_FALSE(about->imgLogo->pixmap().isNull());
    EXPECT_TRUE(about->imgLogo->isVisible());
    EXPECT_TRUE(about->lblVersion->text().startsWith("Version "));
    // The compile date shown is the time the program file was last modified, written in the format
    // of the suite's other stamps.
    EXPECT_EQ(about->lblDate->text().toStdString(), ("Compile Date: " + common::GeneralDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified())).toStdString());
    EXPECT_TRUE(about->bttnClose->isVisible());
    QTest::mouseClick(about->bttnClose, Qt::LeftButton);
    QApplication::processEvents();
    // The windows are searched again by name, because the about pointer may no longer be valid
    // once the window has closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == "frmSplash");
}

// The picker's fixed places (twips / 15) and fonts, and the window events that run between the rows of
// a top-level listing.
TEST_F(Page1, TheServerFolderPickerStandsAtItsPlacesAndLetsEventsRunWhileListing) {
    console::SetLocalFileSystemTest([](const std::string&) { return false; });
    console::RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('D:LastUpdatedBeganOn', 'x'), "
                         "('D:LastUpdatedEndedOn', '2026-12-01')");
    RecordServerFolders("('D:', 'Alpha', NULL), ('D:', 'Beta', NULL), ('D:', 'Gamma', NULL)");
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    WhenModal("frmRemoteDirectory", [](QWidget* w) {
        auto* d = static_cast<console::frmRemoteDirectory*>(w);
        EXPECT_TRUE(QTest::qWaitFor([d] { return d->windowTitle() == "Ready"; }, testsupport::kGuardMs));
        EXPECT_EQ(d->size(), QSize(342, 360));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog, so the
        // fixed places below hold.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_EQ(d->cboDrives->pos(), QPoint(20, 12));
        EXPECT_EQ(d->cboDrives->width(), 301);
        EXPECT_EQ(d->tvFolders->geometry(), QRect(20, 40, 301, 245));
        const struct {
            QPushButton* button;
            QPoint place;
        } buttons[] = {{d->bttnCancel, {20, 292}}, {d->bttnHelp, {124, 292}}, {d->bttnOK, {228, 292}},
                       {d->bttnNew, {20, 324}}};
        for (const auto& b : buttons) {
            EXPECT_EQ(b.button->pos(), b.place) << b.button->objectName().toStdString();
            EXPECT_EQ(b.button->height(), 25);
            EXPECT_TRUE(b.button->font().bold());
            EXPECT_DOUBLE_EQ(b.button->font().pointSizeF(), 9.75);
        }
        EXPECT_EQ(d->bttnNew->width(), 300);
        // An event queued before the listing runs after its first row, not once it is over.
        int seen = -1;
        QMetaObject::invokeMethod(d, [&seen, d] { seen = d->tvFolders->topLevelItemCount(); }, Qt::QueuedConnection);
        // This is the second listing of the drive, the first having run when the dialog opened.
        // The tree is emptied before it is filled: the queued event sees 1 row and not more, and
        // the count ends at 3 and not 6.
        d->ListDriveFolders("D:");
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(d->tvFolders->topLevelItemCount(), 3);
        d->bttnCancel->click();
    });
    QTest::mouseClick(page->cmdFormMailFolder, Qt::LeftButton);
}

// A top-level listing that cannot be read says why in a plain box, once, and the dialog stays open.
TEST_F(Page1, TheServerFolderPickerShowsAFailedListingInAPlainBox) {
    console::SetLocalFileSystemTest([](const std::string&) { return false; });
    console::RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('D:LastUpdatedBeganOn', 'x'), "
                         "('D:LastUpdatedEndedOn', '2026-12-01')");
    {
        // The INI entries still announce the drive, so the dialog opens as usual. With the table
        // gone, the query for the top-level folders is what fails.
        QSqlDatabase profile = QSqlDatabase::addDatabase("QSQLITE", "profile-drop");
        profile.setDatabaseName(QString::fromStdString(server + "/Database/serverprofiler.db"));
        ASSERT_TRUE(profile.open());
        QSqlQuery q(profile);
        ASSERT_TRUE(q.exec("DROP TABLE ServerProfile"));
        profile.close();
    }
    QSqlDatabase::removeDatabase("profile-drop");
    QTest::mouseClick(page->cmdEditSettings, Qt::LeftButton);
    common::DialogScript script;
    // The first OK is for the sample box raised below, the second for the box about the failed
    // listing.
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    common::MsgBox("plain"); // the title a plain box carries
    // Starts as false so that the check after the click also fails if the dialog did not open and
    // the handler did not run.
    bool stayedOpen = false;
    WhenModal("frmRemoteDirectory", [&stayedOpen](QWidget* w) {
        auto* d = static_cast<console::frmRemoteDirectory*>(w);
        EXPECT_TRUE(QTest::qWaitFor([d] { return d->windowTitle() == "Ready"; }, testsupport::kGuardMs));
        stayedOpen = d->isVisible();
        EXPECT_EQ(d->tvFolders->topLevelItemCount(), 0);
        d->bttnCancel->click();
    });
    page->txtFormMailFolder->setText("/start");
    QTest::mouseClick(page->cmdFormMailFolder, Qt::LeftButton);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(script.asked().size(), 2u);
    const common::DialogRequest& box = script.asked()[1];
    // The failure box must look like the sample box: the same title, no icon and a single OK
    // button. Its text carries the database's own message, which names the missing table.
    EXPECT_EQ(box.title, script.asked()[0].title);
    EXPECT_EQ(box.icon, common::MsgIcon::None);
    EXPECT_EQ(box.buttons, common::MsgButtons::OK);
    EXPECT_TRUE(box.text.contains("ServerProfile")) << box.text.toStdString();
    EXPECT_EQ(page->txtFormMailFolder->text(), "/start");
}

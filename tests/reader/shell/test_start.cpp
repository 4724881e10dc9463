// The start procedure: folders and seeds, the refusals, the one-time question, the command line and
// the crash recovery at the next start.
#include "tests/reader/shell/ShellFixture.h"
#include "tests/support/KilledWrite.h"

#include "reader/elements/AudioDevices.h"

#include "common/text/GeneralDate.h"
#include "common/text/TagText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace {

using shelltest::ShellTest;

// The two starts share the same folders, so what the second one finds is what the first one left.
// The changes made between them act as probes: a changed setting, a deleted document and a planted
// log line each show whether the second start kept, restored or replaced something.
TEST_F(ShellTest, FirstStartMakesAndSeedsTheFoldersAndASecondKeepsTheSettings) {
    StartWith("");
    for (const char* path : {"config.ini", "wait.htm", "UploadCopies", "Data"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dataFolder + path))) << path;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(base + "VelmoraVeruz/Documents/ReadMe.txt")));
    EXPECT_NE(shelltest::ReadAll(dataFolder + "SysLog.log").find(" -- Program Entry Point\r\n"), std::string::npos);
    // The first window must be gone before its files are changed, so that the next StartWith is a
    // new start over the same folders.
    window.reset();

    // The user's settings survive the next start, the log starts again, the documents are not re-seeded.
    common::WriteIniValue("GENERAL", "HomePage", "kept");
    // Had the second start seeded the documents again, this file would be back.
    QFile::remove(QString::fromStdString(base + "VelmoraVeruz/Documents/ReadMe.txt"));
    // A log that was appended to instead of begun anew would still hold this line.
    shelltest::WriteAll(dataFolder + "SysLog.log", "old line\r\n");
    StartWith("");
    EXPECT_EQ(common::ReadIniValue("GENERAL", "HomePage"), "kept");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(base + "VelmoraVeruz/Documents/ReadMe.txt")));
    EXPECT_EQ(shelltest::ReadAll(dataFolder + "SysLog.log").find("old line"), std::string::npos);
}

TEST_F(ShellTest, AFailedReadingOfStoredTextReachesTheSessionLogWhileItIsOn) {
    for (const char* flag : {"-1", "0"}) {
        // The flag goes into the program folder's file and the data folder's copy is deleted, so
        // the next start has to make that copy again and runs with the flag of this round.
        common::WriteProfileString(program + "config.ini", "GENERAL", "SessionLog", flag);
        QFile::remove(QString::fromStdString(dataFolder + "config.ini"));
        StartWith("");
        // The closing tag stands before the first opening tag, so the reading fails. The caller
        // gets an empty text in both rounds, and the log alone shows the difference.
        EXPECT_EQ(common::GetValue("NAME", "</NAME><NAME>x</NAME>"), "");
        const std::string log = shelltest::ReadAll(dataFolder + "SysLog.log");
        // Both sides are truth values: with "-1" the error line must be there, with "0" it must be
        // missing.
        EXPECT_EQ(log.find(" -- Error in modMain_GetValue: ") != std::string::npos, std::string(flag) == "-1")
            << flag << ": " << log;
        window.reset();
    }
}

// A refused start gives back no window, sets the exit code to 1 and shows one box.
TEST_F(ShellTest, AWorkingDirectoryThatIsNoAbsolutePathIsRefused) {
    common::WriteProfileString(program + "config.ini", "GENERAL", "WorkingDirectory", "Veruz/");
    // The script has to exist before the start, because the box appears inside the call to Start.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    int exitCode = 0;
    EXPECT_EQ(reader::Start("", exitCode), nullptr);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "Incorrect address syntax.");
    // The refusal must come before any folder is made, so even the usual one may not appear.
    EXPECT_FALSE(QDir(QString::fromStdString(base + "VelmoraVeruz")).exists());
}

TEST_F(ShellTest, TheScreenReaderQuestionIsAskedOnceAndItsAnswerStored) {
    common::WriteProfileString(program + "config.ini", "GENERAL", "Use508Screen", "");
    {
        common::DialogScript script;
        // The answers are used in order: No to the question itself, then OK to the notice that the
        // option was declined.
        script.answer(common::MsgAnswer::No).answer(common::MsgAnswer::OK);
        StartWith("");
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].title, "Adjustment for the vision-impaired.");
        EXPECT_EQ(script.asked()[1].title, "Option Declined.");
        EXPECT_EQ(common::ReadIniValue("GENERAL", "Use508Screen"), "False");
        EXPECT_FALSE(window->mnu508->isChecked());
    }
    window.reset();
    common::DialogScript none; // a second start asks nothing
    StartWith("");
    EXPECT_TRUE(none.asked().empty());
}

// The date is the last modification time of the running executable, here the test program itself,
// so the expected text is worked out from the same file rather than written down.
TEST(Splash, ShowsTheProgramFilesDateInTheGeneralDateForm) {
    reader::frmSplash splash;
    EXPECT_EQ(splash.lblDate->text().toStdString(), ("Compile Date: " + common::GeneralDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified())).toStdString());
}

// SplitSwitchWord works on its argument in place: it returns the action and leaves the path in the
// string. For "  /f/a.kwf   -t  " it returns "test" and leaves "/f/a.kwf", with the blanks on both
// sides gone.
TEST(SwitchWord, OnlyOneTrailingSwitchWordIsTakenOff) {
    struct Case {
        std::string line, path, action;
    };
    // A switch counts when it is a word of its own at the very end. In "/f/x-p/a-t" no blank
    // stands before "-t", so the line stays whole; in "/f/x -p/a.kwf -t" the "-p" belongs to a
    // folder name and stays. With "-p -t" just the last word goes, and "-p" remains in the path.
    const Case cases[] = {
        {"/f/a.kwf -p", "/f/a.kwf", "print"},
        {"/f/a.kwf -t", "/f/a.kwf", "test"},
        {"  /f/a.kwf   -t  ", "/f/a.kwf", "test"},
        {"/f/my-test/a.kwf", "/f/my-test/a.kwf", ""},
        {"/f/x-p/a-t", "/f/x-p/a-t", ""},
        {"/f/x -p/a.kwf -t", "/f/x -p/a.kwf", "test"},
        {"/f/a.kwf -p -t", "/f/a.kwf -p", "test"},
        {"-p", "", "print"},
    };
    for (const Case& c : cases) {
        // A copy is passed because the call changes the string, and the untouched line is still
        // needed for the failure message.
        std::string text = c.line;
        EXPECT_EQ(reader::SplitSwitchWord(text), c.action) << c.line;
        EXPECT_EQ(text, c.path) << c.line;
    }
}

// The minimised word has to be split off first. "/f/a.kwf -p -m" becomes "/f/a.kwf -p", whose last
// word SplitSwitchWord can then read as "print". The other way round, "/f/a.kwf -m -p" does not
// end in "-m" and comes back unchanged.
TEST(SwitchWord, ATrailingMinimisedWordIsTakenOffBeforeTheDocumentsSwitch) {
    struct Case {
        std::string line, rest;
        bool minimised;
    };
    const Case cases[] = {
        {"-m", "", true},
        {"  -m ", "", true},
        {"/f/a.kwf -m", "/f/a.kwf", true},
        {"/f/a.kwf -p -m", "/f/a.kwf -p", true},
        {"/f/a.kwf -m -p", "/f/a.kwf -m -p", false},
        {"/f/x -m/a.kwf", "/f/x -m/a.kwf", false},
        {"/f/a-m", "/f/a-m", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        std::string text = c.line;
        EXPECT_EQ(reader::SplitMinimisedWord(text), c.minimised) << c.line;
        EXPECT_EQ(text, c.rest) << c.line;
    }
}

TEST_F(ShellTest, TheMinimisedWordStartsTheWindowMinimisedWithItsDocumentOrWithout) {
    reader::frmMain& w = StartWith("-m");
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(w.CommandLineText, "") << "a start without a document, which shows the splash";
    EXPECT_FALSE(w.SurfaceLoaded());
    window.reset();

    // Both words take effect: "-m" comes off the end first, which leaves "-t" as the last word to
    // choose the test view.
    reader::frmMain& d = StartWith(Form() + " -t -m");
    EXPECT_TRUE(d.windowState() & Qt::WindowMinimized);
    ASSERT_TRUE(d.SurfaceLoaded());
    EXPECT_EQ(d.WindowColour(), QColor(0, 64, 64)) << "the test view";
    window.reset();

    // A start without the word gives a normal window, so the minimised state does not carry over
    // from the starts before.
    EXPECT_FALSE(StartWith("").windowState() & Qt::WindowMinimized);
}

TEST_F(ShellTest, ACommandLineOpensTheFormAndTheTestViewBlocksItsEntries) {
    const std::string form = Form();
    reader::frmMain& w = StartWith(form);
    ASSERT_TRUE(w.SurfaceLoaded());
    EXPECT_EQ(w.windowTitle(), "Intake.kwf -- Page 1");
    EXPECT_EQ(w.lblWhichPage->text(), "1 of 2");
    // The window colour tells the two views apart: this blue for the normal one, QColor(0, 64, 64)
    // for the test view below.
    EXPECT_EQ(w.WindowColour(), QColor(0, 0, 192));
    EXPECT_TRUE(w.mnuFileOpen->isVisible());
    window.reset();

    // "-t" inside a folder name stays part of the path; the last word switches to the test view.
    const std::string odd = folder.str() + "/my -t forms/";
    QDir().mkpath(QString::fromStdString(odd));
    QFile::copy(QString::fromStdString(form), QString::fromStdString(odd + "Intake.kwf"));
    reader::frmMain& t = StartWith(odd + "Intake.kwf -t");
    ASSERT_TRUE(t.SurfaceLoaded());
    EXPECT_EQ(t.WindowColour(), QColor(0, 64, 64));
    // The test view hides these menu entries, while the matching buttons further down stay in
    // place and are merely disabled. Printing remains available.
    for (QAction* hidden : {t.mnuFileOpen, t.mnuFileClose, t.mnuFileSave, t.mnuFileSaveAs, t.mnuEmail})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // The count starts at 1, the index under which the window tests find the first recent file.
    for (std::size_t i = 1; i < t.mnuFileMMRU.size(); ++i)
        EXPECT_FALSE(t.mnuFileMMRU[i]->isVisible());
    for (QPushButton* off : {t.cmdFile_Open, t.bttnClose, t.cmdFile_Save, t.cmdFile_SaveAs, t.cmdFile_Email})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(t.mnuFilePrint->isVisible());
    // With this flag set to 1, closing the document after its return deletes the form; the window
    // tests follow that path through FileClosingProcedure.
    EXPECT_EQ(t.Document()->DeleteFormAfterReturn, 1);
}

TEST_F(ShellTest, AStartWithADocumentGivesTheFirstFieldTheKeysBeforeTheSettleTick) {
    const std::string form = Form();
    for (const std::string& line : {form, form + " -m"}) {
        SCOPED_TRACE(line);
        reader::frmMain& w = StartWith(line);
        ASSERT_TRUE(w.SurfaceLoaded());
        // Focus changes may still be waiting in the event queue, so they are delivered before the
        // focus is looked at.
        QApplication::processEvents();
        // If the settle tick had already come, the focus found below could be its work, and the
        // test would no longer show that the start itself sets it.
        EXPECT_TRUE(w.tmrFix->isActive()) << "the settle tick is still to come";
        QWidget* first = w.Document()->Page().DefaultControl;
        ASSERT_NE(first, nullptr);
        // A minimised window holds no focus: the field takes it once the window is restored.
        const QWidget* focus = w.isMinimized() ? w.focusWidget() : QApplication::focusWidget();
        // A control may be built from several widgets, in which case the focus sits on a child of
        // the field rather than on the field itself.
        EXPECT_TRUE(focus && (focus == first || first->isAncestorOf(focus)))
            << (focus ? focus->objectName().toStdString() : "no focus");
        window.reset();
    }
}

// The window's paints during a start, and whether each showed the page.
class WindowPaints : public QObject {
public:
    // A filter on the application object sees the events of all widgets in this thread, so it can
    // be in place before the window exists.
    WindowPaints() { qApp->installEventFilter(this); }
    ~WindowPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        // The filter runs before the window handles the event, so the visibility noted is the one
        // this paint is about to show.
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<reader::frmMain*>(object))
                withPage.push_back(w->Surface().isVisible());
        // False passes the event on; returning true would swallow it and the paint would not
        // happen.
        return false;
    }
    // One entry is added per paint, in order, so front() is the first paint.
    std::vector<bool> withPage;
};

// The event loop served while page 1 builds comes before the window's first paint: the window waits
// with it for the page, rather than show an empty page area first.
TEST_F(ShellTest, AStartWithADocumentPaintsItsWindowFirstWithThePageInIt) {
    const std::string form = Form();
    // Must be declared before the start, or the first paints could go by unrecorded.
    const WindowPaints paints;
    reader::frmMain& w = StartWith(form);
    ASSERT_TRUE(w.SurfaceLoaded());
    // The first paint may come after the start has returned. The assertion also protects front()
    // below, which may not be called on an empty vector.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.withPage.empty(); }, testsupport::kGuardMs));
    EXPECT_TRUE(paints.withPage.front()) << "the first paint showed an empty page area";
    // A window whose updates were left switched off would no longer repaint itself.
    EXPECT_TRUE(w.updatesEnabled());
}

// The sound libraries stay out of a start, even on a page with a voice signature, until a device is
// asked for. Nothing before this test in this program asks for one.
TEST_F(ShellTest, TheSoundLibrariesLoadOnlyWhenAVoiceSignatureAsksForADevice) {
    const std::string page = fixture::PageText(fixture::TextBox(1, "Name", "L", 20, 40, 40, 1) +
                                               fixture::Signature(1, "", false, "", 100, 120));
    reader::frmMain& w = StartWith(Form({page}));
    ASSERT_TRUE(w.SurfaceLoaded());
    // The signature must really be on the page, otherwise the missing libraries would prove
    // nothing.
    ASSERT_NE(w.Surface().sgn[1], nullptr);
    QApplication::processEvents();
    for (const char* library : {"libQt6Multimedia", "libpulse", "libfillwright_sound"})
        EXPECT_FALSE(shelltest::Loaded(library)) << library;
    reader::SetAudioDevices(nullptr);
    const int outputs = reader::CurrentAudioDevices().OutputCount();
    // Zero outputs is a valid answer, so the test also passes on a machine without a sound device.
    EXPECT_GE(outputs, 0);
    for (const char* library : {"libQt6Multimedia", "libfillwright_sound"})
        EXPECT_TRUE(shelltest::Loaded(library)) << library;
}

TEST_F(ShellTest, AStartAfterACrashOffersTheBackupAndOpensIt) {
    const std::string form = Form();
    {
        reader::frmMain& w = StartWith(form);
        Type(1, "Unsaved");
        // This save carries the typed value into the backup, from which the last line of the test
        // reads it again.
        ASSERT_TRUE(w.Document()->DocumentSave(1));
        // The program ends without closing the document: Status stays ON and the backup stays.
        window.reset();
    }
    ASSERT_EQ(common::ReadIniValue("GENERAL", "Status"), "ON");
    common::DialogScript script;
    script.answer(common::MsgAnswer::Yes);
    reader::frmMain& w = StartWith("");
    // The timer is stopped and its handler called by hand, so the offer comes once and at a known
    // moment.
    w.tmrPage->stop();
    w.tmrPage_Timer();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Unfinished Business . . .");
    EXPECT_EQ(script.asked()[0].text,
              "This program did not shut down properly the last time it was used. Would you like to see the "
              "document that was open at the time?");
    ASSERT_TRUE(w.SurfaceLoaded());
    EXPECT_EQ(Text(1).Text(), "Unsaved");
}

TEST_F(ShellTest, AStartRemovesWhatASaveKilledMidwayLeftInTheDataAndDocumentsFolders) {
    // This start just makes the two folders, so that files can be put into them.
    StartWith("");
    window.reset();
    const std::string documents = base + "VelmoraVeruz/Documents/";
    shelltest::WriteAll(dataFolder + "Backup.kwf", "backup");
    shelltest::WriteAll(documents + "Survey.kwf", "survey");
    std::vector<std::string> left;
    // LeaveKilledWrite returns bare file names, so the folder of the file is put in front of each.
    for (const std::string& file : {dataFolder + "Backup.kwf", documents + "Survey.kwf"})
        for (const std::string& name : testsupport::LeaveKilledWrite(file))
            left.push_back(QFileInfo(QString::fromStdString(file)).absolutePath().toStdString() + "/" + name);
    // Two files with two leftovers each make four. Without this check an empty list would let the
    // loop below pass without testing anything.
    ASSERT_EQ(left.size(), 4u);
    StartWith("");
    for (const std::string& path : left)
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << path;
    // The clean-up may take the leftovers alone; the finished file beside them keeps its content.
    EXPECT_EQ(shelltest::ReadAll(documents + "Survey.kwf"), "survey");
}

// With an interval of 10, seven ticks on the first document and two on the second make nine, and
// no backup is written. The tenth tick writes it, though the second document has seen just three,
// so closing and opening must not set the count back.
TEST_F(ShellTest, TheBackupCountRunsOnAcrossDocuments) {
    const std::string form = Form();
    common::WriteProfileString(program + "config.ini", "GENERAL", "BackupInterval", "10");
    reader::frmMain& w = StartWith(form);
    ASSERT_EQ(w.BackupIntervalMinutes, 10);
    const QString backup = QString::fromStdString(dataFolder + "Backup.kwf");
    // The handler is called directly, and each call counts as one minute.
    for (int minute = 0; minute < 7; ++minute)
        w.tmrBackup_Timer();
    EXPECT_FALSE(QFile::exists(backup));
    ASSERT_TRUE(w.FileClosingProcedure());
    w.OpenFile(form);
    ASSERT_TRUE(w.SurfaceLoaded());
    for (int minute = 0; minute < 2; ++minute)
        w.tmrBackup_Timer();
    EXPECT_FALSE(QFile::exists(backup));
    w.tmrBackup_Timer();
    EXPECT_TRUE(QFile::exists(backup));
}

} // namespace

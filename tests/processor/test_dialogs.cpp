// The source address dialogs and the main window's address handling.
#include "FormDocuments.h"
#include "UserConfig.h"

#include "processor/frmMain.h"
#include "processor/frmSplash.h"
#include "processor/frmPasswords.h"
#include "tests/support/WindowCheck.h"

#include "common/dialogs/AddressDialogs.h"
#include "common/mail/StoredAddress.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/GeneralDate.h"
#include "common/text/Ini.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace processor;
using common::AddressFromStored;
using common::frmDirectory;
using common::frmEmail;
using common::frmSetFTP;
using common::StoredAddress;

// Collects every label that starts with the prefix and compares the whole list, so a missing date
// and a second one both fail. The expected date is that of the running executable, which here is
// the test program itself.
TEST(Splash, ShowsTheProgramFilesDateInTheGeneralDateForm) {
    processor::frmSplash splash;
    std::vector<std::string> dates;
    for (const QLabel* label : splash.findChildren<QLabel*>())
        if (label->text().startsWith("Compile Date:"))
            dates.push_back(label->text().toStdString());
    EXPECT_EQ(dates, std::vector<std::string>{("Compile Date: " + common::GeneralDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified())).toStdString()});
}

TEST(AddressDialogs, FtpParameters) {
    struct Case {
        std::string start;
        QString address, directory, logon, password;
    } cases[] = {
        {"", "", "", "", ""},
        {"AD= ftp.example.org |DR=/in|ID=ann|PW=pw|PN=21|TM=5", "ftp.example.org", "/in", "ann", "pw"},
        {"/home/ann/forms", "", "", "", ""},
        {"mail.example.org,ann,pw", "", "", "", ""},
    };
    for (const Case& c : cases) {
        frmSetFTP d(c.start);
        EXPECT_EQ(d.txtAddress->text(), c.address) << c.start;
        EXPECT_EQ(d.txtDirectory->text(), c.directory);
        EXPECT_EQ(d.txtLogon->text(), c.logon);
        EXPECT_EQ(d.txtPassword->text(), c.password);
        EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
    }
    // OK builds the address anew from the dialog, with all six keys written even when nothing was
    // entered.
    frmSetFTP empty("");
    QTest::mouseClick(empty.bttnOK, Qt::LeftButton);
    EXPECT_EQ(empty.address(), "AD=|DR=|ID=|PW=|PN=|TM=");
    // Cancel hands back the text the dialog was opened with: the edit is dropped, and the keys
    // missing from "AD=a|DR=b" are not filled in as OK would do.
    frmSetFTP cancelled("AD=a|DR=b");
    cancelled.txtAddress->setText("changed");
    QTest::mouseClick(cancelled.bttnCancel, Qt::LeftButton);
    EXPECT_EQ(cancelled.address(), "AD=a|DR=b");
}

TEST(AddressDialogs, Mailbox) {
    frmEmail d(" pop.example.org , ann@example.org ,pw");
    EXPECT_EQ(d.txtPOP_Server->text(), "pop.example.org");
    // Blanks are trimmed from typed text as well as from the address passed in, so the three parts
    // are joined by bare commas.
    d.txtAccount->setText("  bob@example.org ");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.address(), "pop.example.org,bob@example.org,pw");
    // A folder path is no mailbox address, so the server box starts empty, yet Cancel still
    // returns the path unchanged.
    frmEmail folder("/home/ann/forms");
    EXPECT_TRUE(folder.txtPOP_Server->text().isEmpty());
    QTest::mouseClick(folder.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(folder.address(), "/home/ann/forms");
}

TEST(AddressDialogs, FolderPickerStartsAtAFolder) {
    testsupport::TempFolder wf;
    // An FTP address names no local folder, so the picker starts at the root. An empty address
    // starts at the folder given as the second argument, and OK then returns that folder.
    frmDirectory onFtp("AD=host|DR=x", wf.str());
    EXPECT_EQ(onFtp.currentPath(), "/");
    frmDirectory onEmpty("", wf.str());
    EXPECT_EQ(onEmpty.currentPath(), wf.path());
    QTest::mouseClick(onEmpty.bttnOK, Qt::LeftButton);
    EXPECT_EQ(onEmpty.address(), wf.str());
}

TEST(MainWindow, ShowsTheShortFormOfTheSavedAddressAndSavesOnClose) {
    // Has to be in place before any window saves a password, because the key for stored passwords
    // is kept in the folder it redirects. Declared outside the loop, it serves all the cases.
    testconfig::UserConfig config;
    struct Case {
        // An empty `clear` means that the address holds no password, and the search for it is
        // skipped. The last case is neither FTP, mailbox nor folder: the window shows nothing for
        // it but still keeps the text.
        std::string saved, shown, clear; // `clear`: the password as it must not be stored
    } cases[] = {
        {"AD=ftp.example.org|DR=in|ID=a|PW=p|PN=|TM=", "AD=ftp.example.org", "|PW=p|"},
        {"pop.example.org,ann@example.org,pw", "pop.example.org", ",pw"},
        {"/home/ann/forms", "/home/ann/forms", ""},
        {"plainword", "", ""},
    };
    for (const Case& c : cases) {
        testdocs::WorkingFolder wf;
        // The settings are written before the window is made, since the checks right after
        // construction expect it to have taken them up.
        common::WriteIniValue("Current", "Interval", "0");
        common::WriteIniValue("Current", "Path", c.saved);
        common::WriteIniValue("Current", "Server", "An FTP Server");
        frmMain window(wf.path);
        EXPECT_EQ(window.txtDocument->text().toStdString(), c.shown) << c.saved;
        EXPECT_EQ(window.storedAddress(), c.saved);
        EXPECT_EQ(window.cboFileDestination->currentText(), "An FTP Server");
        EXPECT_EQ(window.windowTitle(), "Sortwright 3.1 -- Tarvelle");
        EXPECT_FALSE(window.Timer1->isActive()) << "interval 0: no scanning";
        window.cboInterval->setCurrentText("7");
        // Closing is what writes the settings, so they are read back only after this call.
        window.close();
        EXPECT_EQ(common::ReadIniValue("Current", "Interval"), "7");
        const std::string stored = common::ReadIniValue("Current", "Path");
        // The stored text may differ from the saved one because its password is protected, so it
        // is turned back by AddressFromStored before the comparison. The search below then looks
        // at the raw stored text.
        EXPECT_EQ(AddressFromStored(stored), c.saved);
        if (!c.clear.empty()) {
            EXPECT_EQ(stored.find(c.clear), std::string::npos) << "the password is kept protected";
        }
    }
}

TEST(MainWindow, RunNowFilesAndCountsAndDropsNoButtons) {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    common::WriteIniValue("Current", "Interval", "0");
    common::WriteIniValue("Current", "Path", wf.path + "LocalInbox");
    common::WriteIniValue("Current", "Server", "My PC or LAN");
    // A document without content is enough here: it is rejected, which gives one rejected form and
    // none processed.
    testdocs::Write(wf.inbox() + "x.kwf", "");
    frmMain window(wf.path);
    QTest::mouseClick(window.bttnRun, Qt::LeftButton);
    EXPECT_EQ(window.lblReport2->text(), "Number of forms in the Rejected Files directory: 1");
    EXPECT_EQ(window.lblReport1->text(), "Number of forms in the Processed Files directory: 0");
    EXPECT_TRUE(window.bttnRun->isEnabled());
    EXPECT_EQ(window.windowTitle(), "Sortwright 3.1 -- Tarvelle");
    EXPECT_FALSE(window.framReport->isVisible());
    // At 100 the meter is drawn wider than the box around it. The wait below keeps the event loop
    // running, without which the timer that empties the meter could not fire.
    window.SetBar(100);
    EXPECT_GT(window.shpMeter->width(), window.pctMeter->width()) << "full for a moment";
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.shpMeter->width() == 0; }, testsupport::kGuardMs))
        << "emptied by its timer, not by a wait";
}

namespace {

// A returned form that the run stores, one of its own for each name.
std::string Stored(const std::string& name) {
    testdocs::DocumentPlan plan;
    // The guid is made from the name, so the documents of one run differ from each other: "a.kwf"
    // gives "G-a.kwf".
    plan.guid = "G-" + name;
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", name))};
    return testdocs::Document(plan);
}

} // namespace

// Every run ends in a line on the window: what it stored and rejected, or that nothing was waiting.
TEST(MainWindow, EveryRunSaysWhatItDid) {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    common::WriteIniValue("Current", "Interval", "0");
    common::WriteIniValue("Current", "Path", wf.path + "LocalInbox");
    common::WriteIniValue("Current", "Server", "My PC or LAN");
    // One window serves all the cases, so their order matters. The last empty run comes after
    // three stored forms and shows that the count and the note start afresh instead of keeping the
    // earlier result.
    frmMain window(wf.path);
    window.show();
    // The buttons stay where they were when the line appears: a second click by habit still hits.
    const QPoint run = window.bttnRun->mapTo(&window, QPoint());
    struct Case {
        const char* name;
        std::vector<std::string> documents; // put in the inbox before the run, empty ones rejected
        int handled;
        QString note;
    } cases[] = {{"empty inbox", {}, 0, "No returned forms were waiting."},
                 {"one rejected", {"x.kwf"}, 1, "0 forms stored, 1 rejected: it holds no data"},
                 {"three stored", {"a.kwf", "b.kwf", "c.kwf"}, 3, "3 forms stored, 0 rejected"},
                 {"empty again", {}, 0, "No returned forms were waiting."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected count picks the content: a case that handles more than one form gets real
        // documents, while the case with one gets an empty file, which is rejected.
        for (const std::string& name : c.documents)
            testdocs::Write(wf.inbox() + name, c.handled > 1 ? Stored(name) : std::string());
        QTest::mouseClick(window.bttnRun, Qt::LeftButton);
        EXPECT_EQ(window.processor().HandledThisRun(), c.handled);
        EXPECT_EQ(window.statusBar()->currentMessage(), c.note);
        EXPECT_EQ(window.windowTitle(), "Sortwright 3.1 -- Tarvelle");
        // Lets pending layout work take effect first, so that a button moved by the new message
        // would be noticed.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.bttnRun->mapTo(&window, QPoint()), run);
    }
}

// Once the password editor closes, the forms rejected for a password are offered to be taken again: Yes
// puts them back into the inbox and says so, No leaves them; a list without such forms asks nothing.
TEST(MainWindow, ThePasswordEditorOffersTheFormsRejectedForAPassword) {
    testdocs::WorkingFolder wf;
    frmMain window(wf.path);
    // The click does not return until the modal editor has closed. The closing is therefore queued
    // beforehand with a zero timer, which fires inside the editor's own event loop; queued after
    // the click, it would never be reached.
    const auto editPasswords = [&] {
        QTimer::singleShot(0, [] {
            if (QWidget* editor = QApplication::activeModalWidget())
                editor->close();
        });
        QTest::mouseClick(window.cmdPasswordEdit, Qt::LeftButton);
    };
    {
        // Nothing has been rejected yet, so closing the editor must ask no question.
        common::DialogScript dialogs;
        editPasswords();
        EXPECT_TRUE(dialogs.asked().empty());
    }
    // Both files are empty, so it is the ending of the name that tells them apart. Only the first
    // was rejected for a password and counts in the question.
    testdocs::Write(wf.rejected() + "a_SW_NEEDS_PASSWORD.kwf", "");
    testdocs::Write(wf.rejected() + "b_FRM_HAS_NO_DATA.kwf", "");
    // No has to come first, as Yes moves the form away. That the second round asks about 1 form
    // again shows that No left it in place.
    for (const common::MsgAnswer answer : {common::MsgAnswer::No, common::MsgAnswer::Yes}) {
        common::DialogScript dialogs;
        dialogs.answer(answer);
        editPasswords();
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].text, "1 returned form was rejected for want of a password. Do you want to take it "
                                           "again with the password list as it is now?");
    }
    // Going back to the inbox strips the reason from the name: a_SW_NEEDS_PASSWORD.kwf becomes
    // a.kwf. The form rejected for another reason stays where it was.
    EXPECT_EQ(testdocs::Files(wf.inbox()), std::vector<std::string>{"a.kwf"});
    EXPECT_EQ(testdocs::Files(wf.rejected()), std::vector<std::string>{"b_FRM_HAS_NO_DATA.kwf"});
    EXPECT_EQ(window.statusBar()->currentMessage(), "1 rejected form is back in the inbox: Run NOW takes it.");
}

TEST(MainWindow, CountsFormDocuments) {
    testsupport::TempFolder f;
    for (const char* n : {"a.kwf", "B.KWF", "xkwf", "a.kwf.bak"})
        testdocs::Write(f.str() + "/" + n, "");
    // Three of the four names count. A folder that does not exist gives 0 instead of an error.
    EXPECT_EQ(frmMain::CountFiles(f.str() + "/"), 3);
    EXPECT_EQ(frmMain::CountFiles(f.str() + "/missing/"), 0);
}

// Every window of Sortwright, opened in turn, shows its texts whole at the default font, a wrapped note
// on all its lines, and keeps its controls inside.
TEST(MainWindow, EveryWindowShowsItsTextsWhole) {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    // Interval 0 keeps the main window from scanning while the event loop runs in the waits below.
    common::WriteIniValue("Current", "Interval", "0");
    frmMain main(wf.path);
    frmSetFTP ftp("AD=host|DR=/in|ID=ann|PW=pw|PN=21|TM=5000");
    frmEmail mail("pop.example.org,ann@example.org,pw");
    frmDirectory folder(wf.path, wf.path);
    frmPasswords passwords(main.processor().passwords);
    for (QWidget* w : std::initializer_list<QWidget*>{&main, &ftp, &mail, &folder, &passwords}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        // The window has to be on screen before it is examined, since its layout is settled only
        // when it is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the findings themselves.
        EXPECT_EQ(testsupport::WindowFindings(w, true), std::vector<std::string>{});
        // Hidden again so that the windows are looked at one at a time.
        w->hide();
    }
}


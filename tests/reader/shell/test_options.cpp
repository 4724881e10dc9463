// The option menus and the shell's small routines: what each stores in config.ini, and the text
// helpers the page commands share.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/accessible/frm508.h"
#include "tests/support/Waits.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

using common::MsgAnswer;
using shelltest::ShellTest;

// Drives the option menus, address box, progress strip and reading window of a started main
// window, then the free routines of reader::modMain. A window test queues its dialog answers in a
// DialogScript, calls a handler or triggers an action, and reads the result back from the widgets
// and from the GENERAL section of the ini file. The fixture starts the window with an empty
// argument, so no document is open until a test opens one. The ShellHelpers tests at the end need
// no window.
class OptionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartWith("");
        // Several tests below spin the event loop while they wait; a running page timer would tick
        // in the middle of them.
        window->tmrPage->stop();
    }
};

TEST_F(OptionsTest, BackupIntervalTakesSixteenBitNumbersAndIgnoresTheRest) {
    struct Case {
        std::optional<QString> answer;
        int stored;
    };
    // No row expects 10, so the first row passes only if its answer was really taken.
    window->BackupIntervalMinutes = 10;
    // The rows build on each other: a refused answer shows as the value of the row before. 7.5 is
    // rounded to 8, then "abc" and a cancel leave 8; -5 is accepted, and 40000, above the
    // sixteen-bit limit of 32767, leaves -5.
    const Case cases[] = {{QString("15"), 15}, {QString("0"), 0},     {QString("7.5"), 8}, {QString("abc"), 8},
                          {std::nullopt, 8},   {QString("-5"), -5},   {QString("40000"), -5}};
    for (const Case& c : cases) {
        // A new script for each row keeps asked()[0] the prompt of that row.
        common::DialogScript script;
        script.answer(c.answer);
        window->mnuBackup_Click();
        EXPECT_EQ(window->BackupIntervalMinutes, c.stored) << (c.answer ? c.answer->toStdString() : "cancel");
        EXPECT_EQ(common::ReadIniValue("GENERAL", "BackupInterval"), std::to_string(c.stored));
        EXPECT_EQ(script.asked()[0].title, "Backup Interval");
    }
}

TEST_F(OptionsTest, ChecksMirrorTheSettingsTheyWrite) {
    window->mnuEmailWithOutlook2->trigger();
    EXPECT_EQ(common::ReadIniValue("GENERAL", "EmailClient"), "Outlook2");
    // The mail clients exclude each other: choosing one must clear the other three.
    for (QAction* a : {window->mnuEmailWithMAPI, window->mnuEmailWithOutlook, window->mnuEmailWithOutlookExpress})
        EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(window->mnuEmailWithOutlook2->isChecked());

    window->mnuKeyboard->trigger();
    EXPECT_TRUE(window->pctKeyboardShell->isVisible());
    EXPECT_EQ(common::ReadIniValue("GENERAL", "ShowTouchscreenKeys"), "True");
    window->mnuKeyboard->trigger();
    EXPECT_FALSE(window->pctKeyboardShell->isVisible());
    EXPECT_EQ(common::ReadIniValue("GENERAL", "ShowTouchscreenKeys"), "False");

    // setChecked does not emit triggered, so this only fixes the starting state. The first trigger
    // then goes from on to off and stores 0, the second goes back on and stores -1.
    window->mnuLog->setChecked(true);
    window->mnuLog->trigger();
    EXPECT_EQ(common::ReadIniValue("GENERAL", "SessionLog"), "0");
    EXPECT_EQ(reader::modMain::SessionLogFlag(), 0);
    window->mnuLog->trigger();
    EXPECT_EQ(common::ReadIniValue("GENERAL", "SessionLog"), "-1");

    // A fresh window checks what was stored.
    window.reset();
    // The old window is destroyed first, so no check mark can carry over from its actions.
    StartWith("");
    EXPECT_TRUE(window->mnuEmailWithOutlook2->isChecked());
    EXPECT_FALSE(window->mnuEmailWithMAPI->isChecked());
    EXPECT_TRUE(window->mnuLog->isChecked());
}

TEST_F(OptionsTest, HomePageEntries) {
    {
        common::DialogScript script;
        script.answer(std::optional<QString>("   http://example.org/home.kwf"));
        window->mnuHomePageKeyIn_Click();
        EXPECT_EQ(common::ReadIniValue("GENERAL", "HomePage"), "http://example.org/home.kwf");
        EXPECT_EQ(script.asked()[0].text, "Enter the Home Page Address below:");
    }
    {
        common::DialogScript script;
        // An empty optional plays the cancelled dialog, which must leave the stored address alone.
        script.answer(std::optional<QString>());
        window->mnuHomePageKeyIn_Click();
        EXPECT_EQ(common::ReadIniValue("GENERAL", "HomePage"), "http://example.org/home.kwf");
    }
    window->cboAddress->setEditText("  /forms/a.kwf");
    window->mnuHomePageSetCurrent_Click();
    EXPECT_EQ(common::ReadIniValue("GENERAL", "HomePage"), "/forms/a.kwf");
    // Blanks alone count as no address, so the earlier entry stays instead of being overwritten
    // with nothing.
    window->cboAddress->setEditText("   ");
    window->mnuHomePageSetCurrent_Click();
    EXPECT_EQ(common::ReadIniValue("GENERAL", "HomePage"), "/forms/a.kwf");

    // Get Page with an empty address asks first; No does nothing.
    window->cboAddress->setEditText("");
    common::DialogScript script;
    script.answer(MsgAnswer::No);
    window->bttnGetForm_Click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "There is no URL cited. Do you want to go to your home page?");
    EXPECT_EQ(script.asked()[0].title, "Question...");
}

TEST_F(OptionsTest, TheProgressStripAndTheBusyIcon) {
    window->SetBar(50);
    EXPECT_FALSE(window->pctBlueBar->isHidden());
    // The argument is a percentage of the strip's width: 50 fills half of it.
    EXPECT_EQ(window->lblBlueBar->width(), window->pctBlueBar->width() / 2);
    window->SetBar(0);
    EXPECT_TRUE(window->pctBlueBar->isHidden());
    window->SetBar(100); // full, then hidden by a timer: nothing waits for it
    EXPECT_FALSE(window->pctBlueBar->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->pctBlueBar->isHidden(); }, testsupport::kGuardMs));

    std::vector<int> frames;
    // Eight calls are one more than the seven pictures, so the last must repeat the first whatever
    // picture the cycle began on.
    for (int i = 0; i < 8; ++i) {
        window->AnimateBusyIcon(true);
        frames.push_back(window->pctAnim->property("Frame").toInt());
        EXPECT_FALSE(window->pctAnim->pixmap().isNull());
    }
    EXPECT_EQ(frames[7], frames[0]); // seven pictures, then round again
    // Frames run from 1 to 7: after 3 comes 3 % 7 + 1 = 4, after 7 comes 7 % 7 + 1 = 1.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - 1] % 7 + 1);
}

TEST_F(OptionsTest, BrowseCountAndButtonSets) {
    // Two is the highest count tried that leaves both buttons off; three turns them on.
    window->SetBrowseCount(2);
    EXPECT_FALSE(window->cmdWB_Back->isEnabled());
    EXPECT_FALSE(window->cmdWB_Next->isEnabled());
    window->SetBrowseCount(3);
    EXPECT_TRUE(window->cmdWB_Back->isEnabled());
    window->ArrangeButtons(); // no document: only Back and Next follow the count
    EXPECT_TRUE(window->cmdWB_Next->isEnabled());
}

TEST_F(OptionsTest, TheTextReaderOptionShowsTheReadingWindowOverEveryOpenedDocument) {
    // Looks the window up afresh at each call, so a closed one reads as null and no stale pointer
    // is kept.
    const auto reading = [this] { return window->findChild<reader::frm508*>("frm508"); };
    window->show();
    window->mnu508->trigger();
    ASSERT_NE(reading(), nullptr);
    EXPECT_TRUE(reading()->isVisible());
    EXPECT_EQ(common::ReadIniValue("GENERAL", "Use508Screen"), "True");
    // Closing the window keeps the option; the next document opened shows it again.
    reading()->bttnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&reading] { return reading() == nullptr; }, testsupport::kGuardMs));
    window->OpenFile(Form());
    ASSERT_NE(reading(), nullptr);
    reader::frm508& w = *reading();
    // The window's own timer has to fire before its buttons are pressed.
    EXPECT_TRUE(testsupport::TimerFired(w.tmr));
    w.bttnNext->click();
    EXPECT_EQ(w.lbx(0).toPlainText().left(22), "This text box is Name.");
    w.bttnNextPage->click();
    // Turning the page in the reading window turns the document's page too.
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
    EXPECT_EQ(w.lbx(0).toPlainText().left(23), "You are now on page 2. ");
    // Once open, the window is only brought forward.
    window->mnu508->trigger();
    window->mnu508->trigger();
    EXPECT_EQ(window->findChildren<reader::frm508*>().size(), 1);
}

TEST(ShellHelpers, TextAndPathRoutines) {
    using namespace reader::modMain;
    EXPECT_EQ(FieldNameToWords("abc"), "abc");
    // A capital inside the name starts a new word and the first letter is raised, yet the
    // all-lowercase "abc" above stays as it is.
    EXPECT_EQ(FieldNameToWords("homePhoneNumber"), "Home Phone Number");
    EXPECT_EQ(FieldNameToWords("FirstName"), "First Name");
    // An underscore becomes a space, and a run of capitals keeps only its first.
    EXPECT_EQ(FieldNameToWords("SSN_Number"), "Ssn Number");
    // The sign of the old row is ignored: -3 matches (3), at every place it occurs.
    EXPECT_EQ(ReplaceRowNumber("Total(3)+Qty(3)", -3, 4), "Total(4)+Qty(4)");
    // The whole number must match; the 3 at the end of 13 does not count.
    EXPECT_EQ(ReplaceRowNumber("A(13)", 3, 4), "A(13)");
    EXPECT_EQ(StripTipText("  Your name  ", "Your name"), "");
    EXPECT_EQ(StripTipText("\t Ada \r\n", "Your name"), "Ada");
    // With no tip to compare, the text comes back untouched, blanks included.
    EXPECT_EQ(StripTipText("  Ada  ", ""), "  Ada  ");
    EXPECT_EQ(GetFileTitle("http://x/a.kwf"), "a.kwf");
    // For a path ending in a separator this returns the whole path, while GetUrlFileName returns
    // an empty string.
    EXPECT_EQ(GetFileTitle("C:\\Veruz\\"), "C:\\Veruz\\");
    EXPECT_EQ(GetUrlFileName("C:\\Veruz\\"), "");
    EXPECT_EQ(GetFolder("/home/ann/a.kwf"), "/home/ann/");
    EXPECT_EQ(GetFolder("a.kwf"), "");
    const std::string guid = GetGUID();
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(GetWorkstationTime().size(), 14u);
}

TEST(ShellHelpers, TheSessionLogIsWrittenOnlyWhileTheFlagIsMinusOne) {
    testsupport::TempFolder data;
    reader::modMain::SetFolders(data.str() + "/", data.str() + "/");
    // 1 is tried as well as 0 because a plain nonzero test would log for it. Both run before -1,
    // which creates the file.
    for (int flag : {1, 0}) {
        reader::modMain::SetSessionLogFlag(flag);
        reader::modMain::WriteSysLog("line");
        EXPECT_FALSE(QFile::exists(data.file("SysLog.log"))) << flag;
    }
    reader::modMain::SetSessionLogFlag(-1);
    reader::modMain::WriteSysLog("line");
    EXPECT_NE(shelltest::ReadAll(data.str() + "/SysLog.log").find(" -- line\r\n"), std::string::npos);
}

} // namespace

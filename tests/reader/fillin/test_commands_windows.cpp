// Push-button commands that open windows or addresses: the option list pressing buttons by caption,
// help pages that must lie in the help folder, and the addresses of the web commands.
#include "tests/reader/fillin/CommandFixture.h"

#include "reader/fillin/frmOptions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace fixture;

namespace {

// Checks what push-button command lists open and what they leave behind: a list of captions, an
// input box, a help page or a web address. Each test that runs a command opens a page first, then
// hands Run the text a button would carry. Results are read from where the command leaves them:
// the option window found under the shell's window, the text box Said, the session value, or the
// help pages and addresses recorded by host. Dialogs are answered by a DialogScript that has to
// exist before Run and afterwards tells what was asked.
TEST(OptionList, EachWholeCaptionIsListedOnceInOrder) {
    struct Case {
        QString list;
        QStringList shown;
    };
    // Captions are split at ^ and compared whole and by case, so Save is still listed after Save
    // As, and yes after Yes. Empty parts are dropped: "A^^B^" gives A and B, and an empty list
    // gives no entry at all.
    const Case cases[] = {
        {"Yes^No^Yes", {"Yes", "No"}},
        {"Save As^Save", {"Save As", "Save"}},
        {"Save^Save As", {"Save", "Save As"}},
        {"A^^B^", {"A", "B"}},
        {"Yes^yes", {"Yes", "yes"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader::frmOptions::OptionCaptions(c.list), c.shown) << c.list.toStdString();
}

// Every button writes a different text into Said, so that text tells which one was pressed. Two
// buttons share the caption No, which makes the order of the search visible: "no 3" comes from the
// first, "no 4" from the second.
class OptionListTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        OpenPages(TextBox(1, "Said", "L", 30, 40, 40, 1) + Button(2, "Yes", "InsertText:Said(0)^yes", 440) +
                  Button(3, "No", "InsertText:Said(0)^no 3", 470) + Button(4, "No", "InsertText:Said(0)^no 4", 500));
    }
    reader::frmOptions* Window() { return shell.window.findChild<reader::frmOptions*>("frmOptions"); }
    void Choose(const QString& caption) {
        reader::frmOptions* w = Window();
        ASSERT_NE(w, nullptr);
        const auto items = w->LstOptions->findItems(caption, Qt::MatchExactly);
        // A caption that isn't listed clears the current item, so Select is clicked with nothing
        // chosen.
        w->LstOptions->setCurrentItem(items.isEmpty() ? nullptr : items[0]);
        QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        // Callers look the window up again right after this, so the events left by the click are
        // handled first.
        QApplication::processEvents();
    }
};

TEST_F(OptionListTest, ChoosingACaptionPressesTheFirstButtonOfThatCaption) {
    struct Case {
        QString chosen, said;
    };
    // Maybe is listed but no button carries it, and the empty caption matches no entry. Both leave
    // Said at "kept", yet the window closes as it does after a real choice.
    for (const Case& c : {Case{"No", "no 3"}, Case{"Yes", "yes"}, Case{"Maybe", "kept"}, Case{"", "kept"}}) {
        SCOPED_TRACE(c.chosen.toStdString());
        Text(1).SetText("kept");
        Run("OptionListBox:Yes^No^Maybe|InsertText:Said(0)^kept");
        ASSERT_NE(Window(), nullptr);
        EXPECT_TRUE(Window()->isVisible());
        EXPECT_EQ(Text(1).Text(), "kept"); // the list went on while the window is open
        Choose(c.chosen);
        EXPECT_EQ(Text(1).Text(), c.said);
        EXPECT_EQ(Window(), nullptr); // it closed itself
    }
}

// Both commands open the same window. While it is open with Yes and No, a list of just No changes
// nothing, so the count stays 2; only after closing does the same command show its single entry.
TEST_F(OptionListTest, ASecondListWhileOpenKeepsTheShownEntriesForNow) {
    Run("ConsolidateButtonsInListBox:Yes^No");
    Run("OptionListBox:No");
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->LstOptions->count(), 2);
    Window()->close();
    QApplication::processEvents();
    Run("OptionListBox:No");
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->LstOptions->count(), 1);
    Choose("No");
    EXPECT_EQ(Text(1).Text(), "no 3");
}

TEST_F(CommandTest, AnInputBoxIsTitledByTheTextBeforeTheTildeAndItsAnswerIsTheSessionValue) {
    OpenPages(TextBox(1, "Said", "L", 30, 40, 40, 1));
    struct Case {
        std::string parameter, title, prompt;
        std::optional<QString> answer;
    };
    // The first tilde parts title from prompt, and whatever follows a second tilde is dropped.
    // Without a tilde the whole parameter is the prompt and the title is "Input Needed".
    const Case cases[] = {
        {"Who is filling in?", "Input Needed", "Who is filling in?", "Ann"},
        {"Names~Who is filling in?", "Names", "Who is filling in?", "Bob"},
        {"Names~Who is filling in?~Question~more", "Names", "Who is filling in?", "Cy"},
        {"Names~Who is filling in?", "Names", "Who is filling in?", std::nullopt}, // cancelled: empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // A value left from before shows that cancelling overwrites the session value with an
        // empty one instead of keeping it.
        state.SysVarSession = "old";
        common::DialogScript script;
        script.answer(c.answer);
        Run("InputBoxToVariable:" + c.parameter);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].kind, common::DialogKind::Input);
        EXPECT_EQ(script.asked()[0].title.toStdString(), c.title);
        EXPECT_EQ(script.asked()[0].text.toStdString(), c.prompt);
        EXPECT_TRUE(script.asked()[0].value.isEmpty());
        EXPECT_EQ(state.SysVarSession.toStdString(), c.answer.value_or(QString()).toStdString());
    }
}

TEST_F(CommandTest, OnlyAPageOfTheHelpFolderIsShown) {
    const QString help = QString::fromStdString(folder.str()) + "/program/help/";
    ASSERT_TRUE(QDir().mkpath(help));
    QFile page(help + "fillwright_welcome.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html>Welcome</html>");
    page.close();
    // This file really exists one level above the help folder, so the rows naming it are refused
    // for where it lies and not because it is missing.
    QFile outside(QString::fromStdString(folder.str()) + "/program/secret.html");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The program folder is shared by the whole process, so the old one is kept here and put back
    // at the end for the tests that follow.
    const std::string before = common::ProgramFolder();
    common::SetProgramFolder(folder.str() + "/program/");
    OpenPages(TextBox(1, "Said", "L", 30, 40, 40, 1));
    struct Case {
        std::string topic;
        bool shown;
    };
    // A topic may start with a slash and differ in case, but it must name an existing file
    // directly in the help folder. Parent steps with either slash, subfolders, web addresses,
    // missing pages, text around the name and an empty topic are all turned down.
    const Case cases[] = {
        {"/fillwright_welcome.html", true},
        {"Fillwright_Welcome.HTML", true},
        {"/../secret.html", false},
        {"..\\secret.html", false},
        {"/sub/fillwright_welcome.html", false},
        {"http://example.invalid/fillwright_welcome.html", false},
        {"/fillwright_missing.html", false},
        {"calc.exe & fillwright_welcome.html", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        host.helpPages.clear();
        common::DialogScript script;
        // Only a refusal brings up a message box, so only those rows put an answer in the script.
        if (!c.shown)
            script.answer(common::MsgAnswer::OK);
        Run("MenuHelpItem:" + c.topic);
        if (c.shown) {
            ASSERT_EQ(host.helpPages.size(), 1u);
            // The host gets the full path in the file's own spelling, even for the topic written
            // Fillwright_Welcome.HTML.
            EXPECT_EQ(host.helpPages[0], QFileInfo(help + "fillwright_welcome.html").absoluteFilePath());
        } else {
            EXPECT_TRUE(host.helpPages.empty());
            ASSERT_EQ(script.asked().size(), 1u);
            EXPECT_EQ(script.asked()[0].title, "Macro Switch Procedure");
        }
    }
    common::SetProgramFolder(before);
}

class WebCommandTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // page 1 shown; page 2 stored, with a repeating field that the commands leave out
        OpenPages(TextBox(1, "First_Name", "L", 30, 40, 40, 1) + TextBox(2, "Note", "L", 30, 40, 80, 2),
                  {PageText(TextBox(1, "City", "L", 30, 40, 40, 1, "Oslo") +
                            With(TextBox(2, "Item", "L", 30, 40, 80, 2, "pen"), {{"IsRepeatingField", "-1"}}))});
        // A fixed id lets the address tests expect an exact value for [SysFormID].
        doc->DocumentGUID = "ABCDEF0123456789ABCDEF0123456789";
    }
};

// Fields of the shown page come first, then those of the stored page. City=Oslo ends the pattern,
// so the repeating field Item of page 2 must not follow. In names and values a space becomes +,
// and other signs become % codes: "Ann & Bo" is sent as Ann+%26+Bo, and First_Name as
// First%5FName.
TEST_F(WebCommandTest, APostCarriesTheIdentityTheTimeAndEveryFieldEncoded) {
    Text(1).SetText("Ann & Bo");
    Text(2).SetText("a=b|c");
    Run("HTTPPost:http://127.0.0.1:9/Receive.Asp");
    ASSERT_EQ(host.addresses.size(), 1u);
    const QString mac = QString::fromStdString(shell.macAddress());
    // Group 1 holds the form id and group 2 the date. The blank before the equals sign of
    // sw_Form_ID is part of the expected address. The machine's address is escaped so that its
    // characters match literally.
    const QRegularExpression shape(
        "^http://127\\.0\\.0\\.1:9/Receive\\.Asp\\?sw_ID_of_Returner=" + QRegularExpression::escape(mac) +
        "&sw_Form_ID =([0-9A-F]{32})&sw_Date_of_Return=(\\d{8})&sw_Time_of_Return=\\d\\d%3A\\d\\d%3A\\d\\d"
        "&First%5FName=Ann\\+%26\\+Bo&Note=a%3Db%7Cc&City=Oslo$");
    const auto match = shape.match(host.addresses[0]);
    ASSERT_TRUE(match.hasMatch()) << host.addresses[0].toStdString();
    EXPECT_EQ(match.captured(2), QDate::currentDate().toString("yyyyMMdd"));

    Run("HTTPPost:http://127.0.0.1:9/Receive.Asp");
    ASSERT_EQ(host.addresses.size(), 2u);
    EXPECT_NE(shape.match(host.addresses[1]).captured(1), match.captured(1)); // a new form id every post
}

TEST_F(WebCommandTest, AnAddressTemplateTakesFieldsAndSystemValuesInAnyCaseAndKeepsItsOwn) {
    Text(1).SetText("Ann Lee");
    Text(2).SetText("");
    state.SysVarSession = "S&1";
    struct Case {
        std::string list;
        QString address;
    };
    // In a Qt date format only the lower-case d stands for the day, so the D of %2D stays as text
    // while yyyy, MM and dd are filled in.
    const QString today = QDate::currentDate().toString("yyyy%2DMM%2Ddd"); // "-" goes encoded
    // Names in brackets match in any case, and a field name may be written encoded, as in
    // First%5fName. Values are encoded on the way in: "S&1" becomes S%261. An empty field and an
    // empty pair of brackets both leave nothing. In the last row both bracketed names stay in the
    // address as written.
    const Case cases[] = {
        {"GoToHTTPAddress:http://Host/Form.kwf?Who=[First%5fName]&In=[CITY]&Id=[SysFormID]",
         "http://Host/Form.kwf?Who=Ann+Lee&In=Oslo&Id=ABCDEF0123456789ABCDEF0123456789"},
        {"GoToHTTPAddress:http://Host/x?d=[SysDate]&D=[sysdate]&s=[SYSVARSESSION]&n=[Note][]",
         "http://Host/x?d=" + today + "&D=" + today + "&s=S%261&n="},
        {"GoToHTTPAddress:http://Host/x?c=[SysVarCalDate]&w=[First_Name]", "http://Host/x?c=[SysVarCalDate]&w=[First_Name]"},
    };
    for (const Case& c : cases) {
        host.addresses.clear();
        Run(c.list);
        ASSERT_EQ(host.addresses.size(), 1u) << c.list;
        EXPECT_EQ(host.addresses[0], c.address) << c.list;
    }
}

} // namespace

// Push buttons' command lists run through the real main window: calculations, page commands, the
// mandatory check, hidden buttons, and the interpreter's own rules for splitting and stopping.
#include "tests/reader/shell/ShellFixture.h"
#include "tests/reader/shell/WebServer.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/FieldReferences.h"
#include "reader/fillin/Tokens.h"
#include "reader/fillin/UrlEncode.h"
#include "reader/shell/TitleIndex.h"
#include "reader/grid/AXGridBox.h"

#include "common/crypto/PageCompression.h"
#include "common/text/Ini.h"
#include "tests/support/Waits.h"

#include <QComboBox>

namespace {

using shelltest::ShellTest;

// The number n becomes the control index that Click takes, so it has to differ between the buttons
// of one page.
std::string Button(int n, const std::string& caption, const std::string& formula, int top) {
    return fixture::PushButton({.n = n, .caption = caption, .formula = formula, .top = top});
}

// Edits a copy of a serialized field block. The closing "<" in both search texts makes sure that 0
// is the whole value, and -1 is how the form stores true. The lengths 15 and 13 are those of the
// search texts; a block without them makes replace throw std::out_of_range, so pass a field that
// still has both defaults.
std::string Mandatory(std::string block, int row = 0) {
    block.replace(block.find("<IsMandatory>0<"), 15, "<IsMandatory>-1<");
    block.replace(block.find("<RowNumber>0<"), 13, "<RowNumber>" + std::to_string(row) + "<");
    return block;
}

// Clicks the push button with that control index as the recipient does: press, then release.
void Click(reader::frmMain& w, int index) {
    QTest::mouseClick(&w.Surface().cmd(index), Qt::LeftButton);
}

// Opens a generated form in the main window so that a test can fill the fields, click a button and
// look at the result.
class CommandTest : public ShellTest {
protected:
    // One page of three fields and one button per command list, then `more` pages of one field each.
    reader::frmMain& Open(const std::vector<std::string>& lists, int more = 0) {
        using namespace fixture;
        // The tests rely on these indices: Text(1) is Price, Text(2) is Qty and Text(3) is Total.
        std::string controls = TextBox(1, "Price", "L", 30, 40, 40, 1) + TextBox(2, "Qty", "L", 30, 40, 80, 2) +
                               TextBox(3, "Total", "L", 30, 40, 120, 3);
        // Button i + 1 runs lists[i], which is why the table tests click i + 1 for case i. The
        // tops are 30 apart: with 16 lists the last button sits at 40 + 30 * 15 = 490.
        for (std::size_t i = 0; i < lists.size(); ++i)
            controls += Button(static_cast<int>(i + 1), "Button " + std::to_string(i + 1), lists[i],
                               40 + 30 * static_cast<int>(i));
        std::vector<std::string> pages{PageText(controls, 768, 1024)};
        for (int p = 0; p < more; ++p)
            pages.push_back(PageText(TextBox(1, "Note" + std::to_string(p), "L", 30, 40, 40, 1)));
        reader::frmMain& w = StartWith(Form(pages));
        // Stops the window's page timer so that its ticks cannot interfere while the test clicks
        // and compares.
        w.tmrPage->stop();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns a reference.
        EXPECT_TRUE(w.SurfaceLoaded());
        return w;
    }
};

// All cases share one window, with one button for each list; the three fields are set afresh
// before each click, so no case depends on the one before.
TEST_F(CommandTest, CalculateWritesTheResultOrKeepsTheTargetAndSaysWhy) {
    struct Case {
        std::string list, price, qty, total, message;
    };
    // "kept" is the text put into Total before the click, so finding it again proves that nothing
    // was written. "$1,250.00" times 2 gives 2500 because the currency sign and the comma are
    // dropped from the value, and a blank Qty counts as 0. In the max case "1,000" has to lose its
    // comma before it enters the expression, or max would see 1, 000 and 7 as three arguments.
    const std::vector<Case> cases = {
        {"Calculate:[Total(0)]=[Price(0)]*[Qty(0)]", "2.50", "4", "10", ""},
        {"Calculate:[Total(0)]=[Price(0)]*[Qty(0)]", "$1,250.00", "2", "2500", ""},
        {"Calculate:[Total(0)]=[Price(0)]*[Qty(0)]", "3", "", "0", ""},
        {"Calculate:[Total(0)]=[Price(0)]/[Qty(0)]", "1", "4", "0.25", ""},
        {"Calculate:[Total(0)]=[Price (0)]+[price(0)]", "1.5", "", "3", ""},
        // the expression's own commas separate arguments; only the values lose theirs
        {"Calculate:[Total(0)]=max([Price(0)],[Qty(0)])", "1,000", "7", "1000", ""},
        // the result's text: 15 significant digits, "." and an exponent of two digits or more after "E"
        {"Calculate:[Total(0)]=[Price(0)]/[Qty(0)]", "2", "3", "0.666666666666667", ""},
        {"Calculate:[Total(0)]=[Price(0)]-[Qty(0)]", "0.1", "0.3", "-0.2", ""},
        {"Calculate:[Total(0)]=[Price(0)]*[Qty(0)]", "123456789", "1000000", "123456789000000", ""},
        {"Calculate:[Total(0)]=[Price(0)]*[Qty(0)]", "123456789", "10000000", "1.23456789E+15", ""},
        {"Calculate:[Total(0)]=[Price(0)]/[Qty(0)]", "1", "100000", "1E-05", ""},
        {"Calculate:[Total(0)]=[Price(0)]/[Qty(0)]", "-7", "0.000003", "-2333333.33333333", ""},
        {"Calculate:[Total(0)]=[Price(0)]*[Qty(0)]", "123456789", "123456789123", "1.52415787653757E+19", ""},
        {"Calculate:[Total(0)]=2+", "1", "1", "kept", "Cannot parse this expression: 2+"},
        {"Calculate:[Total(0)]=[Price(0)*2", "1", "1", "kept", "Cannot parse this expression: [Price(0)*2"},
        {"Calculate:[Total(0)]", "1", "1", "kept", "Macro Switch Procedure"},
    };
    std::vector<std::string> lists;
    for (const Case& c : cases)
        lists.push_back(c.list);
    reader::frmMain& w = Open(lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.list + " with " + c.price + " and " + c.qty);
        Text(1).SetText(QString::fromStdString(c.price));
        Text(2).SetText(QString::fromStdString(c.qty));
        Text(3).SetText("kept");
        // The script has to exist before the click, since the box comes up, and is answered, while
        // the click is being handled.
        common::DialogScript script;
        if (!c.message.empty())
            script.answer(common::MsgAnswer::OK);
        Click(w, static_cast<int>(i + 1));
        EXPECT_EQ(Text(3).Text().toStdString(), c.total);
        if (!c.message.empty()) {
            ASSERT_EQ(script.asked().size(), 1u);
            const auto& box = script.asked()[0];
            // The message column holds either the text or the title of the box. The parse errors
            // are recognized by their text, while the statement without a second "=" part is
            // recognized by the title "Macro Switch Procedure".
            EXPECT_TRUE(box.text.toStdString() == c.message || box.title.toStdString() == c.message)
                << box.title.toStdString() << ": " << box.text.toStdString();
        }
    }
}

TEST_F(CommandTest, AnEvaluationFailureKeepsTheTargetAndShowsTheEvaluatorsMessage) {
    // With 4 in Price the expression becomes sqr(0-4): it parses, but the root of -4 has no value,
    // so this reaches the evaluator's own failure and not the parse error of the test above.
    reader::frmMain& w = Open({"Calculate:[Total(0)]=sqr(0-[Price(0)])"});
    Text(1).SetText("4");
    Text(3).SetText("kept");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(w, 1);
    EXPECT_EQ(Text(3).Text(), "kept");
    ASSERT_EQ(script.asked().size(), 1u);
    // The wording belongs to the evaluator, so the test asks just for some text.
    EXPECT_FALSE(script.asked()[0].text.isEmpty());
}

TEST_F(CommandTest, StatementsAreSplitAtTheFirstColonAndKeywordsCompareExactly) {
    struct Case {
        std::string list;
        int page; // shown after the click
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {" PageNext ", 2, {}},
        {"pagenext", 1, {}},
        {"PageNext:", 2, {}},
        {"MenuFileExit|PageNumber:2|", 1, {}},
        {"PageGoToNumber:3", 3, {}},
        {"PageGoToNumber: 3|PageGoToNumber:abc|PageGoToNumber:", 1, {}},
        {"PageGoToNumber:3x", 1, {"Macro Switch Procedure"}},
        {"ShowMessageBox:at 10:30, see http://x|ShowMessageBox:second", 1, {"at 10:30, see http://x", "second"}},
        // a layout statement short of parts reports each missing one; the list goes on
        {"ControlGroupInsert:a^b|PageLast", 3, std::vector<std::string>(4, "Subscript out of range")},
    };
    std::vector<std::string> lists;
    for (const Case& c : cases)
        lists.push_back(c.list);
    // Two more pages make three, so that the next page (2) and the last page (3) can be told
    // apart.
    reader::frmMain& w = Open(lists, 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.list);
        // The buttons are on page 1, and the case before may have ended on page 2 or 3.
        w.PageNumberNavigation(1);
        common::DialogScript script;
        for (std::size_t b = 0; b < c.boxes.size(); ++b)
            script.answer(common::MsgAnswer::OK);
        Click(w, static_cast<int>(i + 1));
        EXPECT_EQ(w.Document()->CurrentPageNumber(), c.page);
        // A box counts by its text, except where the case expects the title "Macro Switch
        // Procedure"; then the title is taken. Comparing the whole vectors checks the number and
        // the order of the boxes at once.
        std::vector<std::string> shown;
        for (const auto& box : script.asked())
            shown.push_back(box.title == "Macro Switch Procedure" && c.boxes[0] == "Macro Switch Procedure"
                                ? box.title.toStdString()
                                : box.text.toStdString());
        EXPECT_EQ(shown, c.boxes);
        // The same interpreter runs the next case, so a flag left set by a list that failed or
        // stopped would carry over into it.
        EXPECT_FALSE(w.Commands().State().ScriptRunningFlag);
        EXPECT_FALSE(w.Commands().State().ScriptStopFlag);
    }
}

// The same " PageNext " turns the page when its button is clicked, as the test above shows; run
// through OptionClick it does not match. The second call, without blanks, proves that this route
// does reach the command.
TEST_F(CommandTest, AnOptionRunKeepsBlanksAroundKeywords) {
    reader::frmMain& w = Open({" PageNext ", "PageNext"}, 1);
    w.Commands().OptionClick(1);
    EXPECT_EQ(w.Document()->CurrentPageNumber(), 1);
    w.Commands().OptionClick(2);
    EXPECT_EQ(w.Document()->CurrentPageNumber(), 2);
}

// The keyword merely has to occur somewhere in the list: here it stands inside a message text, and
// at the zoom set by mnu150 the question still comes first.
TEST_F(CommandTest, TheZoomPromptsNoRunsNothingAndLeavesThePageUnchanged) {
    reader::frmMain& w = Open({"ShowMessageBox:mentions ControlGroupInsert|PageNext"}, 1);
    w.mnu150->trigger();
    // Both flags are cleared after the zoom so that a dirty document at the end could come from
    // the click alone.
    w.Document()->Page().SetIsDirty(false);
    w.Document()->SetIsDirty(false);
    common::DialogScript script;
    script.answer(common::MsgAnswer::No);
    Click(w, 1);
    // One box in all means that the message was not shown either; together with the unchanged page
    // number this proves that neither statement ran.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Before we begin . . .");
    EXPECT_EQ(w.Document()->CurrentPageNumber(), 1);
    EXPECT_FALSE(w.Document()->IsDirty());
}

TEST_F(CommandTest, AMissingMandatoryFieldStopsTheListWithTheListOfWhatIsMissing) {
    using namespace fixture;
    // First_Name has row 0 and Phone has row 2, to show how the message names fields with and
    // without a row. Other is not mandatory and stays blank, so it must not be listed.
    const std::string page1 = PageText(Mandatory(TextBox(1, "First_Name", "L", 30, 40, 40, 1)) +
                                       TextBox(2, "Other", "L", 30, 40, 80, 2) +
                                       Button(1, "Send", "CheckMandatoryFields|ShowMessageBox:sent", 200));
    const std::string page2 = PageText(Mandatory(TextBox(1, "Phone", "L", 30, 40, 40, 1), 2) +
                                       Mandatory(TextBox(2, "Fax", "L", 30, 40, 80, 2)));
    reader::frmMain& w = StartWith(Form({page1, page2}));
    w.tmrPage->stop();
    w.cmdNext->click();
    // Fax is filled in on page 2 before going back, so the check started from page 1 has to find
    // its value in a page that is not being shown.
    Type(2, "0100"); // Fax
    w.cmdPrevious->click();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(w, 1);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Cannot send");
        // The underscore of First_Name becomes a blank, Phone gets its row as "(2)", row 0 adds
        // nothing, and the filled Fax is left out. The single box also shows that the list stopped
        // before "sent".
        EXPECT_EQ(script.asked()[0].text.toStdString(),
                  "Form is incomplete. You need to complete the following field(s):\r\n\r\nFirst Name\r\nPhone (2)");
    }
    Type(1, "Ada");
    w.cmdNext->click();
    Type(1, "555");
    w.cmdPrevious->click();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(w, 1);
        ASSERT_EQ(script.asked().size(), 1u);
        // With the mandatory fields filled on both pages the check shows no box, and the list goes
        // on to its second statement.
        EXPECT_EQ(script.asked()[0].text.toStdString(), "sent");
    }
    // A stored page that cannot be read is no proof that the form is complete.
    w.Document()->Pages().Item(2).SetCompressedText("not a page");
    common::DialogScript script;
    // Both pages were complete a moment ago, so the false result comes from the unreadable page 2
    // alone.
    EXPECT_FALSE(w.EnforceAllMandatoryFields());
}

// Button 1 hides button 2 by its caption, and button 2's own list reveals button 2 again.
TEST_F(CommandTest, AHiddenButtonStaysHiddenAfterSavingAndReopening) {
    reader::frmMain& w = Open({"HideButton:Button 2", "RevealPushButton:Button 2"});
    Click(w, 1);
    EXPECT_TRUE(w.Surface().cmd(2).isHidden());
    // Hiding has to mark the page as changed, since the hidden state is to be saved with it.
    EXPECT_TRUE(w.Document()->Page().IsDirty());
    // Taken before the window is destroyed below, because the reference w is dead from then on.
    const std::string path = w.Document()->PathOfDocument + w.Document()->NameOfDocument();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    }
    // Destroys the window, so that what the next one shows can come only from the saved file.
    window.reset();
    reader::frmMain& again = StartWith(path);
    again.tmrPage->stop();
    EXPECT_TRUE(again.Surface().cmd(2).isHidden());
    // The click is sent straight to the widget, hidden or not, and runs the list that reveals it.
    Click(again, 2);
    EXPECT_FALSE(again.Surface().cmd(2).isHidden());
}

TEST_F(CommandTest, GridCalculationsWriteTheCellOfTheNamedGridOnly) {
    using namespace fixture;
    // The first list reads row 1 and writes row 2: with 3 in row 1 it gives 3 * 2 + max(1,2) = 8.
    // The second names the grid as "items", which matches no grid; if it did, the cell would turn
    // to 1. The last two cannot be parsed.
    const std::vector<std::string> lists = {"CalculateInGrid:Items~Qty(2)=[Qty(1)]*2+max(1,2)",
                                            "CalculateInGrid:items~Qty(2)=1", "CalculateInGrid:Items~Qty(2)=2+",
                                            "CalculateInGrid:Items~Qty(2)=[Qty(1)"};
    std::string controls = Grid(1);
    for (std::size_t i = 0; i < lists.size(); ++i)
        controls += Button(static_cast<int>(i + 1), "B" + std::to_string(i), lists[i], 300 + 30 * static_cast<int>(i));
    reader::frmMain& w = StartWith(Form({PageText(controls)}));
    w.tmrPage->stop();
    auto* grid = dynamic_cast<reader::AXGridBox*>(w.Surface().grd[1]);
    // The cast gives null when the control is of another class; stopping here keeps the calls
    // below from using it.
    ASSERT_NE(grid, nullptr);
    grid->SetCellValueByFieldNameAndRow("Qty", 1, "3");
    // The 9 is there to be overwritten, so that 8 proves the calculation wrote the cell.
    grid->SetCellValueByFieldNameAndRow("Qty", 2, "9");
    {
        common::DialogScript script;
        Click(w, 1);
        EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Qty", 2), "8");
        Click(w, 2); // the grid name's letter case counts
        EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Qty", 2), "8");
    }
    // The 8 from the first click now serves as the value that must survive both parse errors.
    for (int button : {3, 4}) {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(w, button);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.startsWith("Cannot parse this expression: "));
        EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Qty", 2), "8");
    }
}

TEST_F(CommandTest, VisibilityByKindAndIndexSurvivesSavingAndReopening) {
    struct Case {
        std::string list;
        bool textShown, buttonShown;
        int boxes;
    };
    // The order of the rows matters, since what one case hides stays hidden for the next. The
    // first hides field 2 and button 3, "03" being read as 3; the second shows field 2 again.
    // "textbox_2" matches nothing and raises no box, while "TextBox_x" and "TextBox" raise one
    // each. "maybe" raises a box and still hides the field.
    const std::vector<Case> cases = {
        {"SetControlVisibility:False^TextBox_2^PushButton_03", false, false, 0},
        {"SetControlVisibility:true^TextBox_2", true, false, 0},
        {"SetControlVisibility:False^textbox_2", true, false, 0},
        {"SetControlVisibility:False^TextBox_x^TextBox", true, false, 2},
        {"SetControlVisibility:maybe^TextBox_2", false, false, 1},
    };
    std::vector<std::string> lists;
    for (const Case& c : cases)
        lists.push_back(c.list);
    reader::frmMain& w = Open(lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].list);
        common::DialogScript script;
        for (int b = 0; b < cases[i].boxes; ++b)
            script.answer(common::MsgAnswer::OK);
        Click(w, static_cast<int>(i + 1));
        // isHidden reports the widget's own hidden state, so the result does not depend on whether
        // its parents are on screen.
        EXPECT_EQ(!Text(2).isHidden(), cases[i].textShown);
        EXPECT_EQ(!w.Surface().cmd(3).isHidden(), cases[i].buttonShown);
        EXPECT_EQ(script.asked().size(), static_cast<std::size_t>(cases[i].boxes));
    }
    const std::string path = w.Document()->PathOfDocument + w.Document()->NameOfDocument();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    }
    window.reset();
    reader::frmMain& again = StartWith(path);
    // This is the state after the last case: field 2 hidden by it and button 3 hidden since the
    // first. Field 1 was never named and shows that the rest stays visible.
    EXPECT_TRUE(again.Surface().txt(2).isHidden());
    EXPECT_TRUE(again.Surface().cmd(3).isHidden());
    EXPECT_FALSE(again.Surface().txt(1).isHidden());
}

TEST(FieldReferences, RowNumbers) {
    // A half is rounded to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The value -1 stands
    // for no usable row: parentheses missing, empty or in the wrong order, a text, or a negative
    // number.
    const std::vector<std::pair<QString, int>> cases = {
        {"Amount(2)", 2}, {"Amount( 3 )", 3}, {"Amount(0)", 0}, {"Amount(2.5)", 2}, {"Amount(3.5)", 4},
        {"Amount", -1},   {"Amount()", -1},   {")Amount(", -1}, {"Amount(x)", -1},  {"Amount(-1)", -1}};
    for (const auto& [reference, row] : cases)
        EXPECT_EQ(reader::GetRowNumber(reference), row) << reference.toStdString();
}

TEST(FieldReferences, StoredPageValues) {
    using namespace fixture;
    // The three lists run in parallel, with a "|" before each entry. Qty(2) is the third entry:
    // name Qty, row 2, value 5.
    std::string grid = ElementBlock("GridBox_1", {{"CellFieldNames", "|Qty|Item|Qty|Item"},
                                                  {"CellRowNums", "|1|1|2|2"},
                                                  {"CellValues", "|3|Pens|5|Ink"}});
    const std::string page =
        PageText(TextBox(1, "Name", "L", 20, 40, 40, 1, "Ann") + Mandatory(TextBox(2, "Phone", "L", 20, 40, 80, 2, "555"), 2) +
                 CheckBox(1, "Agree", "", 40) + grid);
    // Names match in any case, but the row has to match too: Name is stored with row 0, so Name(1)
    // finds nothing. A field that is missing gives an empty text, whereas the unticked check box
    // gives "0".
    const std::vector<std::pair<QString, QString>> cases = {
        {"Name(0)", "Ann"}, {"NAME(0)", "Ann"}, {"Name(1)", ""}, {"Phone(2)", "555"}, {"Agree(0)", "0"},
        {"Qty(2)", "5"},    {"item(1)", "Pens"}, {"Item(3)", ""}, {"Missing(0)", ""}};
    for (const auto& [reference, value] : cases)
        EXPECT_EQ(reader::GetStoredPageFieldValue(page, reference), value) << reference.toStdString();
}

// The same date token gives "December 04, 2026 at 17:05:09" in plain text and 20261204 in an
// address. The address form puts values in as they are: the blank in "Session Value" is not
// encoded.
TEST(Tokens, PlainAndAddressForms) {
    reader::CommandState state;
    state.SysVarSession = "Session Value";
    reader::TokenContext context;
    // The context keeps a pointer to the state, so the state has to live as long as the context is
    // used.
    context.state = &state;
    // A fixed time makes the texts of the date and time tokens predictable.
    context.now = QDateTime(QDate(2026, 12, 4), QTime(17, 5, 9));
    const std::vector<std::pair<QString, QString>> plain = {
        {"Today is [SysDate].", "Today is December 04, 2026 at 17:05:09."},
        {"[SysTime]|[SysTime]", "17:05:09|17:05:09"},
        {"[5] and [SysVarSession]", "5 and Session Value"},
        {"[SYSDATE]", ""}, // no system token in another case: a field that no document holds
        {"[abc", "[abc"},
    };
    for (const auto& [text, expected] : plain)
        EXPECT_EQ(reader::SubstituteVariables(text, context), expected) << text.toStdString();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        // The bracket is never closed, so the text comes back unchanged, and here, with text
        // before the bracket, a box reports it.
        EXPECT_EQ(reader::SubstituteVariables("abc[def", context), "abc[def");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Error Found");
    }
    // Tokens are found in any case; the address and the values keep theirs.
    EXPECT_EQ(reader::SubstituteUrlVariables("Page.asp?D=[SYSDATE]&S=[sysvarsession]&A=Yes", context),
              "Page.asp?D=20261204&S=Session Value&A=Yes");
}

TEST(UrlEncode, QueryForm) {
    // A blank becomes "+", so a real plus has to become %2B to stay distinct, and a percent sign
    // becomes %25. The letters ü and ß are written as one byte each, FC and DF, not as UTF-8
    // pairs; á passes through unchanged, as does the backslash.
    const std::vector<std::pair<QString, QString>> cases = {
        {"a b+c%", "a+b%2Bc%25"},
        {"x\r\ny", "x%0Ay"},
        {"x\ny\rz", "x%0Dy\rz"},
        {"C:\\", "C%3A\\"},
        {"a&b=c|d", "a%26b%3Dc%7Cd"},
        {"Amount(0)", "Amount%280%29"},
        {QString::fromUtf8("Müller ß á"), "M%FCller+%DF+" + QString::fromUtf8("á")},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(reader::URLEncode(text), encoded) << text.toStdString();
}

} // namespace

namespace {

TEST_F(CommandTest, AnAddressEndingInAFormDocumentIsDownloadedAndOpened) {
    using namespace fixture;
    const std::string site = folder.str() + "/site/";
    QDir().mkpath(QString::fromStdString(site + "forms"));
    const std::string next = Form({PageText(TextBox(1, "Arrived", "L", 30, 40, 40, 1))}, "Next.kwf");
    QFile::copy(QString::fromStdString(next), QString::fromStdString(site + "forms/Next.kwf"));
    shelltest::StaticServer server(QString::fromStdString(site));
    ASSERT_TRUE(server.started());
    // The token [PRICE] has no row and another letter case than the field Price, and is still
    // filled from it.
    reader::frmMain& w = Open({"GoToHTTPAddress:" + server.url("forms/Next.kwf") + "?price=[PRICE]"});
    w.SkipInternetTestOnce = true;
    Text(1).SetText("2.50");
    Click(w, 1);
    EXPECT_EQ(w.cboAddress->currentText().toStdString(), server.url("forms/Next.kwf") + "?price=2%2E50"); // values go encoded
    // The download goes on after the click returns, so the event loop has to run until it is done.
    // The old form counts as loaded as well, so the name is needed to tell the two apart; it is
    // compared in lower case although the served file is Next.kwf.
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return w.SurfaceLoaded() && w.Document()->NameOfDocument() == "next.kwf"; }, testsupport::kGuardMs));
    EXPECT_EQ(Text(1).FieldName(), "Arrived");
}

} // namespace

namespace {

// The page text with its title in place of the fixture's one.
std::string Titled(std::string page, const std::string& title) {
    // The 17 characters are the tag and the word "Title"; whatever follows them stays. Without
    // that text in the page, replace throws.
    const std::size_t at = page.find("<PAGE_TITLE>Title");
    page.replace(at, 17, "<PAGE_TITLE>" + title);
    return page;
}

TEST_F(CommandTest, SaveAndSaveAsAskTheResumeQuestionFirstAndSaveWhateverTheAnswer) {
    using common::MsgAnswer;
    const QString kQuestion = "Are you ready to submit your resume?";
    struct Case {
        const char* name;
        bool saveAs;
        MsgAnswer answer;
        std::vector<QString> titles; // every box and dialog, in order
    };
    // The question comes first in all four cases. Yes adds the "Results" box of the check, and the
    // file picker of Save As comes last, after either answer.
    const std::vector<Case> cases = {
        {"Save, no check", false, MsgAnswer::No, {kQuestion}},
        {"Save, checked", false, MsgAnswer::Yes, {kQuestion, "Results"}},
        {"Save As, checked", true, MsgAnswer::Yes, {kQuestion, "Results", "Save As"}},
        {"Save As, no check", true, MsgAnswer::No, {kQuestion, "Save As"}},
    };
    reader::frmMain& w = Open({"ValidateFields:Tallywright"});
    // The entry names the table and field to check, Person and Price. Price is filled in below, so
    // the check ends in its all-clear.
    common::WriteProfileString(dataFolder + "config.ini", "Tallywright_Validate", "Person-Price", "Your price");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before saved the form, so the field is typed again to make the page dirty;
        // otherwise the clean document at the end would prove nothing.
        Type(1, "2");
        ASSERT_TRUE(w.Document()->Page().IsDirty());
        // The position of c in the vector gives the file number, so the third case saves to
        // Copy2.kwf.
        const std::string copy = folder.str() + "/forms/" + std::string(c.saveAs ? "Copy" : "") +
                                 std::to_string(&c - cases.data()) + ".kwf";
        common::DialogScript script;
        script.answer(c.answer);
        if (c.answer == MsgAnswer::Yes)
            script.answer(MsgAnswer::OK); // the all-clear of the check
        // Answers are used up in the order the boxes appear, so the path has to be queued last.
        if (c.saveAs)
            script.answer(std::optional<QString>(QString::fromStdString(copy)));
        c.saveAs ? w.mnuFileSaveAs_Click() : w.mnuFileSave_Click();
        std::vector<QString> titles;
        for (const auto& box : script.asked())
            titles.push_back(box.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_FALSE(w.Document()->IsDirty()) << "saved whatever the answer";
        if (c.saveAs) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));
        }
    }
}


// A repeating field of the table Items in that row.
std::string Item(int n, const std::string& field, int row) {
    // Here n sets the control index, the tab order and the position, while row is the stored row
    // number that the continuation page has to carry on from.
    std::string block = fixture::TextBox(n, field, "L", 20, 40, 40 * n, n);
    block.replace(block.find("<TableName>Person<"), 18, "<TableName>Items<");
    block.replace(block.find("<IsRepeatingField>0<"), 20, "<IsRepeatingField>-1<");
    block.replace(block.find("<RowNumber>0<"), 13, "<RowNumber>" + std::to_string(row) + "<");
    return block;
}

TEST_F(CommandTest, AContinuationPageJoinsThePageTitleListWithTheNextRows) {
    using namespace fixture;
    struct Case {
        const char* keyword;
        int shown; // the page shown afterwards
    };
    for (const Case& c : {Case{"InsertContinuationPage", 2}, Case{"InsertContinuationPageNoNav", 1}}) {
        SCOPED_TRACE(c.keyword);
        // Built before the page with the button, because the button's list carries the size of
        // this text.
        const std::string add = Titled(PageText(Item(1, "Qty", 1) + Item(2, "Qty", 2)), "More items");
        const std::string list = std::string(c.keyword) + ":Page 3^" + std::to_string(add.size());
        const std::string order =
            Titled(PageText(Item(1, "Qty", 1) + Item(2, "Qty", 2) + Button(1, "More", list, 200)), "Order");
        const std::string summary = Titled(PageText(TextBox(1, "Note", "L", 30, 40, 40, 1)), "Summary");
        window.reset();
        // The form is built from three pages, but page 3 is named in the last argument and held
        // back: the document counts two pages until the button inserts it.
        reader::frmMain& w = StartWith(Form({order, summary, add}, std::string(c.keyword) + ".kwf", {3}));
        w.tmrPage->stop();
        ASSERT_TRUE(w.SurfaceLoaded());
        ASSERT_EQ(w.Document()->Pages().Count(), 2);
        ASSERT_EQ(w.flexPageTitles->ListIndex(), 2);

        Click(w, 1);
        ASSERT_EQ(w.Document()->Pages().Count(), 3);
        EXPECT_EQ(w.Document()->CurrentPageNumber(), c.shown);
        std::vector<QString> titles;
        // ListIndex serves as the number of filled rows. Rows count from 0, so Row(1) is the title
        // of page 2.
        for (int i = 0; i < w.flexPageTitles->ListIndex(); ++i)
            titles.push_back(w.flexPageTitles->Row(i)->text());
        // The copy goes in right after the page with the button, which moves Summary from 2 to 3.
        EXPECT_EQ(titles, (std::vector<QString>{"Order [1]", "More items [2]", "Summary [3]"}));
        EXPECT_TRUE(w.Document()->IsDirty());

        // the title's row leads to the copy, whose rows follow those of the first page
        QTest::mouseClick(w.flexPageTitles->Row(1), Qt::LeftButton);
        ASSERT_EQ(w.Document()->CurrentPageNumber(), 2);
        // The inserted page was written with rows 1 and 2, the same as the first page; they are
        // renumbered to 3 and 4 so that the table Items continues without repeated rows.
        EXPECT_EQ(Text(1).RowNumber(), 3);
        EXPECT_EQ(Text(2).RowNumber(), 4);
        // Summary has to be intact and reachable under its new number.
        w.PageNumberNavigation(3);
        EXPECT_EQ(Text(1).FieldName(), "Note");
    }
}

} // namespace

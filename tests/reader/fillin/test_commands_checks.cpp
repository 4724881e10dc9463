// Push-button commands over whole grids and columns and the commands that test what was entered: stop
// conditions, the text rules once more, the row of a named field and the instruction-text check.
#include "tests/reader/fillin/CommandFixture.h"
#include "tests/support/UrlCatcher.h"

#include "reader/fillin/Validation.h"
#include "reader/grid/AXGridBox.h"

#include "common/text/Ini.h"

#include <QDesktopServices>
#include <fstream>
#include <sstream>

using namespace fixture;

namespace {

// The cast is unchecked: index must be the number of a grid on the page now shown.
reader::AXGridBox& GridAt(reader::frmDesign& surface, int index) {
    return *static_cast<reader::AXGridBox*>(surface.grd[index]);
}

std::string Row(const std::string& block, int row) {
    return With(block, {{"RowNumber", std::to_string(row)}, {"IsRepeatingField", "-1"}, {"TableName", "Items"}});
}

// Both grids answer to the same name, so grid 2 keeping its cell shows that the search ends at the
// first match. The name must match in case too: items empties nothing.
TEST_F(CommandTest, GridClearEmptiesTheFirstGridOfThatNameOnly) {
    OpenPages(Grid(1, 40, 200) + Grid(2, 40, 260));
    struct Case {
        std::string name;
        bool firstEmptied;
    };
    for (const Case& c : {Case{"items", false}, Case{"None", false}, Case{"Items", true}}) {
        SCOPED_TRACE(c.name);
        for (int g : {1, 2})
            GridAt(*surface, g).SetCellValueByFieldNameAndRow("Item", 1, "kept");
        page().SetIsDirty(false);
        Run("GridClear:" + c.name);
        EXPECT_EQ(GridAt(*surface, 1).GetCellValueByFieldNameAndRow("Item", 1), c.firstEmptied ? "" : "kept");
        EXPECT_EQ(GridAt(*surface, 2).GetCellValueByFieldNameAndRow("Item", 1), "kept");
        EXPECT_TRUE(page().IsDirty()); // even when nothing matched
    }
}

TEST_F(CommandTest, FillColumnOnPageFillsEveryRowOfTheColumnAndKeepsItOverAPageChange) {
    // Boxes 1 to 3 are rows of the Qty column. Box 4 differs in the case of its name and has no
    // row, and the grid has a Qty column of its own; neither may be filled.
    const std::string rows = Row(TextBox(1, "Qty", "L", 10, 40, 40, 1), 1) + Row(TextBox(2, "Qty", "L", 10, 40, 70, 2), 2) +
                             Row(TextBox(3, "Qty", "L", 10, 40, 100, 3), 3) + TextBox(4, "qty", "L", 10, 200, 40, 4) +
                             With(CheckBox(1, "Agree", "", 40), {{"Top", "140"}}) + Grid(1, 40, 200);
    OpenPages(rows, {PageText(TextBox(1, "Other", "L", 10, 40, 40, 1))});
    state.SysVarSession = "7";
    GridAt(*surface, 1).SetCellValueByFieldNameAndRow("Qty", 1, "5");
    // A bar parts the statements and a caret their arguments. The variable is replaced by its
    // value 7, a third argument has no effect, and True ticks the check box.
    Run("FillColumnOnPage:Qty^[SysVarSession]^ignored|FillColumnOnPage:Agree^True|FillColumnOnPage:Item^x");
    auto texts = [this] {
        std::vector<QString> out;
        for (int i = 1; i <= 4; ++i)
            out.push_back(surface->txt(i).Text());
        return out;
    };
    const std::vector<QString> filled{"7", "7", "7", ""};
    EXPECT_EQ(texts(), filled);
    EXPECT_EQ(surface->chk(1).Value(), -1);
    // The command reaches fields on the surface but no grid cells: Qty keeps its 5 and Item stays
    // empty.
    EXPECT_EQ(GridAt(*surface, 1).GetCellValueByFieldNameAndRow("Qty", 1), "5");
    EXPECT_EQ(GridAt(*surface, 1).GetCellValueByFieldNameAndRow("Item", 1), "");

    // Coming back to the page shows what was stored on leaving it, so the filled values must have
    // been saved with it.
    Run("PageNext|PagePrevious");
    EXPECT_EQ(texts(), filled);
    EXPECT_EQ(surface->chk(1).Value(), -1);

    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    // The word maybe is no value for a check box and the second statement has no value at all, so
    // each raises one box; the third is valid and must still run.
    Run("FillColumnOnPage:Agree^maybe|FillColumnOnPage:Qty|FillColumnOnPage:Qty^1");
    ASSERT_EQ(script.asked().size(), 2u);
    for (const auto& box : script.asked())
        EXPECT_EQ(box.title, "Macro Switch Procedure");
    EXPECT_EQ(surface->chk(1).Value(), -1);
    EXPECT_EQ(surface->txt(3).Text(), "1"); // the list went on
}

// Each condition is followed by an InsertText that acts as a probe: After stays empty when the
// list stops and reads ran when it goes on.
TEST_F(CommandTest, AStopConditionThatHoldsSkipsTheRestOfTheList) {
    struct Case {
        std::string condition, answer;
        bool stops;
        std::string message; // shown when it stops
    };
    // The parts are left side, comparison, right side, a flag for showing a message, and the
    // message. The comparison and the flag ignore case and outer spaces, while the compared texts
    // must match in case. With ^^ the right side is empty, so an unanswered field stops the list.
    // An unknown or empty comparison does not stop it and raises no box.
    const std::vector<Case> cases = {
        {"Answer(0)^equals^Yes", "Yes", true, ""},
        {"Answer(0)^equals^yes", "Yes", false, ""},
        {"Answer(0)^equals^yes", "yes", true, ""},
        {"Answer(0)^ EQUALS ^Yes", "Yes", true, ""},
        {"Answer(0)^equals^^true^Please answer the question.", "", true, "Please answer the question."},
        {"Answer(0)^equals^^ TRUE ^ Answer it ", "", true, "Answer it"},
        {"Answer(0)^equals^^false^Not shown", "", true, ""},
        {"Answer(0)^equals^^true^Not shown", "Yes", false, ""},
        {"Answer(0)^contains^urgent", "This is urgent now", true, ""},
        {"Answer(0)^contains^urgent", "Urgent", false, ""},
        {"Answer(0)^does not equal^Yes", "No", true, ""},
        {"Answer(0)^does not contain^es", "Yes", false, ""},
        {"Answer(0)^resembles^Yes", "Yes", false, ""},
        {"[SysVarSession]^equals^Go", "", true, ""},
        {"Go^equals^[sysvarsession]", "", true, ""},
        {"Answer(0)", "Yes", false, ""},
        {"Answer(0)^", "Yes", false, ""},
    };
    OpenPages(TextBox(1, "Answer", "L", 30, 40, 40, 1) + TextBox(2, "After", "L", 30, 40, 80, 2));
    state.SysVarSession = "Go";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition + " with " + c.answer);
        Text(1).SetText(QString::fromStdString(c.answer));
        Text(2).SetText("");
        common::DialogScript script;
        if (!c.message.empty())
            script.answer(common::MsgAnswer::OK);
        Run("MacroStopCondition:" + c.condition + "|InsertText:After(0)^ran");
        EXPECT_EQ(Text(2).Text(), c.stops ? "" : "ran");
        ASSERT_EQ(script.asked().size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty())
            EXPECT_EQ(script.asked()[0].text.toStdString(), c.message);
    }
    // too few fields: reported, and the list goes on
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Run("MacroStopCondition:Answer(0)^equals|InsertText:After(0)^ran");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Macro Switch Procedure");
    EXPECT_EQ(Text(2).Text(), "ran");
}

// SetText lets eight characters into fields limited to five and three, and the command then cuts
// them to abcde and abc. The cut does not mark the page as changed.
TEST_F(CommandTest, CheckTextFormatAppliesTheFieldRulesToEveryTextField) {
    OpenPages(TextBox(1, "Short", "L", 5, 40, 40, 1) + TextBox(2, "Shorter", "L", 3, 40, 80, 2));
    Text(1).SetText("abcdefgh");
    Text(2).SetText("abcdefgh");
    Run("CheckTextFormat");
    EXPECT_EQ(Text(1).Text(), "abcde");
    EXPECT_EQ(Text(2).Text(), "abc");
    EXPECT_FALSE(page().IsDirty());
}

TEST_F(CommandTest, TheRowOfANamedFieldIsKeptForLaterStatements) {
    // Amount sits in row 3. Agree has row -2, which the command gives as 2, without the sign.
    OpenPages(Row(TextBox(1, "Amount", "L", 10, 40, 40, 1), 3) +
              With(CheckBox(1, "Agree", "", 40), {{"Top", "140"}, {"RowNumber", "-2"}}) + Grid(1, 40, 200));
    struct Case {
        std::string name, kept;
        std::vector<QString> titles;
    };
    // A failed lookup leaves the variable at before. A name with a row in brackets raises two
    // boxes, the lookup's and then the command's; a name in the wrong case gives only the
    // command's.
    const std::vector<Case> cases = {
        {"Amount", "3", {}},
        {"Agree", "2", {}},
        {"Amount(3)", "before", {"GetControlObjectWithoutRow Procedure", " command"}},
        {"amount", "before", {" command"}},
        {"Qty", "before", {" command"}}, // a grid column has no row of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.SysVarSession = "before";
        common::DialogScript script;
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            script.answer(common::MsgAnswer::OK);
        // The second statement copies the variable into Amount, which shows that a later statement
        // in the same list already sees the new value.
        Run("GetRowNumberAndSetAsVariable:" + c.name + "|InsertText:Amount(3)^[SysVarSession]");
        EXPECT_EQ(state.SysVarSession.toStdString(), c.kept);
        EXPECT_EQ(Text(1).Text().toStdString(), c.kept);
        std::vector<QString> titles;
        for (const auto& box : script.asked())
            titles.push_back(box.title);
        EXPECT_EQ(titles, c.titles);
    }
}

// Sets up a form whose instruction texts come from config.ini, and catches the list file when the
// check opens it.
class ValidationTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        const std::string ini = common::WorkingFolder() + "config.ini";
        // Each key is table name, hyphen, field name, and the value is the instruction text. The
        // outer spaces here do not count in the comparison. Email has an empty instruction, so its
        // empty box must not be reported.
        common::WriteProfileString(ini, "Tallywright_Validate", "Tallywright-School", " Enter your school ");
        common::WriteProfileString(ini, "Tallywright_Validate", "tallywright_education-Degree", "Your degree");
        common::WriteProfileString(ini, "Tallywright_Validate", "Tallywright-Email", "");
        // Only School has a label, so a report on Degree has a blank where the label goes.
        common::WriteProfileString(ini, "Tallywright_Labels", "School", "School name");
        // page 1 shown, the education row stored on page 2
        OpenPages(With(TextBox(1, "School", "L", 40, 40, 40, 1), {{"TableName", "Tallywright"}}) +
                      With(TextBox(2, "Email", "L", 40, 40, 80, 2), {{"TableName", "Tallywright"}}) +
                      Button(2, "Check", "ValidateFields:Tallywright", 440),
                  {PageText(With(TextBox(1, "Degree", "L", 40, 40, 40, 1, "Your degree"),
                                 {{"TableName", "tallywright_education"}, {"IsRepeatingField", "-1"},
                                  {"RowNumber", "1"}}))});
    }
    void TearDown() override {
        // The handler is set for the whole process, while the catcher belongs to this one test.
        QDesktopServices::unsetUrlHandler("file");
        CommandTest::TearDown();
    }
    std::string FieldList() {
        // Binary mode keeps the carriage returns as written. A file that is absent gives an empty
        // string.
        std::ifstream in(common::WorkingFolder() + "FieldList.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::UrlCatcher catcher;
};

TEST_F(ValidationTest, FieldsStillHoldingTheirInstructionsAreListedInFieldListTxt) {
    Text(1).SetText("Enter your school");
    Run("ValidateFields:Tallywright");
    // Degree is found although page 2 was not shown, so the check reads stored pages as well as
    // the current one. The two spaces before field are where its label is missing.
    EXPECT_EQ(FieldList(),
              "Before you submit this database, you'll need to address the following issues.\r\n\r\n"
              "1) In the top section, the School name field still contains instruction text (Enter your school). "
              "Please delete this text and insert the requested information.\r\n"
              "2) In the education section, the  field still contains instruction text (Your degree). Please "
              "delete this text and insert the requested information.\r\n\r\n");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile().toStdString(), common::WorkingFolder() + "FieldList.txt");
}

TEST_F(ValidationTest, AnsweredFieldsGiveTheAllClearAndNoFile) {
    Text(1).SetText("Harbour College");
    doc->GoToPage(2);
    surface->txt(1).SetText("BSc");
    // Marks page 2 as changed so that leaving it stores BSc, which the check then reads from the
    // stored page.
    page().SetIsDirty(true);
    doc->GoToPage(1);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Run("ValidateFields:Tallywright");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "Good. The fields are clear of instructional text.");
    EXPECT_EQ(script.asked()[0].title, "Results");
    EXPECT_TRUE(FieldList().empty());
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(ValidationTest, ASaveAsksFirstOnlyWhereAButtonHoldsTheCheckAlone) {
    Text(1).SetText("Harbour College");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        // After No the check must not run: the count of opened files after the Yes below is one in
        // total.
        reader::ConfirmResumeSubmission(*doc, common::WorkingFolder());
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Are you ready to submit your resume?");
        EXPECT_EQ(script.asked()[0].text, "Before submitting this resume, you need to verify that you have \r\n"
                                          "overwritten all of the instructional text with your responses. \r\n\r\n"
                                          "Are you ready to check?");
    }
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        reader::ConfirmResumeSubmission(*doc, common::WorkingFolder());
        EXPECT_EQ(catcher.opened.size(), 1); // the degree still holds its instruction
    }
    // The same check followed by another statement no longer counts, so the save asks nothing. No
    // answer is queued because no box is expected.
    page().PageControls().PushButtons().Item(2)->values.Formula = "ValidateFields:Tallywright|PageNext";
    common::DialogScript script;
    reader::ConfirmResumeSubmission(*doc, common::WorkingFolder());
    EXPECT_TRUE(script.asked().empty());
}

} // namespace

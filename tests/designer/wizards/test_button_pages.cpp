// The button wizard's parameter pages: what each hands back to the task page and the task that
// "Add To List" then makes of it.
#include "tests/designer/elements/PagePopulate.h"
#include "tests/designer/wizards/WizardFixture.h"

#include "common/system/FileWrite.h"
#include "designer/wizards/CalculationFormula.h"
#include "designer/wizards/frmButtonWiz.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

using pagetest::GridList;

// Common ground for the page tests. They choose a task word, fill the page it opens, close that
// page, and compare the parameter text and the task list. The helpers put grids and fields on the
// page before the wizard is made, and read lists and memos back as plain strings.
class ButtonPages : public wizardtest::WizardFixture {
protected:
    // A grid of the given headings and rows, its cells stored row by row.
    void AddGrid(const std::string& name, const std::vector<std::string>& headings, int rows) {
        designer::GridBoxValues g;
        g.Width = 200;
        g.Height = 60;
        g.NumberOfColumns = static_cast<int>(headings.size());
        g.NumberOfRows = rows;
        g.GridName = name;
        // Calls value once for each cell, columns running fastest, and puts "|" before every
        // entry. One row with the headings Amount and Net Amount gives "|Amount|Net Amount". The
        // lists built with it therefore agree in length and order.
        auto each = [&](auto value) {
            std::string list;
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= static_cast<int>(headings.size()); ++c)
                    list += "|" + value(r, c);
            return list;
        };
        auto same = [&](const char* v) { return each([v](int, int) { return std::string(v); }); };
        g.GridFontNames = same("Arial");
        g.GridFontSizes = same("9");
        g.GridFontBolds = g.GridFontItalics = same("False");
        // Columns count from 1 and the vector from 0. Every row repeats the same headings, so a
        // cell is told from the others of its column by its row number.
        g.CellFieldNames = each([&](int, int c) { return headings[c - 1]; });
        g.CellDataType = same("L");
        g.ColCharWidth = same("10");
        g.CellWidths = same("1500");
        g.CellHeights = same("300");
        // The offsets follow from the cell size above: column 2 starts at 1500 and row 3 at 600,
        // so cells touch without overlapping.
        g.CellLefts = each([](int, int c) { return std::to_string((c - 1) * 1500); });
        g.CellTops = each([](int r, int) { return std::to_string((r - 1) * 300); });
        g.CellValues = same("");
        g.CellAlignments = g.CellsAreMandatory = g.CellsAreLocked = g.CellsAreExcluded = same("0");
        g.CellBackColors = same("16777215");
        g.CellTip = same("");
        // Tags name the cell as row, then column: the first cell of the second row is "2~1".
        g.CellTag = each([](int r, int c) { return std::to_string(r) + "~" + std::to_string(c); });
        ASSERT_NE(pc().GridBoxes().Add(0, g), nullptr);
    }
    // No row number is given, and the wizard's lists show such a field with row 0, as in "QTY
    // (0)".
    void AddField(const char* name) {
        pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = name});
    }
    // Keeps the order of the list and its blank entries, since several tests check where a blank
    // entry stands.
    static std::vector<std::string> Items(const QComboBox* box) {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back(box->itemText(i).toStdString());
        return items;
    }
    static std::string Text(const QPlainTextEdit* memo) { return memo->toPlainText().toStdString(); }
    // Because Pick emits activated itself, the page is entered again even when the same word is
    // still shown in the task box.
    static void Choose(designer::frmButtonWiz& wiz, const char* word) { Pick(wiz, "cboTask", word); }
};

// The bracketed part is an explanation for the reader and is cut off; the rest is trimmed. An
// opening parenthesis before the bracket belongs to the inserted text, as "round(" shows.
TEST(CalculationFormula, FunctionLinesInsertTheirTextBeforeTheBracket) {
    const std::pair<const char*, const char*> cases[] = {{"* [multiply]", "*"},
                                                         {"round( [round to places: round(x, n)]", "round("},
                                                         {"  max  ", "max"},
                                                         {"   ", ""},
                                                         {"", ""}};
    for (const auto& [line, inserted] : cases)
        EXPECT_EQ(designer::FunctionInsertText(line), inserted) << line;
}

// "Amount (COLUMN)" stands for all rows of Amount. The formula lists the cells whose names begin
// with that heading and joins them with the function's text.
TEST(CalculationFormula, ColumnFormulaTakesTheOtherCellsOfItsColumnOnly) {
    const std::vector<std::string> cells = {
        "", "Amount (1)", "Net Amount (1)", "Amount (2)", "Net Amount (2)", "Amount (3)", "Net Amount (3)"};
    struct Case {
        std::vector<std::string> cells;
        const char *answer, *column, *function, *formula;
    };
    // In the first case Amount has the cells 1, 2 and 3. Cell 3 holds the answer and is left out,
    // as it would otherwise refer to itself, so the formula is cell 1 plus cell 2. An empty answer
    // leaves nothing out.
    const Case cases[] = {
        {cells, "Amount (3)", "Amount (COLUMN)", "+ [add]", "[Amount (1)]+[Amount (2)]"},
        // Net Amount's cells hold "Amount (" too, yet belong to another column.
        {cells, "", "Amount (COLUMN)", "* [multiply]", "[Amount (1)]*[Amount (2)]*[Amount (3)]"},
        {cells, "Net Amount (1)", "Net Amount (COLUMN)", "- [subtract]", "[Net Amount (2)]-[Net Amount (3)]"},
        // The answer cell is the column's only cell.
        {{"", "Amount (1)"}, "Amount (1)", "Amount (COLUMN)", "+ [add]", ""},
        // A function line without insert text joins the references directly.
        {cells, "Amount (1)", "Amount (COLUMN)", " [nothing]", "[Amount (2)][Amount (3)]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designer::ColumnFormula(c.cells, c.answer, c.column, c.function), c.formula)
            << c.column << " / " << c.answer;
}

TEST_F(ButtonPages, FunctionLinesComeFromConfigIni) {
    // Read before the loop below replaces the file, so this checks the config.ini that the fixture
    // copied.
    const auto seeded = designer::ArithmeticFunctionLines();
    EXPECT_NE(std::find(seeded.begin(), seeded.end(), "* [multiply]"), seeded.end());
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    };
    // The block is found with or without a section before it, and both kinds of line end split it.
    // Empty lines are kept: a break right after the opening tag or right before the closing tag
    // gives an empty entry. Without the block there are no lines.
    const Case cases[] = {
        {"[Wizards]\r\nForTextBox=0\r\n<Arithmetic_Functions>+ [add]\r\n\r\n- "
         "[subtract]</Arithmetic_Functions>\r\n",
         {"+ [add]", "", "- [subtract]"}},
        {"<Arithmetic_Functions>\n* [multiply]\n</Arithmetic_Functions>", {"", "* [multiply]", ""}},
        {"[Wizards]\nForTextBox=0\n", {}},
    };
    for (const Case& c : cases) {
        // The file is replaced in the program folder between calls, so the function has to read it
        // afresh each time.
        ASSERT_TRUE(common::TryWriteFileAtomically(folder.file("config.ini").toStdString(), c.file));
        EXPECT_EQ(designer::ArithmeticFunctionLines(), c.lines) << c.file;
    }
    // A missing file counts as a file without functions and raises no error.
    QFile::remove(folder.file("config.ini"));
    EXPECT_TRUE(designer::ArithmeticFunctionLines().empty());
}

// Follows one formula from the picks to the task list, then visits the page again to see what it
// kept and what it refuses.
TEST_F(ButtonPages, CalculatePageBuildsTheTask) {
    for (const char* name : {"TOTAL", "QTY", "PRICE"})
        AddField(name);
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "Calculate");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 1);
    EXPECT_EQ(Text(wiz.txtSCF), common::GetCommandsValue("Calculate"));
    // The fields were added as TOTAL, QTY, PRICE; both lists show them in alphabetical order.
    const std::vector<std::string> sorted = {"PRICE (0)", "QTY (0)", "TOTAL (0)"};
    EXPECT_EQ(Items(wiz.cboResult), sorted);
    EXPECT_EQ(Items(wiz.cboFieldName), sorted);
    // Each pick appends to the formula: the field in brackets, then the bare "*", then the next
    // field in brackets. The picks must therefore come in the order in which the formula reads.
    Pick(wiz, "cboFieldName", "QTY (0)");
    Pick(wiz, "cboFunction", "* [multiply]");
    Pick(wiz, "cboFieldName", "PRICE (0)");
    EXPECT_EQ(Text(wiz.txtCalcFormula), "[QTY (0)]*[PRICE (0)]");
    Pick(wiz, "cboResult", "TOTAL (0)");
    // Done writes the answer field, "=" and the formula into the parameter box and returns to the
    // task page.
    Click(wiz, "bttnDone");
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(wiz.bttnFinish->isEnabled());
    EXPECT_TRUE(wiz.txtParam->isVisibleTo(&wiz));
    EXPECT_EQ(wiz.txtParam->text(), "TOTAL (0)=[QTY (0)]*[PRICE (0)]");
    Click(wiz, "cmdAdd");
    // Adding the task empties the answer box, which is why the next visit has no answer field.
    EXPECT_EQ(wiz.cboResult->currentText(), "");

    // The formula stays for the next visit; with no answer field the text begins with "=".
    Choose(wiz, "Calculate");
    EXPECT_EQ(Text(wiz.txtCalcFormula), "[QTY (0)]*[PRICE (0)]");
    wiz.txtCalcFormula->setPlainText("");
    Click(wiz, "bttnDone");
    EXPECT_EQ(wiz.txtParam->text(), "=");
    Click(wiz, "cmdAdd");

    // A "|" typed into the formula would split the command list.
    Choose(wiz, "Calculate");
    wiz.txtCalcFormula->setPlainText("[QTY (0)]|2");
    Click(wiz, "bttnDone");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdAdd");
        EXPECT_EQ(script.asked().size(), 1u);
    }
    // Only two tasks remain after three tries, since the one with "|" was refused. The second
    // consists of "=" alone: an empty formula is accepted.
    EXPECT_EQ(wiz.Tasks(),
              (std::vector<std::string>{"Calculate:TOTAL (0)=[QTY (0)]*[PRICE (0)]", "Calculate:="}));
}

TEST_F(ButtonPages, GridCalculatePageBuildsTheTask) {
    // Two grids of different size and spelling: one has six cells in two columns, the other a
    // single cell.
    AddGrid("ITEMS", {"Amount", "Net Amount"}, 3);
    AddGrid("Small", {"Qty"}, 1);
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "CalculateInGrid");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 3);
    EXPECT_EQ(Text(wiz.txtGridCalcHelp), common::GetCommandsValue("CalculateInGrid"));
    EXPECT_EQ(Items(wiz.cboGridList), (std::vector<std::string>{"ITEMS", "Small"}));
    // The three boxes depend on the cells of a grid and stay disabled until one is picked.
    for (const QComboBox* box : {wiz.cboGridResult, wiz.cboGridFieldName, wiz.cboGridFunction})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();

    Pick(wiz, "cboGridList", "ITEMS");
    for (const QComboBox* box : {wiz.cboGridResult, wiz.cboGridFieldName, wiz.cboGridFunction})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    const std::vector<std::string> cells = {"Amount (1)",     "Net Amount (1)", "Amount (2)",
                                            "Net Amount (2)", "Amount (3)",     "Net Amount (3)"};
    // The answer list begins with a blank entry, so that an answer can be left out, and offers
    // single cells only. The field list has no blank entry and puts the whole columns before the
    // cells.
    std::vector<std::string> answers = {""}, fields = {"Amount (COLUMN)", "Net Amount (COLUMN)"};
    answers.insert(answers.end(), cells.begin(), cells.end());
    fields.insert(fields.end(), cells.begin(), cells.end());
    EXPECT_EQ(Items(wiz.cboGridResult), answers);
    EXPECT_EQ(Items(wiz.cboGridFieldName), fields);

    // A column needs a function first.
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Pick(wiz, "cboGridFieldName", "Amount (COLUMN)");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "Please select a function");
    }
    EXPECT_EQ(Text(wiz.txtGridCalcFormula), "");
    // The answer is picked before the function on purpose. The field box still shows "Amount
    // (COLUMN)" from the refused pick, so picking the function now writes the whole column,
    // leaving out the answer cell, Amount (3).
    Pick(wiz, "cboGridResult", "Amount (3)");
    Pick(wiz, "cboGridFunction", "+ [add]");
    EXPECT_EQ(Text(wiz.txtGridCalcFormula), "[Amount (1)]+[Amount (2)]");
    Click(wiz, "bttnGridDone");
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    // The grid name and "~" come before the answer, because a cell name such as "Amount (3)" does
    // not say which grid it belongs to.
    EXPECT_EQ(wiz.txtParam->text(), "ITEMS~Amount (3)=[Amount (1)]+[Amount (2)]");
    Click(wiz, "cmdAdd");

    // A grid named in small letters is found as it is stored; a function pick repeats the cell shown.
    Choose(wiz, "CalculateInGrid");
    Pick(wiz, "cboGridList", "Small");
    EXPECT_EQ(Items(wiz.cboGridResult), (std::vector<std::string>{"", "Qty (1)"}));
    EXPECT_EQ(Items(wiz.cboGridFieldName), (std::vector<std::string>{"Qty (COLUMN)", "Qty (1)"}));
    wiz.txtGridCalcFormula->setPlainText("");
    // With no function chosen on this visit, a single cell is accepted and adds "[Qty (1)]". The
    // function then adds "*" and the cell once more.
    Pick(wiz, "cboGridFieldName", "Qty (1)");
    Pick(wiz, "cboGridFunction", "* [multiply]");
    EXPECT_EQ(Text(wiz.txtGridCalcFormula), "[Qty (1)]*[Qty (1)]");
    // The blank answer leaves nothing between "~" and "=", but both signs are still written.
    Pick(wiz, "cboGridResult", "");
    Click(wiz, "bttnGridDone");
    EXPECT_EQ(wiz.txtParam->text(), "Small~=[Qty (1)]*[Qty (1)]");
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(),
              (std::vector<std::string>{"CalculateInGrid:ITEMS~Amount (3)=[Amount (1)]+[Amount (2)]",
                                        "CalculateInGrid:Small~=[Qty (1)]*[Qty (1)]"}));
}

// A function pick adds its text and then a reference to whatever the field box shows. Here no
// field was picked, so the brackets are empty.
TEST_F(ButtonPages, GridFunctionPickWithNoFieldAddsAnEmptyReference) {
    AddGrid("ITEMS", {"Amount"}, 1);
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "CalculateInGrid");
    Pick(wiz, "cboGridList", "ITEMS");
    Pick(wiz, "cboGridFunction", "+ [add]");
    EXPECT_EQ(Text(wiz.txtGridCalcFormula), "+[]");
}

// The parameter has five parts joined by "^": the first value, the operator, the value compared
// with, the message choice and the message.
TEST_F(ButtonPages, StopConditionPageBuildsTheTask) {
    AddField("STATUS");
    AddGrid("ITEMS", {"Qty"}, 1);
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "MacroStopCondition");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 6);
    EXPECT_EQ(Text(wiz.txtStopMacro), common::GetCommandsValue("MacroStopCondition"));
    // Values can come from fields and from grid cells alike, so both kinds stand in one list.
    EXPECT_EQ(Items(wiz.cboInit), (std::vector<std::string>{"STATUS (0)", "Qty (1)"}));
    EXPECT_EQ(Items(wiz.cboOper),
              (std::vector<std::string>{"equals", "does not equal", "contains", "does not contain"}));
    Pick(wiz, "cboInit", "STATUS (0)");
    Pick(wiz, "cboOper", "equals");
    Click(wiz, "cmdCloseStopMacroSection");
    // Parts left empty keep their separators: two filled parts and three empty ones still give
    // four "^".
    EXPECT_EQ(wiz.txtParam->text(), "STATUS (0)^equals^^^");
    Click(wiz, "cmdAdd");

    // The message refuses the separators, typed or already in the box.
    Choose(wiz, "MacroStopCondition");
    Pick(wiz, "cboOper", "does not contain");
    // "Closed" is not in the list, so it has to be typed; Pick would fail on it.
    Type(wiz, "cboInit", "Closed");
    Type(wiz, "cboComp", "Qty (1)");
    Pick(wiz, "cboMsg", "True");
    wiz.txtMsg->setFocus();
    {
        common::DialogScript script;
        // One answer for each expected question, in the order in which they are asked.
        script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
        QTest::keyClicks(wiz.txtMsg, "Stop|");
        // setPlainText brings in "^" and "~" without any key press, so the check on typed
        // characters does not see them. Both are removed after a single question.
        wiz.txtMsg->setPlainText(wiz.txtMsg->toPlainText() + "\nhere^~");
        // setPlainText puts the cursor at the start; without this move the "!" would land before
        // "Stop".
        wiz.txtMsg->moveCursor(QTextCursor::End);
        QTest::keyClicks(wiz.txtMsg, "!");
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].text, "This character is prohibited.");
        EXPECT_EQ(script.asked()[0].title, "Reserved character");
        EXPECT_EQ(script.asked()[1].text, "These characters (''|'', ''^'', ''~'') are prohibited.");
    }
    EXPECT_EQ(Text(wiz.txtMsg), "Stop\nhere!");
    Click(wiz, "cmdCloseStopMacroSection");
    Click(wiz, "cmdAdd");
    // "Add To List" drops the one trailing "^" of the parameter box.
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{
                               "MacroStopCondition:STATUS (0)^equals^^",
                               "MacroStopCondition:Closed^does not contain^Qty (1)^True^Stop\nhere!"}));

    // No operator: incomplete; the message box keeps its text for the next visit.
    Choose(wiz, "MacroStopCondition");
    EXPECT_EQ(Text(wiz.txtMsg), "Stop\nhere!");
    Type(wiz, "cboInit", "x");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(wiz, "cmdCloseStopMacroSection");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "This section is incomplete. It will not be saved.");
    EXPECT_EQ(wiz.txtParam->text(), "");
}

// The parameter order differs from the order in which the boxes are filled here: left, width, top,
// height.
TEST_F(ButtonPages, PositionPageWritesLeftWidthTopHeight) {
    AddField("ADDRESS");
    pc().LabelBoxes().Add(0, {.Width = 40, .Height = 10});
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "SetControlPosition");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 7);
    EXPECT_EQ(Items(wiz.cboSCPControl), (std::vector<std::string>{"ADDRESS (0)", "lab (1)"}));
    struct Case {
        const char *control, *left, *top, *width, *height, *param;
    };
    // The first case has left -5, top 10, width 20 and height 30, and gives "-5^20^10^30". The
    // texts are turned into numbers: "007" becomes 7, "5-" becomes 5, and both "-" and "-0" become
    // 0. A null param marks the case that must be refused.
    const Case cases[] = {
        {"ADDRESS (0)", "-5", "10", "20", "30", "ADDRESS (0)^-5^20^10^30"},
        {"lab (1)", "007", "-", "0", "1", "lab (1)^7^0^0^1"},
        {"", "5-", "-0", "12", "3", "^5^12^0^3"},
        {"ADDRESS (0)", "1", "", "2", "3", nullptr}, // the Top box empty: incomplete
    };
    std::vector<std::string> tasks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Choose(wiz, "SetControlPosition");
        // A case without a control picks nothing and counts on the box being blank again after the
        // previous task. Its parameter then begins with "^".
        if (*c.control)
            Pick(wiz, "cboSCPControl", c.control);
        // setText goes past the filter on typed keys, which is how a text such as "5-" gets into
        // the box.
        wiz.txtSCPLeft->setText(c.left);
        wiz.txtSCPTop->setText(c.top);
        wiz.txtSCPWidth->setText(c.width);
        wiz.txtSCPHeight->setText(c.height);
        common::DialogScript script;
        if (!c.param)
            script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdSCPClose");
        // A complete page must ask nothing; the incomplete one asks once and leaves the parameter
        // empty.
        EXPECT_EQ(script.asked().size(), c.param ? 0u : 1u);
        EXPECT_EQ(wiz.txtParam->text().toStdString(), c.param ? c.param : "");
        if (c.param) {
            Click(wiz, "cmdAdd");
            tasks.push_back(std::string("SetControlPosition:") + c.param);
        }
    }
    // The refused case added nothing, so the list holds the three complete tasks in the order they
    // were made.
    EXPECT_EQ(wiz.Tasks(), tasks);
    // Width and Height take digits only; Left and Top also the minus sign.
    wiz.txtSCPWidth->clear();
    wiz.txtSCPLeft->clear();
    // The same keys go to both boxes: "a" is dropped in each, while the minus sign survives in
    // Left only.
    QTest::keyClicks(wiz.txtSCPWidth, "-4a2");
    QTest::keyClicks(wiz.txtSCPLeft, "-4a2");
    EXPECT_EQ(wiz.txtSCPWidth->text(), "42");
    EXPECT_EQ(wiz.txtSCPLeft->text(), "-42");
}

TEST_F(ButtonPages, VisibilityPageNamesTheCheckedElements) {
    AddField("A");
    for (int i = 0; i < 2; ++i)
        pc().LabelBoxes().Add(0, {.Width = 40, .Height = 10});
    designer::frmButtonWiz wiz(doc);
    struct Case {
        const char* choice;
        std::vector<const char*> checked;
        const char* param;
    };
    // Only the exact word "Visible" gives True; "visible" in small letters and an empty choice
    // both give False. Entries are written with an underscore, so "LabelBox(2)" becomes
    // "LabelBox_2". The order of checking does not carry over: TextBox(1) is checked first but
    // written last.
    const Case cases[] = {
        {"Invisible", {"TextBox(1)", "LabelBox(2)"}, "False^LabelBox_2^TextBox_1"},
        {"Visible", {"LabelBox(1)"}, "True^LabelBox_1"},
        {"visible", {}, "False"},
        {"", {}, "False"},
    };
    std::vector<std::string> tasks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Choose(wiz, "SetControlVisibility");
        ASSERT_EQ(wiz.SSTab1->currentIndex(), 11);
        // The count is still three on later visits, so the list is filled anew, not added to. The
        // earlier check marks are gone as well: the second case names LabelBox_1 alone.
        ASSERT_EQ(wiz.lstObjects->count(), 3);
        EXPECT_EQ(wiz.lstObjects->item(0)->text(), "LabelBox(1)");
        for (const char* entry : c.checked) {
            const auto found = wiz.lstObjects->findItems(entry, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            found.front()->setCheckState(Qt::Checked);
        }
        // Typing is needed here, as the cases include a spelling and an empty text that a pick
        // from the list might not find.
        Type(wiz, "cboVisibility", c.choice);
        Click(wiz, "cmdVisibleSave");
        EXPECT_EQ(wiz.txtParam->text().toStdString(), c.param);
        Click(wiz, "cmdAdd");
        tasks.push_back(std::string("SetControlVisibility:") + c.param);
    }
    EXPECT_EQ(wiz.Tasks(), tasks);
}

TEST_F(ButtonPages, OptionBoxPageOffersHiddenButtons) {
    // Only buttons with ShouldHide set are offered, so "Shown" must be missing from the list,
    // which is sorted by caption.
    for (const auto& [caption, hide] : {std::pair{"Yes", 1}, {"Shown", 0}, {"No", 1}})
        pc().PushButtons().Add(0, {.Width = 60, .Height = 20, .Text = caption, .ShouldHide = hide});
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "OptionListBox");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 4);
    EXPECT_EQ(Items(wiz.cboBttnList), (std::vector<std::string>{"No", "Yes"}));
    wiz.txtParam->setText("kept");
    Click(wiz, "cmdBttnClose"); // an empty list changes nothing
    EXPECT_EQ(wiz.txtParam->text(), "kept");
    Choose(wiz, "OptionListBox");
    // "Yes" goes in twice because the list accepts duplicates. The second one is then row 2, and
    // deleting it must leave the first in place.
    for (const char* caption : {"Yes", "No", "Yes"}) {
        Pick(wiz, "cboBttnList", caption);
        Click(wiz, "cmdBttnAdd");
        EXPECT_EQ(wiz.cboBttnList->currentText(), "");
    }
    Click(wiz, "cmdBttnDelete"); // nothing selected: nothing removed
    wiz.LstBttnOptions->setCurrentRow(2);
    Click(wiz, "cmdBttnDelete");
    Click(wiz, "cmdBttnClose");
    Click(wiz, "cmdAdd");
    // The captions keep the order in which they were added, Yes before No, although the box offers
    // them alphabetically.
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"OptionListBox:Yes^No"}));
}

// The task grid shows a mask while the finished formula holds the key itself. The rows are also
// moved, to check that the two stay together.
TEST_F(ButtonPages, EncryptedPostKeyIsMaskedInTheTaskGrid) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "GetValueFromEncryptedHTTPPost");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 8);
    EXPECT_EQ(Text(wiz.txtTab8Info), common::GetCommandsValue("GetValueFromEncryptedHTTPPost"));
    EXPECT_EQ(wiz.txtTab8Key->echoMode(), QLineEdit::Password);
    wiz.txtTab8URL->setText("https://example.test/post");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        // Closing without a key asks once; the address is still there on the next visit, so only
        // the key has to be entered.
        Click(wiz, "cmdTab8SaveClose"); // no key yet
        EXPECT_EQ(script.asked().size(), 1u);
    }
    Choose(wiz, "GetValueFromEncryptedHTTPPost");
    EXPECT_EQ(wiz.txtTab8URL->text(), "https://example.test/post");
    // This key contains "^", the sign that also separates the parts of the parameter. All that
    // follows the address must be treated as the key, both when masking and when storing.
    wiz.txtTab8Key->setText("s3cr^t");
    Click(wiz, "cmdTab8SaveClose");
    Click(wiz, "cmdAdd");
    Choose(wiz, "PageNext");
    Click(wiz, "cmdAdd");
    // Selects the second row, PageNext, so that moving it up pushes the masked task down to row 1.
    wiz.LstTasks->setCurrentCell(1, 0);
    Click(wiz, "cmdUp"); // moved rows keep their task and its mask
    // The mask has eight asterisks for a key of six characters, so it does not show the key's
    // length.
    EXPECT_EQ(wiz.LstTasks->item(1, 0)->text(),
              "GetValueFromEncryptedHTTPPost:https://example.test/post^********");
    EXPECT_EQ(wiz.LstTasks->item(0, 0)->text(), "PageNext");
    // Finish joins the tasks with "|" in their new order and puts the real key where the grid
    // showed asterisks.
    Click(wiz, "bttnFinish");
    EXPECT_EQ(designer::CurrentWizard()->Formula,
              "PageNext|GetValueFromEncryptedHTTPPost:https://example.test/post^s3cr^t");
}

// A footer with the group Rows (two labels, its closing tag written twice) and the group Plain (none);
// the page shows the labels "Name" and "Address".
class GroupPages : public ButtonPages {
protected:
    // The base setup comes first, as it makes the document that the footer and labels go into.
    void SetUp() override {
        ButtonPages::SetUp();
        // Each group lies between an opening and a closing marker that carry its name. The text
        // box inside Rows has a text of its own, to show that only label texts are collected. The
        // repeated closing marker must not produce another group.
        doc.SetFooterText("<@#$%Rows>\r\n<LabelBox_1>\r\n\t<Text>First row</Text>\r\n</LabelBox_1>\r\n"
                          "<TextBox_1>\r\n\t<Text>not a label</Text>\r\n</TextBox_1>\r\n"
                          "<LabelBox_2>\r\n\t<Text>Last row</Text>\r\n</LabelBox_2>\r\n</@#$%Rows>\r\n"
                          "</@#$%Rows>\r\n<@#$%Plain>\r\n<TextBox_1>\r\n</TextBox_1>\r\n</@#$%Plain>\r\n");
        for (const char* caption : {"Name", "Address"})
            pc().LabelBoxes().Add(0, {.Width = 40, .Height = 10, .Text = caption});
    }
};

TEST_F(GroupPages, InsertPageBuildsTheTask) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "ControlGroupInsert");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 5);
    EXPECT_EQ(Text(wiz.txtTab4Info), common::GetCommandsValue("ControlGroupInsert"));
    // Groups appear in footer order and anchors in the order the labels were added; neither list
    // is sorted.
    EXPECT_EQ(Items(wiz.cboGroupSelect), (std::vector<std::string>{"Rows", "Plain"}));
    EXPECT_EQ(Items(wiz.cboGroupAnchorName), (std::vector<std::string>{"Name", "Address"}));
    Pick(wiz, "cboGroupSelect", "Rows");
    // Position 1 settles the other values itself: padding 80, maximum 1, and no choice of maximum
    // or anchor.
    Pick(wiz, "cboGroupPosition", "1) First Available White Space from Top");
    EXPECT_EQ(wiz.txtGroupPadding->text(), "80");
    EXPECT_EQ(wiz.cboGroupMax->currentText(), "1");
    EXPECT_FALSE(wiz.cboGroupMax->isEnabled());
    EXPECT_FALSE(wiz.cboGroupAnchorName->isEnabled());
    Pick(wiz, "cboGroupsPushDown", "True");
    Click(wiz, "cmdSectionInsertClose");
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    // Six named parts are written every time, so an unused anchor still appears as
    // "AnchorCaption=" with nothing after it. PosType is the number at the start of the position's
    // text.
    EXPECT_EQ(wiz.txtParam->text(),
              "GroupName=Rows^PosType=1^Padding=80^MaxNumOfGroups=1^AnchorCaption=^PushControlsDown=True");
    Click(wiz, "cmdAdd");

    // Above an anchor, with the padding typed; the padding box takes digits only.
    Choose(wiz, "ControlGroupInsert");
    // Still three entries on the second visit: entering the page again does not double its lists.
    EXPECT_EQ(wiz.cboGroupPosition->count(), 3);
    Pick(wiz, "cboGroupSelect", "Plain");
    Pick(wiz, "cboGroupPosition", "3) Above an Anchor Label");
    EXPECT_EQ(wiz.lblPos->text(), "Padding:");
    wiz.txtGroupPadding->clear();
    // "x" and "-" are dropped as they are typed, which leaves "12".
    QTest::keyClicks(wiz.txtGroupPadding, "1x2-");
    EXPECT_EQ(wiz.txtGroupPadding->text(), "12");
    Pick(wiz, "cboGroupMax", "5");
    Pick(wiz, "cboGroupAnchorName", "Address");
    Pick(wiz, "cboGroupsPushDown", "False");
    Click(wiz, "cmdSectionInsertClose");
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(),
              (std::vector<std::string>{"ControlGroupInsert:GroupName=Rows^PosType=1^Padding=80^"
                                        "MaxNumOfGroups=1^AnchorCaption=^PushControlsDown=True",
                                        "ControlGroupInsert:GroupName=Plain^PosType=3^Padding=12^"
                                        "MaxNumOfGroups=5^AnchorCaption=Address^PushControlsDown=False"}));
}

TEST_F(GroupPages, IncompletePagesWriteNothing) {
    designer::frmButtonWiz wiz(doc);
    struct Case {
        const char *word, *group, *position, *max, *anchor, *pushDown;
    };
    // Kind 3 needs an anchor, kind 2 does not; a missing group, maximum or push-down choice is incomplete.
    const Case incomplete[] = {
        {"ControlGroupInsert", "Rows", "3) Above an Anchor Label", "2", "", "True"},
        {"ControlGroupInsert", "", "2) Specific Number of Pixels from Top", "2", "", "True"},
        {"ControlGroupInsert", "Rows", "2) Specific Number of Pixels from Top", "", "", "True"},
        {"ControlGroupInsert", "Rows", "2) Specific Number of Pixels from Top", "2", "", ""},
    };
    for (const Case& c : incomplete) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.position + "/" + c.max + "/" + c.pushDown);
        Choose(wiz, c.word);
        // The position is picked first, because picking one can change the other boxes, as
        // position 1 does with padding and maximum.
        Pick(wiz, "cboGroupPosition", c.position);
        // An empty value means the box is not touched. This relies on the page starting blank on
        // each visit: a group left from the first case would make the second one complete.
        for (const auto& [box, value] : {std::pair{"cboGroupSelect", c.group},
                                         {"cboGroupMax", c.max},
                                         {"cboGroupAnchorName", c.anchor},
                                         {"cboGroupsPushDown", c.pushDown}})
            if (*value)
                Pick(wiz, box, value);
        // The old text shows that a refused page empties the parameter and does not merely leave
        // it alone.
        wiz.txtParam->setText("left over");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdSectionInsertClose");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "This section is incomplete. It will not be saved.");
        EXPECT_EQ(script.asked()[0].title, "Plotwright");
        EXPECT_EQ(wiz.txtParam->text(), "");
        EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    }
    // Kind 2 without an anchor is complete; an empty padding stays empty.
    Choose(wiz, "ControlGroupInsert");
    Pick(wiz, "cboGroupSelect", "Rows");
    Pick(wiz, "cboGroupPosition", "2) Specific Number of Pixels from Top");
    // The label depends on the position: the same box is a height for position 2 and a padding for
    // position 3.
    EXPECT_EQ(wiz.lblPos->text(), "Height:");
    wiz.txtGroupPadding->clear();
    Pick(wiz, "cboGroupMax", "2");
    Pick(wiz, "cboGroupsPushDown", "True");
    Click(wiz, "cmdSectionInsertClose");
    EXPECT_EQ(wiz.txtParam->text(),
              "GroupName=Rows^PosType=2^Padding=^MaxNumOfGroups=2^AnchorCaption=^PushControlsDown=True");
    // The remove page with one box left empty.
    Choose(wiz, "ControlGroupRemove");
    Pick(wiz, "cboRemGroupName", "Rows");
    Pick(wiz, "cboRemGroupType", "Parent");
    Pick(wiz, "cboRemGroupTopLabel", "First row");
    Pick(wiz, "cboRemGroupRaiseControls", "True");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // The anchor is the box left empty here, and that alone makes the page incomplete.
    Click(wiz, "bttnRemoveRowDone");
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(wiz.txtParam->text(), "");
}

TEST_F(GroupPages, RemovePageBuildsTheTask) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "ControlGroupRemove");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 2);
    EXPECT_EQ(Text(wiz.txtRemGroup), common::GetCommandsValue("ControlGroupRemove"));
    EXPECT_EQ(Items(wiz.cboRemGroupName), (std::vector<std::string>{"Rows", "Plain"}));
    EXPECT_EQ(Items(wiz.cboRemGroupType), (std::vector<std::string>{"Parent", "Child"}));
    // The page's captions, then each chosen group's label texts, again for a group chosen twice.
    Pick(wiz, "cboRemGroupName", "Rows");
    Pick(wiz, "cboRemGroupName", "Plain");
    Pick(wiz, "cboRemGroupName", "Rows");
    // Two captions come from the page, two labels from the first pick of Rows, none from Plain and
    // two again from the second pick of Rows, six in all.
    const std::vector<std::string> labels = {"Name",     "Address",   "First row",
                                             "Last row", "First row", "Last row"};
    EXPECT_EQ(Items(wiz.cboRemGroupTopLabel), labels);
    EXPECT_EQ(Items(wiz.cboRemGroupAnchor), labels);
    Pick(wiz, "cboRemGroupType", "Child");
    Pick(wiz, "cboRemGroupTopLabel", "First row");
    // The anchor need not be in the list, and a "^" typed into it is written to the task
    // unchanged.
    Type(wiz, "cboRemGroupAnchor", "Typed ^anchor");
    Pick(wiz, "cboRemGroupRaiseControls", "False");
    Click(wiz, "bttnRemoveRowDone");
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(),
              (std::vector<std::string>{"ControlGroupRemove:GroupName=Rows^GroupType=Child^TopLabel=First "
                                        "row^Anchor=Typed ^anchor^RaiseControls=False"}));
}

// Stored pages 2 .. 4 beside the page being edited; page 3 has nothing to list.
class MappingPages : public ButtonPages {
protected:
    // Stores pages with known fields, then puts one field and one label on the page being edited,
    // so that stored and current names cannot be confused.
    void SetUp() override {
        ButtonPages::SetUp();
        const std::string fields =
            "<TextBox_1><FieldName>CUSTOMER</FieldName><RowNumber>0</RowNumber></TextBox_1>\r\n"
            "<TextBox_2><FieldName>CITY</FieldName><RowNumber>0</RowNumber></TextBox_2>\r\n";
        for (int n : {2, 3, 4}) {
            // The page has to be added before Item can reach it to store its text.
            doc.Pages().Add(n, 0, "");
            doc.Pages().Item(n).StorePageText("<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n" +
                                              (n == 3 ? std::string() : fields) + "</CONTROLS>\r\n");
        }
        AddField("BILL_TO");
        pc().LabelBoxes().Add(0, {.Width = 40, .Height = 10});
    }
    // Import and Export widgets differ only in the middle of their names, so way fills that part:
    // "Import" leads to cboImportSource, cboImportTarget and cmdImportAdd.
    void AddPair(designer::frmButtonWiz& wiz, const char* way, const QString& source, const QString& target) {
        Pick(wiz, (std::string("cbo") + way + "Source").c_str(), source);
        Pick(wiz, (std::string("cbo") + way + "Target").c_str(), target);
        Click(wiz, (std::string("cmd") + way + "Add").c_str());
    }
};

TEST_F(MappingPages, ImportPageBuildsTheTask) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "ImportDataFromPage");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 9);
    // The page being edited is not offered, only the three stored ones.
    EXPECT_EQ(Items(wiz.cboImportPage), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(Items(wiz.cboImportTarget), (std::vector<std::string>{"BILL_TO (0)", "lab (1)"}));
    Pick(wiz, "cboImportPage", "3");
    EXPECT_EQ(Items(wiz.cboImportSource), std::vector<std::string>{}); // no blank entry either
    Pick(wiz, "cboImportPage", "2");
    // Fields keep the order of the stored page, and a blank entry closes the list.
    EXPECT_EQ(Items(wiz.cboImportSource), (std::vector<std::string>{"CUSTOMER (0)", "CITY (0)", ""}));
    AddPair(wiz, "Import", "CUSTOMER (0)", "BILL_TO (0)");
    AddPair(wiz, "Import", "CITY (0)", "lab (1)");
    // A blank source is accepted as a pair. It is the third one, row 2, and is removed again, so
    // it must not show up in the parameter.
    AddPair(wiz, "Import", "", "lab (1)");
    wiz.LstImports->setCurrentRow(2);
    Click(wiz, "cmdImportDel");
    Click(wiz, "cmdImportSave");
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    // The page number comes first, then each pair as source, "~" and target, with "^" between the
    // parts.
    EXPECT_EQ(wiz.txtParam->text(), "2^CUSTOMER (0)~BILL_TO (0)^CITY (0)~lab (1)");
    Click(wiz, "cmdAdd");

    // Entering again starts with no pairs; a typed page number is written as typed.
    Choose(wiz, "ImportDataFromPage");
    EXPECT_EQ(wiz.LstImports->count(), 0);
    EXPECT_EQ(Items(wiz.cboImportPage), (std::vector<std::string>{"2", "3", "4"}));
    Type(wiz, "cboImportPage", "4");
    // No pairs were added on this visit, so the parameter is the page number with no "^" after it.
    Click(wiz, "cmdImportSave");
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(),
              (std::vector<std::string>{"ImportDataFromPage:2^CUSTOMER (0)~BILL_TO (0)^CITY (0)~lab (1)",
                                        "ImportDataFromPage:4"}));
}

TEST_F(MappingPages, ExportPageBuildsTheTask) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "ExportDataToPage");
    ASSERT_EQ(wiz.SSTab1->currentIndex(), 10);
    // The edited page is the source here, and its label is left out, whereas the import page
    // offers the same label as a target.
    EXPECT_EQ(Items(wiz.cboExportSource), (std::vector<std::string>{"BILL_TO (0)"})); // no labels
    Pick(wiz, "cboExportPage", "4");
    EXPECT_EQ(Items(wiz.cboExportTarget), (std::vector<std::string>{"CUSTOMER (0)", "CITY (0)", ""}));
    // The same pair is added twice to show that duplicates are kept and written twice.
    AddPair(wiz, "Export", "BILL_TO (0)", "CITY (0)");
    AddPair(wiz, "Export", "BILL_TO (0)", "CITY (0)");
    Click(wiz, "cmdExportSave");
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(),
              (std::vector<std::string>{"ExportDataToPage:4^BILL_TO (0)~CITY (0)^BILL_TO (0)~CITY (0)"}));
}

TEST_F(MappingPages, MappingPageEdgeCases) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "ImportDataFromPage");
    // Nothing to remove: the list stays as it was.
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        // With an empty list the button reports an error in a message box, which the script must
        // answer; no exception reaches the test.
        Click(wiz, "cmdImportDel");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Error in cmdImportDel_Click");
    }
    // Neither page nor pairs: the parameter is empty and the task the bare word.
    wiz.txtParam->setText("left over");
    // Saving replaces the old parameter text even when there is nothing to write.
    Click(wiz, "cmdImportSave");
    EXPECT_EQ(wiz.txtParam->text(), "");
    // Pairs without a page begin with "^".
    Choose(wiz, "ExportDataToPage");
    // Only the source is picked, so the pair ends in "~" with no target. As no page was chosen
    // either, the leading "^" marks the empty page number.
    Pick(wiz, "cboExportSource", "BILL_TO (0)");
    Click(wiz, "cmdExportAdd");
    Click(wiz, "cmdExportSave");
    EXPECT_EQ(wiz.txtParam->text(), "^BILL_TO (0)~");
}

} // namespace

// Tab order and row numbers in reading order: the order itself, the first number asked for, the
// summary, and a number that leaves the 16-bit range.
#include "tests/designer/selection/SelectionFixture.h"
#include "tests/designer/elements/PagePopulate.h"

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;
using designer::ReadingEntry;

// Entries run from top to bottom, but neighbours whose tops differ by at most 5 are put from left
// to right. With tops 0, 4 and 8 the second goes before the first, while the third stays last
// although it is the leftmost: it is 8 below the first, which now stands next to it.
TEST(ReadingOrder, TopToBottomThenLeftToRightBetweenCloseNeighbours) {
    // The entries need no real controls, since the order depends on the places given here alone;
    // the id only serves to recognise an entry in the result.
    auto at = [](int id, float left, float top) {
        return ReadingEntry{designer::CanvasControl::Of(common::page::Kind::TextBox, id), left, top};
    };
    struct Case {
        const char* what;
        std::vector<ReadingEntry> entries;
        std::vector<int> order;
    } cases[] = {
        {"a band of two, then a lower one", {at(1, 200, 100), at(2, 50, 103), at(3, 120, 160)}, {2, 1, 3}},
        {"bands compare neighbours only", {at(1, 300, 0), at(2, 200, 4), at(3, 100, 8)}, {2, 1, 3}},
        {"same place keeps selection order", {at(1, 10, 10), at(2, 10, 10)}, {1, 2}},
        {"same top: left to right", {at(1, 90, 10), at(2, 10, 10)}, {2, 1}},
        {"5 apart is one band", {at(1, 90, 10), at(2, 10, 15)}, {2, 1}},
        {"6 apart is not", {at(1, 90, 10), at(2, 10, 16)}, {1, 2}},
        {"twice selected, numbered once", {at(1, 10, 10), at(2, 10, 50), at(1, 10, 10)}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> got;
        for (const CanvasControl& control : designer::ReadingOrder(c.entries))
            got.push_back(control.Index);
        EXPECT_EQ(got, c.order);
    }
}

class NumberingTest : public SelectionFixture {
protected:
    // Everything that is not a text box is looked up among the signature boxes, so the list passed
    // in may hold only these two kinds.
    std::vector<int> Tabs(const std::vector<CanvasControl>& controls) {
        std::vector<int> out;
        for (const CanvasControl& c : controls)
            out.push_back(c.ArrayName() == "txt" ? surface.txt()(c.Index).TabOrder()
                                                 : surface.sgn()(c.Index).TabOrder());
        return out;
    }
    // -1 marks an element whose row number is not read, which keeps the result in step with the
    // list of controls.
    std::vector<int> Rows(const std::vector<CanvasControl>& controls) {
        std::vector<int> out;
        for (const CanvasControl& c : controls)
            out.push_back(c.ArrayName() == "txt" ? surface.txt()(c.Index).RowNumber() : -1);
        return out;
    }
};

TEST_F(NumberingTest, TheAnswerGivesTheFirstNumberAndTheSummaryTheLast) {
    const std::vector<CanvasControl> column{Text(10, 10), Text(10, 40), Text(10, 70)};
    // Text that is no number counts as 0, and leading spaces are ignored. A fraction is kept while
    // counting and rounded only when stored, halves going to the even number: 1.5, 2.5 and 3.5
    // become 2, 2 and 4.
    struct Case {
        const char* answer;
        std::vector<int> tabs;
        const char* summary;
    } cases[] = {
        {"10", {10, 11, 12}, "Last tab number is 12"},
        {"0", {0, 1, 2}, "Last tab number is 2"},
        {"abc", {0, 1, 2}, "Last tab number is 2"},
        {"   7", {7, 8, 9}, "Last tab number is 9"},
        {"1.5", {2, 2, 4}, "Last tab number is 4"},
    };
    // The selection is made once and outlasts each numbering, so later answers overwrite the
    // numbers of the earlier ones.
    for (const CanvasControl& c : column)
        Pick(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        common::DialogScript script;
        // The answers are used in the order in which the dialogs open: first the question for the
        // number, then the summary box.
        script.answer(std::optional<QString>(c.answer)).answer(common::MsgAnswer::OK);
        // The flag is cleared first, so that finding it set below proves that this numbering set
        // it.
        page().SetIsDirty(false);
        sel().SetTabs();
        EXPECT_EQ(Tabs(column), c.tabs);
        // A fatal check, because the lines below index both entries.
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].text, "Begin with what tab?");
        EXPECT_EQ(script.asked()[0].title, "Tab Indexing Feature");
        EXPECT_EQ(script.asked()[0].value, "1");
        EXPECT_EQ(script.asked()[1].text, c.summary);
        EXPECT_EQ(script.asked()[1].title, "Tabs Set");
        EXPECT_TRUE(page().IsDirty());
    }
}

TEST_F(NumberingTest, ACancelledOrEmptyAnswerChangesNothing) {
    const CanvasControl t = Text(10, 10);
    Pick(t);
    // An optional without a value stands for Cancel, an empty string for OK on an empty box. Both
    // must end the command after the one question, without a summary.
    for (std::optional<QString> answer : {std::optional<QString>(), std::optional<QString>("")}) {
        common::DialogScript script;
        script.answer(answer);
        page().SetIsDirty(false);
        sel().SetRowsNumbersInColumn();
        EXPECT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(surface.txt()(t.Index).RowNumber(), 0);
        EXPECT_FALSE(page().IsDirty());
    }
}

TEST_F(NumberingTest, RowNumbersSkipASignatureBoxButUseUpItsNumber) {
    // Placed between the two text boxes in reading order, so its effect shows as a gap in their
    // row numbers.
    auto* s = pc().AudioSignBoxes().Add(0, {.Left = 10, .Top = 40, .Width = 50, .Height = 20});
    const std::vector<CanvasControl> column{
        Text(10, 10), designer::CanvasControl::Of(common::page::Kind::AudioSignBox, s->vbIndex()),
        Text(10, 70)};
    // At 0,0 the label would come first in reading order; the first text box still getting 1 shows
    // that it was left out.
    Pick(Label(0, 0)); // labels take no part
    for (const CanvasControl& c : column)
        Pick(c);
    {
        common::DialogScript script;
        script.answer(std::optional<QString>("1")).answer(common::MsgAnswer::OK);
        sel().SetRowsNumbersInColumn();
        // The signature box has no row number to set but takes 2 in the count, so the text box
        // below it gets 3.
        EXPECT_EQ(Rows(column), (std::vector<int>{1, -1, 3}));
        EXPECT_EQ(script.asked()[0].title, "Row Numbering Feature");
        EXPECT_EQ(script.asked()[1].text, "Last Row number is 3");
        EXPECT_EQ(script.asked()[1].title, "Rows Set");
    }
    common::DialogScript script;
    script.answer(std::optional<QString>("1")).answer(common::MsgAnswer::OK);
    // For tab numbers the signature box counts like any other field, so the same selection now
    // gives 1, 2, 3 without a gap.
    sel().SetTabs();
    EXPECT_EQ(Tabs(column), (std::vector<int>{1, 2, 3}));
}

// Tab numbers reach every kind in the tab list, row numbers the fields bound to one data field; a
// button and a grid take no part in the rows.
TEST_F(NumberingTest, EachNumberedKindTakesItsNumber) {
    designer::GridBoxValues g = pagetest::TwoByTwoGrid("G");
    // The elements stand 30 px apart, far more than the 5 that would join them into one band, so
    // the reading order is the order of the list.
    g.Left = 10, g.Top = 160;
    const std::vector<CanvasControl> column{
        Text(10, 10),
        designer::CanvasControl::Of(
            common::page::Kind::DropDownBox,
            pc().DropDownBoxes().Add(0, {.Left = 10, .Top = 40, .Width = 50, .Height = 20})->vbIndex()),
        designer::CanvasControl::Of(
            common::page::Kind::CheckBox,
            pc().CheckBoxes().Add(0, {.Left = 10, .Top = 70, .Width = 13, .Height = 13})->vbIndex()),
        designer::CanvasControl::Of(
            common::page::Kind::AudioSignBox,
            pc().AudioSignBoxes().Add(0, {.Left = 10, .Top = 100, .Width = 50, .Height = 20})->vbIndex()),
        designer::CanvasControl::Of(
            common::page::Kind::PushButton,
            pc().PushButtons().Add(0, {.Left = 10, .Top = 130, .Width = 50, .Height = 20})->vbIndex()),
        designer::CanvasControl::Of(common::page::Kind::GridBox, pc().GridBoxes().Add(0, g)->vbIndex()),
    };
    // Reads one number per element, in the order of the list. Kinds whose row number is not read
    // give -1 when rows are asked for.
    auto numbers = [&](bool rows) {
        std::vector<int> out;
        for (const CanvasControl& c : column) {
            const int i = c.Index;
            if (c.ArrayName() == "txt")
                out.push_back(rows ? surface.txt()(i).RowNumber() : surface.txt()(i).TabOrder());
            else if (c.ArrayName() == "cbo")
                out.push_back(rows ? surface.cbo()(i).RowNumber() : surface.cbo()(i).TabOrder());
            else if (c.ArrayName() == "chk")
                out.push_back(rows ? surface.chk()(i).RowNumber() : surface.chk()(i).TabOrder());
            else if (c.ArrayName() == "sgn")
                out.push_back(rows ? -1 : surface.sgn()(i).TabOrder());
            else if (c.ArrayName() == "cmd")
                out.push_back(rows ? -1 : surface.cmd()(i).TabOrder());
            else
                out.push_back(rows ? -1 : surface.grd()(i).TabOrder);
        }
        return out;
    };
    for (const CanvasControl& c : column)
        Pick(c);
    {
        common::DialogScript script;
        script.answer(std::optional<QString>("5")).answer(common::MsgAnswer::OK);
        sel().SetTabs();
        // All six kinds take a number, so the answer 5 runs up to 10.
        EXPECT_EQ(numbers(false), (std::vector<int>{5, 6, 7, 8, 9, 10}));
    }
    common::DialogScript script;
    script.answer(std::optional<QString>("1")).answer(common::MsgAnswer::OK);
    sel().SetRowsNumbersInColumn();
    EXPECT_EQ(numbers(true), (std::vector<int>{1, 2, 3, -1, -1, -1}));
    // The signature box uses up number 4 although it stores none; the button and the grid use up
    // nothing, or the summary would say 6.
    EXPECT_EQ(script.asked()[1].text, "Last Row number is 4");
    // Numbering the rows must leave the tab numbers set before as they were.
    EXPECT_EQ(numbers(false), (std::vector<int>{5, 6, 7, 8, 9, 10}));
}

TEST_F(NumberingTest, ANumberBeyondTheRangeStopsAtThatEntry) {
    const std::vector<CanvasControl> column{Text(10, 10), Text(10, 40)};
    for (const CanvasControl& c : column)
        Pick(c);
    common::DialogScript script;
    script.answer(std::optional<QString>("32767")).answer(common::MsgAnswer::OK);
    page().SetIsDirty(false);
    sel().SetTabs();
    // 32767 is the largest signed 16-bit value. The first box keeps it, and the second, which
    // would need 32768, stays at 0.
    EXPECT_EQ(Tabs(column), (std::vector<int>{32767, 0}));
    ASSERT_EQ(script.asked().size(), 2u);
    // The second dialog is now an error box in place of the summary.
    EXPECT_EQ(script.asked()[1].icon, common::MsgIcon::Critical);
    EXPECT_EQ(script.asked()[1].title, "6");
    EXPECT_FALSE(page().IsDirty());
}

TEST_F(NumberingTest, NothingToNumberStillAsksAndReportsZero) {
    // A label takes no tab number, so the selection is not empty but holds nothing to number.
    Pick(Label(0, 0));
    common::DialogScript script;
    script.answer(std::optional<QString>("1")).answer(common::MsgAnswer::OK);
    sel().SetTabs();
    ASSERT_EQ(script.asked().size(), 2u);
    // The summary gives 0 here, not the 1 that was answered.
    EXPECT_EQ(script.asked()[1].text, "Last tab number is 0");
}

} // namespace

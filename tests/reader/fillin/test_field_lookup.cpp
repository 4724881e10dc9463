// Finding a page's fields by reference: names without regard to case, the kinds in their order, the
// first field of a kind in page order, and the page's elements as they are after adds and removes.
#include "tests/reader/fillin/FillInFixture.h"

#include "reader/fillin/FieldReferences.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// Looks up fields of an open page by references such as "Total(0)", once for the control and once
// for the value. The two can disagree: the control is the first match, while the value comes from
// the first match that isn't empty. OpenFields has to run before Box, Control or Value, because
// these read the page it opens. The last test needs no page and covers only how a row number is
// read from a reference.
class FieldLookupTest : public FillInTest {
protected:
    // Total occurs three times, once in capitals, with the first box empty and the others holding
    // 7 and 8. Colour is both a filled text box and an empty drop-down, which shows the order of
    // the kinds.
    void OpenFields() {
        Open(TextBox(1, "Total", "U", 10, 40, 40, 1) + TextBox(2, "TOTAL", "U", 10, 200, 40, 2, "7") +
             TextBox(3, "Colour", "U", 10, 360, 40, 3, "red") + TextBox(4, "Total", "U", 10, 520, 40, 4, "8") +
             DropDown(1, "|red|blue") + CheckBox(1, "Agree", "", 40));
    }
    QWidget* Box(int position) { return page().PageControls().TextBoxes().Item(position)->vbControl; }
    QWidget* Control(const QString& reference) { return reader::GetControlObject(page(), reference); }
    QString Value(const QString& reference) { return reader::GetCurrentPageFieldValue(page(), reference); }
};

TEST_F(FieldLookupTest, ReferencesFindTheFirstFieldOfTheFirstKindThatHoldsTheName) {
    OpenFields();
    struct Case {
        QString reference;
        QWidget* control;
        QString value;
    };
    QWidget* dropDown = page().PageControls().DropDownBoxes().Item(1)->vbControl;
    QWidget* check = page().PageControls().CheckBoxes().Item(1)->vbControl;
    // A reference must match the whole name and the row: Tota, Agreed and row 1 of Total find no
    // control and give an empty value. An unticked check box still has a value, "0".
    const std::vector<Case> cases = {
        {"Total(0)", Box(1), "7"}, // the first box is empty: its value comes from the next one
        {"total(0)", Box(1), "7"},
        {"tOtAl(0)", Box(1), "7"},
        {"Total(1)", nullptr, ""},
        {"colour(0)", dropDown, "red"}, // the drop-down comes first but is empty
        {"AGREE(0)", check, "0"},
        {"Agreed(0)", nullptr, ""},
        {"Tota(0)", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        EXPECT_EQ(Control(c.reference), c.control);
        EXPECT_EQ(Value(c.reference), c.value);
    }
}

TEST_F(FieldLookupTest, LookupsFollowFieldsAddedAndRemovedAfterTheFirstLookup) {
    OpenFields();
    // This early miss matters: a result remembered from it would hide the field added next.
    ASSERT_EQ(Control("Late(0)"), nullptr);
    common::page::TextBoxValues late;
    late.FieldName = "Late";
    late.Text = "9";
    QWidget* added = page().PageControls().TextBoxes().Add(0, late)->vbControl;
    EXPECT_EQ(Control("late(0)"), added);
    EXPECT_EQ(Value("LATE(0)"), "9");

    reader::TextBoxes& boxes = page().PageControls().TextBoxes();
    // Taken before the removal, because positions move up: once box 1 is gone, the old second box
    // is at position 1.
    QWidget* second = Box(2);
    boxes.Remove(1);
    EXPECT_EQ(Control("Total(0)"), second);
    boxes.Remove(1); // "TOTAL", which held the 7
    EXPECT_EQ(Value("Total(0)"), "8");
    // Colour, the last Total and Late remain, so the highest position is the added field.
    boxes.Remove(boxes.Count());
    EXPECT_EQ(Control("Late(0)"), nullptr);
    EXPECT_EQ(Value("Late(0)"), "");
}

// Unlike references with a row, these names are compared by case: "TOTAL" passes over the first
// box and finds the second, and "total" finds nothing.
TEST_F(FieldLookupTest, ALookupWithoutRowMatchesTheExactName) {
    OpenFields();
    EXPECT_EQ(reader::GetControlObjectWithoutRow(*doc, "TOTAL"), Box(2));
    EXPECT_EQ(reader::GetControlObjectWithoutRow(*doc, "Total"), Box(1));
    EXPECT_EQ(reader::GetControlObjectWithoutRow(*doc, "total"), nullptr);
}

TEST(FieldReferenceRows, TheRowIsTheNumberBetweenTheParenthesesRoundedHalfToEven) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks around the number,
    // leading zeros, a sign and an exponent are accepted. Missing or reversed parentheses, or
    // content that isn't one number, give -1.
    const std::vector<std::pair<QString, int>> cases = {
        {"A(0)", 0},   {"A( 12 )", 12},      {"A(007)", 7}, {"A(2.5)", 2},  {"A(3.5)", 4},
        {"A(1e1)", 10}, {"A(-2)", -2},        {"A(+3)", 3},  {"A()", -1},    {"A(x)", -1},
        {"A", -1},     {"A(999999999)", 999999999},          {"A(1 2)", -1}, {"A)1(", -1},
    };
    for (const auto& [reference, row] : cases)
        EXPECT_EQ(reader::GetRowNumber(reference), row) << reference.toStdString();
}

} // namespace

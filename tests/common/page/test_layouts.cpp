// Entries written in a layout of their own beside the designer's, and the layout of the text boxes
// that the designer's page import writes.
#include "common/page/Engine.h"
#include "common/page/EntryLayout.h"
#include "common/page/ImportLayout.h"

#include "common/text/TagText.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using namespace common::page;

namespace {

// A text box whose every value that the import's layout writes differs from a fresh box's.
TextBoxValues Unusual() {
    return {.Left = 12.5f,
            .Top = -3,
            .Width = 80,
            .Height = 14,
            .BorderStyle = 1,
            .BackColor = 255,
            .Alignment = 2,
            .Appearance = 1,
            .FontName = "Arial",
            .FontSize = 9,
            .FontBold = true,
            .FontItalic = true,
            .FontStrikethrough = true,
            .FontUnderline = true,
            .Text = "a b",
            .IsRepeatingField = 1,
            .RowNumber = 3,
            .FieldType = "N",
            .TableName = "Main",
            .IsMandatory = -1,
            .FieldName = "AGE",
            .TabIndex = 7,
            .IsReadOnly = 1,
            .FontColor = 65280,
            .CanStretch = 1,
            .DecimalPlaces = 2,
            .MaxNumOfChars = 40,
            .PrintBorder = 1,
            .TipText = "age",
            .ConcealChar = "*"};
}

constexpr std::array kShort = {LayoutLine{"Name"}, LayoutLine{"FieldName"}, LayoutLine{"FontBold", false},
                               LayoutLine{"Left", false}};

TEST(EntryLayouts, LinesStandInTheLayoutsOrderRunOnWhereItSaysAndTruthsAsItSays) {
    // The designer writes a field name without the blanks around it; so does a layout.
    const TextBoxValues box{.Left = 12.5f, .FontBold = true, .FieldName = " AGE\r\n"};
    struct Case {
        bool truthsAsNumbers;
        const char* bold;
    };
    for (const Case c : {Case{false, "True"}, Case{true, "-1"}}) {
        SCOPED_TRACE(c.bold);
        EXPECT_EQ(EntryText(box, 3, EntryLayout{Kind::TextBox, kShort, c.truthsAsNumbers}),
                  std::string("\t<TextBox_3>\r\n\t\t<Name>txt</Name>\r\n\t\t<FieldName>AGE</FieldName>\r\n"
                              "\t\t<FontBold>") +
                      c.bold + "</FontBold>\t\t<Left>12.5</Left>\t</TextBox_3>\r\n");
    }
}

// Every line of the import's layout is the designer's own line for its tag, truths apart, so that a
// value written by the import reads as the designer's would.
TEST(EntryLayouts, TheImportedTextBoxWritesTheDesignersValueTexts) {
    const TextBoxValues box = Unusual();
    const std::string designer = EntryText(box, 1, Program::Designer);
    const EntryLayout layout = ImportedTextBoxLayout(true);
    const std::string laidOut = EntryText(box, 1, layout);
    for (const LayoutLine& line : layout.lines) {
        SCOPED_TRACE(line.tag);
        const std::string tag(line.tag);
        std::string value = common::GetValue(tag, designer);
        if (value == "True")
            value = "-1";
        EXPECT_NE(laidOut.find("\t\t<" + tag + ">" + value + "</" + tag + ">"), std::string::npos) << laidOut;
    }
}

// What the import writes loads as the values it was written from, with and without the tip; what the
// layout leaves out reads as a fresh box has it.
TEST(EntryLayouts, AnImportedTextBoxReadsBackAsItsValues) {
    for (const bool withTip : {true, false}) {
        SCOPED_TRACE(withTip);
        TextBoxValues box = Unusual();
        if (!withTip)
            box.TipText.clear();
        const ReadOutcome read = ReadEntry(
            Kind::TextBox, common::GetValue("TextBox_2", EntryText(box, 2, ImportedTextBoxLayout(withTip))));
        ASSERT_FALSE(read.problem) << read.problem->Text();
        EXPECT_EQ(std::get<TextBoxValues>(read.values), box);
    }
}

TEST(EntryLayouts, ALayoutThatDoesNotFitTheValuesIsRefused) {
    constexpr std::array undescribed = {LayoutLine{"Name"}, LayoutLine{"Orientation"}};
    struct Case {
        const char* what;
        Values values;
        EntryLayout layout;
    };
    const Case cases[] = {
        {"a tag the kind does not describe", TextBoxValues{}, {Kind::TextBox, undescribed}},
        {"values of another kind", LabelBoxValues{}, {Kind::TextBox, kShort}},
        {"a free line", FreeLineValues{}, {Kind::FreeLine, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        EXPECT_THROW(WriteEntry(out, c.values, 1, c.layout), std::logic_error);
    }
}

} // namespace

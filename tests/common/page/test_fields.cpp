// A page's fields as each program reads them: which kinds, in which order, which names, and what
// more each takes of an entry.
#include "common/page/Fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace common::page;

namespace {

// One entry of every kind that some program reads. The second text box has no name and the check
// box's name is wrapped in a tab and a line end, which only some programs cut; a third text box
// after an empty one is never reached.
const std::string kControls =
    "<TextBox_1><FieldName> Age </FieldName><TableName>T</TableName><RowNumber>1</RowNumber>"
    "<FieldType>L</FieldType><Text>42</Text><MaxNumOfChars>3</MaxNumOfChars><DecimalPlaces>0</DecimalPlaces>"
    "<Sec508Refs>r</Sec508Refs></TextBox_1>"
    "<TextBox_2><TableName>T</TableName><Text>x</Text></TextBox_2>"
    "<TextBox_3></TextBox_3><TextBox_4><FieldName>Never</FieldName></TextBox_4>"
    "<CheckBox_1><FieldName>\tOk\r\n</FieldName><Value>1</Value></CheckBox_1>"
    "<DropDownBox_1><FieldName>Pick</FieldName><Text>Red</Text><SelectValue>R:=Red</SelectValue>"
    "<List>|R:=Red|G:=Green</List><WhichValue>1</WhichValue><DecimalPlaces>2</DecimalPlaces></DropDownBox_1>"
    "<GridBox_1><CellFieldNames>|A|B</CellFieldNames><CellRowNums>|1|2</CellRowNums>"
    "<GridName>G</GridName><ColCharWidth>|5|6</ColCharWidth></GridBox_1>"
    "<AudioSignBox_1><Text>Press to Sign --></Text></AudioSignBox_1>"
    "<LabelBox_1><Text>Title</Text></LabelBox_1>"
    "<RichTextBox_1><TextRTF>{rtf}</TextRTF></RichTextBox_1>"
    "<PushButton_1><Formula>=1</Formula></PushButton_1>";

// "block_n name" for every entry visited (a grid's name is its list of cell names), with the further
// properties read after a ":".
std::vector<std::string> Visited(FieldUse use) {
    std::vector<std::string> seen;
    const PageFields fields(kControls, ReadingOf(use));
    fields.Each([&](const PageField& f) {
        std::string line = std::string(Facts(f.kind).block) + "_" + std::to_string(f.number);
        if (Facts(f.kind).HoldsField())
            line += " " + f.Name(7);
        for (const std::string_view tag : ReadingOf(use).MoreOf(f.kind))
            line += ":" + std::string(f.More(tag));
        seen.push_back(line);
    });
    EXPECT_EQ(fields.Count(), seen.size());
    return seen;
}

TEST(PageFields, EachProgramReadsItsKindsInItsOrderWithItsNames) {
    struct Case {
        FieldUse use;
        std::vector<std::string> visited;
    };
    const std::vector<Case> cases = {
        {FieldUse::Processor,
         {"DropDownBox_1 Pick:2", "CheckBox_1 Ok", "TextBox_1 Age:0:3",
          "TextBox_2 Page7TextBox_2::", "GridBox_1 |A|B", "AudioSignBox_1 Page7AudioSignBox_1"}},
        {FieldUse::ConsoleForm,
         {"AudioSignBox_1 Page7AudioSignBox_1", "DropDownBox_1 Pick:|R:=Red|G:=Green:1", "CheckBox_1 Ok",
          "TextBox_1 Age:3", "TextBox_2 Page7TextBox_2:", "GridBox_1 |A|B:|5|6"}},
        {FieldUse::MergeTargets,
         {"CheckBox_1 Ok", "DropDownBox_1 Pick", "GridBox_1 |A|B", "LabelBox_1:Title", "RichTextBox_1:{rtf}",
          "TextBox_1 Age", "TextBox_2 Page7TextBox_2"}},
        {FieldUse::Resume,
         {"DropDownBox_1 Pick:2", "CheckBox_1 Ok", "TextBox_1 Age:0:3",
          "TextBox_2 Page7TextBox_2::", "GridBox_1 |A|B"}},
        {FieldUse::Import,
         {"DropDownBox_1 Pick", "CheckBox_1 \tOk\r\n", "TextBox_1 Age:3",
          "TextBox_2 Page7TextBox_2:", "GridBox_1 |A|B"}},
        {FieldUse::Catalogue,
         {"DropDownBox_1 Pick:", "CheckBox_1 \tOk\r\n:", "TextBox_1 Age:r",
          "TextBox_2 Page7TextBox_2:", "GridBox_1 |A|B:G", "LabelBox_1:Title", "PushButton_1:=1"}},
        {FieldUse::WebPage,
         {"DropDownBox_1 Pick", "CheckBox_1 \tOk\r\n", "TextBox_1 Age", "TextBox_2 Page7TextBox_2",
          "LabelBox_1", "GridBox_1 |A|B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Visited(c.use), c.visited) << static_cast<int>(c.use);
}

TEST(PageFields, PartsAreTheKindsOwnTagsAndValuesAreLeftOutWhenNotRead) {
    const PageFields withValues(kControls, ReadingOf(FieldUse::Processor));
    std::vector<std::string> parts;
    withValues.Each([&](const PageField& f) {
        std::string line;
        for (const Part p : {Part::Name, Part::Table, Part::Row, Part::Type, Part::Value, Part::Select})
            line += std::string(f[p]) + ";";
        parts.push_back(line);
    });
    EXPECT_EQ(parts, (std::vector<std::string>{"Pick;;;;Red;R:=Red;", "\tOk\r\n;;;;1;;", " Age ;T;1;L;42;;",
                                               ";T;;;x;;", "|A|B;;|1|2;;;;", ";;;;Press to Sign -->;;"}));
    // The console reads no values: the parts stay empty however the page fills them.
    const PageFields noValues(kControls, ReadingOf(FieldUse::ConsoleForm));
    noValues.Each([](const PageField& f) {
        EXPECT_EQ(f[Part::Value], "") << Facts(f.kind).block;
        EXPECT_EQ(f[Part::Select], "") << Facts(f.kind).block;
    });
}

TEST(PageFields, TheNamingRuleAndTheDropDownValue) {
    struct Case {
        std::string own;
        NameCut cut;
        Kind kind;
        int page, n;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"Age", NameCut::Blanks, Kind::TextBox, 1, 1, "Age"},
        {" \t\r\nAge \n", NameCut::Blanks, Kind::TextBox, 1, 1, "Age"},
        {"\tAge ", NameCut::Spaces, Kind::TextBox, 1, 1, "\tAge"},
        {"", NameCut::Blanks, Kind::AudioSignBox, 12, 3, "Page12AudioSignBox_3"},
        {" \r\n", NameCut::Blanks, Kind::DropDownBox, 2, 10, "Page2DropDownBox_10"},
        {"  ", NameCut::Spaces, Kind::CheckBox, 1, 2, "Page1CheckBox_2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldName(c.own, c.page, c.kind, c.n, c.cut), c.name) << c.own;

    EXPECT_EQ(DropDownValue("R:=Red", "Red"), "R");
    EXPECT_EQ(DropDownValue(":=Red", "Red"), "");
    EXPECT_EQ(DropDownValue("Red", "Shown"), "Shown");

    std::vector<Kind> holding(FieldKinds().begin(), FieldKinds().end());
    EXPECT_EQ(holding, (std::vector<Kind>{Kind::AudioSignBox, Kind::DropDownBox, Kind::TextBox,
                                          Kind::CheckBox, Kind::GridBox}));
}

TEST(PageFields, EachProgramCompletesATypeByItsOwnRule) {
    using N = TypeRule::Number;
    const TypeRule processor{.complete = true, .number = N::Written}, resume{.complete = true},
        import{.complete = true, .decimals = false, .dropDowns = false, .number = N::Whole}, console{};
    struct Case {
        Kind kind;
        std::string type, places, chars;
        std::string processor, resume, import, console;
    };
    const std::vector<Case> cases = {
        {Kind::TextBox, " L ", "0", "40", "L-40", "L-40", "L-40", "L"},
        {Kind::TextBox, "L", "0", "0", "L-255", "L-255", "L-255", "L"},
        {Kind::TextBox, "L", "0", "40.5", "L-40.5", "L-40.5", "L-40", "L"},
        {Kind::TextBox, "L", "0", "123456789", "L-123456789", "L-1.234568E+08", "L-123456789", "L"},
        {Kind::DropDownBox, "L", "0", "", "L-250", "L-250", "L", "L"},
        {Kind::TextBox, "D", "0", "", "D-2", "D-2", "D", "D"},
        {Kind::DropDownBox, "D", " 3", "", "D-3", "D-3", "D", "D"},
        {Kind::TextBox, "I", "3", "9", "I", "I", "I", "I"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompleteType(c.kind, c.type, c.places, c.chars, processor), c.processor) << c.type << c.chars;
        EXPECT_EQ(CompleteType(c.kind, c.type, c.places, c.chars, resume), c.resume) << c.type << c.chars;
        EXPECT_EQ(CompleteType(c.kind, c.type, c.places, c.chars, import), c.import) << c.type << c.chars;
        EXPECT_EQ(CompleteType(c.kind, c.type, c.places, c.chars, console), c.console) << c.type << c.chars;
    }
    // A page's fields take their rows' types by their reading's rules, further properties by their tags.
    std::vector<std::string> types;
    for (const FieldUse use : {FieldUse::Processor, FieldUse::Resume, FieldUse::ConsoleForm}) {
        const PageFields fields(kControls, ReadingOf(use));
        fields.Each([&](const PageField& f) { types.push_back(f.Type()); });
        fields.Each([](const PageField& f) { EXPECT_EQ(f.More("NotAsked"), ""); });
    }
    // The check box's type is the program's own; the drop-down and the grid hold no type here.
    EXPECT_EQ(types, (std::vector<std::string>{"", "I", "L-3", "", "", "L", "", "1", "L-3", "", "", "L", "", "I",
                                               "L", "", ""}));
}

TEST(PageFields, AGridsCellsLineUpOrNot) {
    EXPECT_EQ(Cells(""), std::vector<std::string>{});
    EXPECT_EQ(Cells("|a||b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Cells("|a|b|"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Cells("|a|b|", true), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(GridRowsOf({"|A|B", "|T|T", "|I|D", "|1|1", "|x|"}).LinedUp());
    EXPECT_TRUE(GridRowsOf({"", "", "", "", ""}).LinedUp());
    EXPECT_FALSE(GridRowsOf({"|A|B", "|T|T", "|I|D", "|1", "|x|y"}).LinedUp());
    EXPECT_FALSE(GridRowsOf({"|A", "|T", "|I", "|1", ""}).LinedUp());
}

TEST(PageFields, AReadingThatAsksMoreThanTheScanReadsIsRefused) {
    EXPECT_THROW(
        FieldReading({Kind::TextBox}, NameCut::Blanks, true, {{Kind::TextBox, {"A", "B", "C", "D"}}}),
        std::logic_error);
    EXPECT_NO_THROW(FieldReading({Kind::TextBox}, NameCut::Blanks, true, {{Kind::TextBox, {"A", "B", "C"}}}));
}

} // namespace

// A page's fields as each program reads them: which kinds, in which order, which names, and what
// more each takes of an entry.
#include "common/page/Fields.h"

#include <gtest/gtest.h>

#include <optional>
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

// The rows a program makes of a page, each "name / table / type / row / value", with what it is told
// of a grid left out; a signature stands under the table it is given, where one is.
struct Recorded final : RowSink {
    std::optional<std::string> signatureTable;
    std::vector<std::string> rows;
    void Take(const PageField&, FieldRow&& r) override {
        rows.push_back(r.name + " / " + r.table + " / " + r.type + " / " + r.row + " / " + r.value);
    }
    std::size_t Held() const override { return rows.size(); }
    void Misaligned(const PageField& f) override { rows.push_back("misaligned " + std::to_string(f.number)); }
    std::optional<std::string> SignatureTable() override { return signatureTable; }
};

std::vector<std::string> RowsOf(const std::string& controls, FieldUse use, std::optional<std::string> table = {}) {
    const PageFields fields(controls, ReadingOf(use));
    Recorded sink;
    sink.signatureTable = std::move(table);
    Rows(fields, 7, sink);
    return sink.rows;
}

TEST(FieldRows, EachProgramMakesTheRowsOfAPageByItsOwnRules) {
    // A number the processor decodes (a row in blanks, places with a fraction), a coded drop-down, a
    // grid whose lists line up and one whose lists do not, a signed signature and a label.
    const std::string controls =
        "<TextBox_1><FieldName> Age </FieldName><TableName> T </TableName><RowNumber> 3 </RowNumber>"
        "<FieldType>D</FieldType><Text> 42 </Text><DecimalPlaces>2.6</DecimalPlaces>"
        "<MaxNumOfChars>5</MaxNumOfChars></TextBox_1>"
        "<CheckBox_1><FieldName>Ok</FieldName><TableName>T</TableName><RowNumber>1</RowNumber>"
        "<Value>-1</Value></CheckBox_1>"
        "<DropDownBox_1><FieldName>Pick</FieldName><TableName>T</TableName><RowNumber>1</RowNumber>"
        "<FieldType>L</FieldType><Text>R:=Red</Text><SelectValue>R:=Red</SelectValue>"
        "<List>|R:=Red|G:=Green</List><WhichValue>0</WhichValue></DropDownBox_1>"
        "<GridBox_1><CellFieldNames>|A|B</CellFieldNames><CellTableNames>|G|G</CellTableNames>"
        "<CellRowNums>|1|2</CellRowNums><CellDataType>|I|C</CellDataType><CellValues>|5|</CellValues>"
        "<ColCharWidth>|4|</ColCharWidth></GridBox_1>"
        "<GridBox_2><CellFieldNames>|C</CellFieldNames><CellRowNums>|1|2</CellRowNums></GridBox_2>"
        "<AudioSignBox_1><FieldName>Sig</FieldName><Text>Press to Sign --> Ann</Text></AudioSignBox_1>"
        "<LabelBox_1><Text> Title </Text></LabelBox_1>";
    struct Case {
        FieldUse use;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {FieldUse::Processor,
         {"Pick / T / L-250 / 1 / R", "Ok / T / I / 1 / -1", "Age / T / D-3 / 3 / 42", "A / G / I / 1 / 5",
          "B / G / C / 2 / ", "misaligned 2", "Sig / PRIMARY / L / 0 /  Ann"}},
        {FieldUse::Resume,
         {"Pick / T / L-250 / 1 / R", "Ok / T / 1 / 1 / -1", "Age / T / D-2.6 / 3 / 42", "A / G / I / 1 / 5",
          "B / G / C / 2 / ", "misaligned 2"}},
        // The console's last part is a field's width; a grid's shorter lists are filled out.
        {FieldUse::ConsoleForm,
         {"Sig /  / L / 0 / 50", "Pick / T / L / 1 / 8", "Ok / T / I / 1 / 0", "Age / T / D / 3 / 0",
          "A / G / I / 1 / 4", "B / G / C / 2 / ", "C /  /  / 1 / ", " /  /  / 2 / "}},
        // Merge targets go by the names of their kinds, a label by its text.
        {FieldUse::MergeTargets,
         {"Ok / T / I / 1 / ", "Pick / T / L / 1 / ", "A / G / I / 1 / ", "B / G / C / 2 / ", "C /  /  / 1 / ",
          "Title /  /  /  / ", "Age / T / D / 3 / "}},
        // The import takes a drop-down's shown text after its code, and a grid's lists whole.
        {FieldUse::Import,
         {"Pick / T / L / 1 / Red", "Ok / T / 1 / 1 / -1", "Age / T / D / 3 / 42", "A|B / G|G / I|C / 1|2 / 5|",
          "C /  /  / 1|2 / "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.use));
        EXPECT_EQ(RowsOf(controls, c.use, c.use == FieldUse::Processor ? std::optional<std::string>("PRIMARY")
                                                                       : std::nullopt),
                  c.rows);
    }
}

TEST(FieldRows, AGridThatOpensTheRowsLeavesAnEmptyRowBeforeItsCellsWhereTheProgramSaysSo) {
    const std::string controls =
        "<GridBox_1><CellFieldNames>|A</CellFieldNames><CellTableNames>|G</CellTableNames>"
        "<CellRowNums>|1</CellRowNums><CellDataType>|I</CellDataType><CellValues>|5</CellValues></GridBox_1>";
    EXPECT_EQ(RowsOf(controls, FieldUse::Processor), (std::vector<std::string>{" /  /  /  / ", "A / G / I / 1 / 5"}));
    EXPECT_EQ(RowsOf(controls, FieldUse::MergeTargets),
              (std::vector<std::string>{" /  /  /  / ", "A / G / I / 1 / "}));
    EXPECT_EQ(RowsOf(controls, FieldUse::Resume), (std::vector<std::string>{"A / G / I / 1 / 5"}));
    // Without a name of its own a field is named by its page and entry, except among the merge targets.
    const std::string unnamed = "<TextBox_1><TableName>T</TableName><RowNumber>1</RowNumber></TextBox_1>";
    EXPECT_EQ(RowsOf(unnamed, FieldUse::Resume), (std::vector<std::string>{"Page7TextBox_1 / T /  / 1 / "}));
    EXPECT_EQ(RowsOf(unnamed, FieldUse::MergeTargets), (std::vector<std::string>{" / T /  / 1 / "}));
}

TEST(PageFields, AReadingThatAsksMoreThanTheScanReadsIsRefused) {
    EXPECT_THROW(
        FieldReading({Kind::TextBox}, NameCut::Blanks, true, {{Kind::TextBox, {"A", "B", "C", "D"}}}),
        std::logic_error);
    EXPECT_NO_THROW(FieldReading({Kind::TextBox}, NameCut::Blanks, true, {{Kind::TextBox, {"A", "B", "C"}}}));
}

} // namespace

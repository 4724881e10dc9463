// The engine over real page texts: the golden page that the designer wrote and the reader filled in.
#include "common/page/Engine.h"

#include "common/text/TagText.h"
#include "common/text/ValueRules.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <random>
#include <set>

using namespace common::page;

namespace {

std::string Golden(const char* name) {
    QFile file(QString(VELMORA_GOLDEN_DIR) + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string BlockName(Kind kind, int n) {
    return std::string(Facts(kind).block) + "_" + std::to_string(n);
}

// The whole entry "\t<Kind_n>\r\n ... \t</Kind_n>\r\n" as it stands in the text.
std::string WholeEntry(const std::string& text, Kind kind, int n) {
    const std::string open = "\t<" + BlockName(kind, n) + ">\r\n",
                      close = "\t</" + BlockName(kind, n) + ">\r\n";
    const std::size_t at = text.find(open), end = text.find(close);
    if (at == std::string::npos || end == std::string::npos)
        return {};
    return text.substr(at, end + close.size() - at);
}

std::string Inside(const std::string& text, Kind kind, int n) {
    return common::GetValue(BlockName(kind, n), text);
}

const std::string& Designed() {
    static const std::string text = Golden("designer.txt");
    return text;
}
const std::string& Filled() {
    static const std::string text = Golden("reader.txt");
    return text;
}

} // namespace

// Every entry the designer wrote comes out of the engine byte for byte after being read.
TEST(PageEngine, DesignerEntriesOfEveryKindAreWrittenAgainByteForByte) {
    for (Kind kind : AllKinds())
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(BlockName(kind, n));
            const std::string whole = WholeEntry(Designed(), kind, n);
            ASSERT_FALSE(whole.empty());
            const ReadOutcome read = ReadEntry(kind, Inside(Designed(), kind, n));
            ASSERT_FALSE(read.problem) << read.problem->Text();
            EXPECT_EQ(KindOf(read.values), kind);
            EXPECT_EQ(EntryText(read.values, n, Program::Designer), whole);
        }
}

// The reader's filled-in entries read without a refused value, and every tag the engine writes for
// the reader holds, read back, what the reader wrote.
TEST(PageEngine, ReaderEntriesOfEveryKindReadAndKeepTheirValues) {
    for (Kind kind : AllKinds())
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(BlockName(kind, n));
            const std::string inside = Inside(Filled(), kind, n);
            ASSERT_FALSE(inside.empty());
            const ReadOutcome read = ReadEntry(kind, inside);
            ASSERT_FALSE(read.problem) << read.problem->Text();
            const std::string again = EntryText(read.values, n, Program::Reader);
            const ReadOutcome reread = ReadEntry(kind, common::GetValue(BlockName(kind, n), again));
            EXPECT_EQ(EntryText(reread.values, n, Program::Reader), again);
        }
    const ReadOutcome typed = ReadEntry(Kind::TextBox, Inside(Filled(), Kind::TextBox, 2));
    EXPECT_EQ(std::get<TextBoxValues>(typed.values).Text, "typed 2");
}

// No code per kind: for every kind, the rows of the Properties window, each taken as a person would
// type it into a fresh element, give back the values that the page text holds, tag for tag.
TEST(PageEngine, PropertiesRowsOfEveryKindHoldWhatThePageTextHolds) {
    for (Kind kind : AllKinds()) {
        SCOPED_TRACE(std::string(Facts(kind).block));
        const std::string inside = Inside(Designed(), kind, 2);
        const Values read = ReadEntry(kind, inside).values;
        const std::vector<Row> rows = Rows(read);
        ASSERT_FALSE(rows.empty());
        Values typed = MakeValues(kind);
        for (const Row& row : rows) {
            if (row.editor == Editor::None)
                continue;
            const auto problem = ApplyRow(typed, row.name, row.value);
            EXPECT_FALSE(problem) << problem->Text();
        }
        const std::string written =
            common::GetValue(BlockName(kind, 2), EntryText(typed, 2, Program::Designer));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            if (row.editor == Editor::None)
                continue;
            // A list of letters takes the letter a typed text begins with.
            const std::string held = common::GetValue(row.tag, inside);
            EXPECT_EQ(common::GetValue(row.tag, written), row.tag == "FieldType" ? held.substr(0, 1) : held);
        }
    }
}

// One element selected shows its window's rows; several are offered the kind's list, which may differ.
TEST(PageEngine, RowsOfOneElementAndNamesForSeveralDifferWhereTheKindSaysSo) {
    struct Case {
        Kind kind;
        const char* name;
        bool inWindow, forSeveral;
    };
    const std::vector<Case> cases = {
        {Kind::TextBox, "TabIndex", true, false},       {Kind::TextBox, "Left", true, true},
        {Kind::DropDownBox, "WhichValue", false, true}, {Kind::DropDownBox, "TabIndex", true, false},
        {Kind::CheckBox, "Value", true, true},          {Kind::PushButton, "TabIndex", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Facts(c.kind).block) + " " + c.name);
        bool shown = false;
        for (const Row& row : Rows(MakeValues(c.kind)))
            shown = shown || row.name == c.name;
        EXPECT_EQ(shown, c.inWindow);
        EXPECT_EQ(("|" + PropertyList(c.kind) + "|").find(std::string("|") + c.name + "|") !=
                      std::string::npos,
                  c.forSeveral);
    }
    // The window keeps its own order, not the alphabet's.
    const std::vector<Row> rows = Rows(MakeValues(Kind::TextBox));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Appearance");
    EXPECT_EQ(rows[1].name, "Alignment");
    Values combo = MakeValues(Kind::DropDownBox);
    EXPECT_FALSE(ApplyRow(combo, "WhichValue", "1")); // offered to several, so it takes an edit
}

TEST(PageEngine, ARefusedValueIsReportedWithItsPropertyAndEarlierValuesAreKept) {
    struct Case {
        Kind kind;
        std::string entry, property;
    };
    const std::vector<Case> cases = {
        {Kind::CheckBox, "<Appearance>1</Appearance><Height>15</Height><TabIndex>x</TabIndex>", "TabIndex"},
        {Kind::TextBox, "<Height>20</Height><TabIndex>1</TabIndex><BackColor>white</BackColor>", "BackColor"},
        {Kind::ArtShape, "<Height>20</Height><BackColor>99999999999</BackColor>", "BackColor"},
        {Kind::FreeLine,
         "<ArrayNum>1</ArrayNum><Color>0</Color><Thickness>1</Thickness><FirstSegment>1</FirstSegment>"
         "<LastSegment>1</LastSegment><Segment_1><BorderWidth>x</BorderWidth></Segment_1>",
         "Segment_1|BorderWidth"},
        {Kind::FreeLine,
         "<ArrayNum>1</ArrayNum><Color>0</Color><Thickness>1</Thickness><FirstSegment>1</FirstSegment>"
         "<LastSegment>2000000000</LastSegment>",
         "LastSegment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ReadOutcome read = ReadEntry(c.kind, c.entry);
        ASSERT_TRUE(read.problem);
        EXPECT_EQ(read.problem->property, c.property);
        EXPECT_FALSE(read.problem->message.empty());
        if (const auto box = BoxOf(read.values)) {
            EXPECT_FLOAT_EQ(box->Height, c.kind == Kind::CheckBox ? 15 : 20);
        }
    }
    // Lenient properties read what they can.
    const ReadOutcome lenient = ReadEntry(Kind::GridBox, "<Left>12.5cm</Left><TabIndex>x</TabIndex>");
    EXPECT_FALSE(lenient.problem);
    EXPECT_FLOAT_EQ(std::get<GridBoxValues>(lenient.values).Left, 12.5f);
    EXPECT_TRUE(std::get<GridBoxValues>(lenient.values).IsVisible); // no IsVisible line reads as shown
}

TEST(PageEngine, TabPlacesStylesAndCountsStayWithin16BitsWhileColoursTake32) {
    struct Case {
        Kind kind;
        std::string tag, value;
        bool refused; // with "Overflow"
    };
    const std::vector<Case> cases = {
        {Kind::TextBox, "TabIndex", "32767", false},        {Kind::TextBox, "TabIndex", "32768", true},
        {Kind::CheckBox, "Value", "-40000", true},          {Kind::ArtShape, "BorderWidth", "70000", true},
        {Kind::LabelBox, "BorderStyle", "65536", true},     {Kind::FreeLine, "Thickness", "40000", true},
        {Kind::ArtShape, "FillColor", "2147483647", false}, {Kind::FreeLine, "Color", "16777215", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + c.value);
        std::string entry = Inside(Designed(), c.kind, 1);
        ASSERT_NE(entry.find("<" + c.tag + ">"), std::string::npos);
        common::SetValue(entry, c.tag, c.value);
        const ReadOutcome read = ReadEntry(c.kind, entry);
        if (!c.refused) {
            EXPECT_FALSE(read.problem) << read.problem->Text();
            continue;
        }
        ASSERT_TRUE(read.problem);
        EXPECT_EQ(read.problem->property, c.tag);
        EXPECT_EQ(read.problem->message, "Overflow");
    }
}

TEST(PageEngine, ARichTextAppearanceAndAFreeLineArrayNumberThatAreNoNumbersRefuseNothing) {
    const std::vector<std::pair<Kind, std::string>> cases = {{Kind::RichTextBox, "Appearance"},
                                                             {Kind::FreeLine, "ArrayNum"}};
    for (const auto& [kind, tag] : cases) {
        for (const std::string value : {"", "raised"}) {
            SCOPED_TRACE(tag + " " + value);
            std::string entry = Inside(Designed(), kind, 1);
            ASSERT_NE(entry.find("<" + tag + ">"), std::string::npos);
            common::SetValue(entry, tag, value);
            const ReadOutcome read = ReadEntry(kind, entry);
            EXPECT_FALSE(read.problem) << read.problem->Text();
        }
    }
}

TEST(PageEngine, AnEditedRowThatIsRefusedLeavesTheValuesAsTheyWere) {
    struct Case {
        Kind kind;
        const char *row, *text;
    };
    const std::vector<Case> refused = {{Kind::TextBox, "Left", "ten"},
                                       {Kind::TextBox, "IsMandatory", "perhaps"},
                                       {Kind::LabelBox, "Text", "a <b>bold</b> label"},
                                       {Kind::CheckBox, "NoSuchRow", "1"},
                                       {Kind::GridBox, "Grid#Rows", "4"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.row);
        Values v = ReadEntry(c.kind, Inside(Designed(), c.kind, 1)).values;
        const std::string before = EntryText(v, 1, Program::Designer);
        const auto problem = ApplyRow(v, c.row, c.text);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->property, c.row);
        EXPECT_EQ(EntryText(v, 1, Program::Designer), before);
    }
    Values label = MakeValues(Kind::LabelBox);
    EXPECT_FALSE(ApplyRow(label, "Text", "a < b"));
    EXPECT_FALSE(ApplyRow(label, "IsBold", "True"));
    EXPECT_FALSE(ApplyRow(label, "Left", "7.25"));
    const std::string text = EntryText(label, 4, Program::Designer);
    EXPECT_NE(text.find("<Text>a < b</Text>"), std::string::npos);
    EXPECT_NE(text.find("<FontBold>True</FontBold>"), std::string::npos);
    EXPECT_NE(text.find("<Left>7.25</Left>"), std::string::npos);
}

// A move or a resize needs no branch per kind: boxed kinds share a box, lines their ends.
TEST(PageEngine, GeometryIsOneBoxOrOnePairOfEnds) {
    for (Kind kind : AllKinds()) {
        Values v = MakeValues(kind);
        const Placing placing = Facts(kind).placing;
        EXPECT_EQ(BoxOf(v).has_value(), placing == Placing::Box) << Facts(kind).block;
        EXPECT_EQ(EndsOf(v).has_value(), placing == Placing::Ends) << Facts(kind).block;
        EXPECT_EQ(KindOfBlock(Facts(kind).block), kind);
        EXPECT_EQ(KindOfArray(Facts(kind).array), kind);
    }
    Values box = ReadEntry(Kind::PushButton, Inside(Designed(), Kind::PushButton, 1)).values;
    BoxOf(box)->Left += 10;
    EXPECT_NE(EntryText(box, 1, Program::Designer).find("<Left>510</Left>"), std::string::npos);
}

TEST(TagIndex, ReadsAsTheTagRoutinesDo) {
    const std::vector<std::string> texts = {
        "<A>1</A><A>2</A>", // first occurrence wins
        "</A>x<A>y</A>",    // closing tag first
        "<A>never closed",  // no closing tag
        "<A></A>",          // empty value
        "a < b <A>x<5</A>", // "<" in a value
    };
    for (TagIndex::Scan scan : {TagIndex::Scan::Every, TagIndex::Scan::Runs})
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const TagIndex index(text, scan);
            EXPECT_EQ(index.Value("A"), common::GetValue("A", text));
            EXPECT_EQ(index.Value("B"), common::GetValue("B", text));
            EXPECT_EQ(index.Has("A"),
                      text.find("</A>") != std::string::npos && text.find("<A>") != std::string::npos);
        }
    // A run keeps only its own names: what an entry holds is read from the entry.
    const std::string controls = "<TextBox_1><Text>a</Text></TextBox_1><TextBox_2><Text>b</Text></TextBox_2>";
    const TagIndex run(controls, TagIndex::Scan::Runs);
    EXPECT_EQ(run.Value("TextBox_2"), "<Text>b</Text>");
    EXPECT_FALSE(run.Has("Text"));
    EXPECT_EQ(TagIndex(controls).Value("Text"), "a");
    const std::string nested = "<B><A>inner</A></B><A>o</A>";
    EXPECT_EQ(TagIndex(nested).Value("A"), "inner");
    EXPECT_EQ(TagIndex(nested, TagIndex::Scan::Runs).Value("A"), "o");
}

// Past a few dozen names the index changes how it finds them, and its table grows twice more on the
// way to a few hundred; every name must still read as the tag routines read it, whichever side of those
// changes it was first seen on.
TEST(TagIndex, ALongTextReadsAsTheTagRoutinesDo) {
    constexpr int kNames = 300;
    std::string flat, nested;
    for (int i = 0; i < kNames; ++i) {
        const std::string n = "N" + std::to_string(i);
        flat += "<" + n + ">" + std::to_string(i) + "</" + n + ">";
        // closed before it opens, then a value and a second one that must lose
        nested += "</" + n + "><" + n + "><In>" + n + "</In></" + n + "><" + n + ">late</" + n + ">";
    }
    for (const auto& [text, scan] :
         {std::pair{flat, TagIndex::Scan::Every}, std::pair{flat, TagIndex::Scan::Runs},
          std::pair{flat + flat, TagIndex::Scan::Runs}, std::pair{nested, TagIndex::Scan::Every}}) {
        const TagIndex index(text, scan);
        for (int i = 0; i <= kNames; ++i) {
            const std::string n = "N" + std::to_string(i);
            SCOPED_TRACE(n);
            EXPECT_EQ(index.Value(n), common::GetValue(n, text));
            EXPECT_EQ(index.Has(n), i < kNames);
        }
    }
    EXPECT_EQ(TagIndex(nested).Value("In"), "N0");
}

// Texts made of tag fragments at random, with names that share their length and their ends, names at the
// longest an index keeps, values that hold tags and tags cut short: every name reads as the tag routines
// read it, and only names with both tags are had.
TEST(TagIndex, TextsOfScatteredFragmentsReadAsTheTagRoutinesDo) {
    const std::string longest(63, 'L'), tooLong(64, 'L');
    const std::vector<std::string> names = {"A",    "B",   "AB",        "BA",        "Left",  "Lift",
                                            "Loft", "Top", "Segment_1", "Segment_2", longest, tooLong};
    std::vector<std::string> fragments = {"x", "12", "<", ">", "</", "<>", "</>", "\r\n", "\t", " "};
    for (const std::string& n : names) {
        fragments.push_back("<" + n + ">");
        fragments.push_back("</" + n + ">");
        fragments.push_back("<" + n);
    }
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            text += fragments[random() % fragments.size()];
        const TagIndex index(text);
        for (const std::string& n : names) {
            SCOPED_TRACE(text + " | " + n);
            if (n == tooLong) { // its closing tag is longer than any the index keeps
                ASSERT_EQ(index.Value(n), "");
                ASSERT_FALSE(index.Has(n));
                continue;
            }
            ASSERT_EQ(index.Value(n), common::GetValue(n, text));
            ASSERT_EQ(index.Has(n), text.find("<" + n + ">") != std::string::npos &&
                                        text.find("</" + n + ">") != std::string::npos);
        }
    }
}

// The processor refuses nothing: each value is taken by its own rule where it can be, else by its
// leading number, and every value after a damaged one is still read.
TEST(PageEngine, TheProcessorReadsEveryValueOfADamagedEntry) {
    const std::string entry =
        "<RowNumber>2x</RowNumber><IsMandatory>True</IsMandatory><TabIndex>70000</TabIndex>"
        "<BackColor>blue</BackColor><FieldName> Amount </FieldName><Text>12</Text>";
    ASSERT_TRUE(ReadEntry(Kind::TextBox, entry).problem); // the designer refuses it
    const ReadOutcome read = ReadEntry(Kind::TextBox, entry, Program::Processor);
    ASSERT_FALSE(read.problem);
    const auto& v = std::get<TextBoxValues>(read.values);
    EXPECT_EQ(v.RowNumber, 2);
    EXPECT_EQ(v.IsMandatory, -1); // a valid value keeps its own rule
    EXPECT_EQ(v.TabIndex, 70000);
    EXPECT_EQ(v.BackColor, 0);
    EXPECT_EQ(v.FieldName, " Amount ");
    EXPECT_EQ(v.Text, "12");
}

// Absent, blank and untruthful values take the lenient rule; values the strict rule accepts keep it,
// however close they come to being refused.
TEST(PageEngine, TheProcessorReadsAbsentAndBlankValuesByTheLenientRule) {
    struct Case {
        const char* row;       // Strict16
        const char* colour;    // Strict
        const char* mandatory; // Truth
        long long wantRow, wantColour, wantMandatory;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0, 0, 0}, {"", "", "", 0, 0, 0},
        {" ", "\t", " \t ", 0, 0, 0},         {" 3 ", "\t255\t", " True ", 3, 255, -1},
        {"+4", "1e1", "5", 4, 10, -1}, // a number is true whatever its size
        {"7 rows", "12abc", "yes", 7, 12, 0}, {"2.5", "-1", "false", 2, -1, 0},
    };
    for (const Case& c : cases) {
        std::string entry;
        const auto tag = [&](const char* name, const char* text) {
            if (text)
                entry += std::string("<") + name + ">" + text + "</" + name + ">";
        };
        tag("RowNumber", c.row);
        tag("BackColor", c.colour);
        tag("IsMandatory", c.mandatory);
        const ReadOutcome read = ReadEntry(Kind::TextBox, entry, Program::Processor);
        ASSERT_FALSE(read.problem) << entry;
        const auto& v = std::get<TextBoxValues>(read.values);
        EXPECT_EQ(v.RowNumber, c.wantRow) << entry;
        EXPECT_EQ(v.BackColor, c.wantColour) << entry;
        EXPECT_EQ(v.IsMandatory, c.wantMandatory) << entry;
    }
}

namespace {
template <class V> std::vector<std::string_view> TagsOf(const V&) {
    std::vector<std::string_view> tags;
    for (const Property<V>& p : Describe<V>())
        tags.push_back(p.tag);
    return tags;
}
} // namespace

// A reading of chosen properties gives what the whole reading gives: with every tag of a kind, the
// same entry; with a few, the same values of those and fresh ones for the rest.
TEST(PageEngine, ASelectedReadingReadsAsTheWholeReadingDoes) {
    for (const std::string* text : {&Designed(), &Filled()})
        for (Kind kind : AllKinds()) {
            if (kind == Kind::FreeLine)
                continue; // its segments are not properties of the entry
            const std::vector<std::string_view> tags =
                std::visit([](const auto& v) { return TagsOf(v); }, MakeValues(kind));
            const PropertySelection all(kind, tags);
            for (int n = 1; n <= 3; ++n) {
                SCOPED_TRACE(BlockName(kind, n));
                const std::string inside = Inside(*text, kind, n);
                EXPECT_EQ(
                    EntryText(ReadSelected(all, inside), n, Program::Designer),
                    EntryText(ReadEntry(kind, inside, Program::Processor).values, n, Program::Designer));
            }
        }

    const PropertySelection some(Kind::TextBox, {"FieldName", "RowNumber", "Text", "MaxNumOfChars"});
    const std::string entries[] = {
        "<Left>5</Left><FieldName>Amount</FieldName><RowNumber>2</RowNumber><Text>12</Text>",
        "<Text>a<Text>b</Text></Text><FieldName></FieldName>", // a nested tag: the first closing one ends it
        "</Text><Text>after</Text><RowNumber>3",               // closing before opening, and never closed
        "<<FieldName>x</FieldName><Text>one</Text><Text>two</Text>",
        "<TipText><Text>in a tip</Text></TipText><Text>own</Text><MaxNumOfChars>7 chars</MaxNumOfChars>",
        "<RowNumber>-1</RowNumber><RowNumber>4</RowNumber><Text></Text>",
        "",
    };
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        const auto whole =
            std::get<TextBoxValues>(ReadEntry(Kind::TextBox, entry, Program::Processor).values);
        const auto chosen = std::get<TextBoxValues>(ReadSelected(some, entry));
        EXPECT_EQ(chosen.FieldName, whole.FieldName);
        EXPECT_EQ(chosen.RowNumber, whole.RowNumber);
        EXPECT_EQ(chosen.Text, whole.Text);
        EXPECT_EQ(chosen.MaxNumOfChars, whole.MaxNumOfChars);
        EXPECT_EQ(chosen.Left, TextBoxValues{}.Left);
    }
    EXPECT_THROW(PropertySelection(Kind::CheckBox, {"FieldName", "MaxNumOfChars"}), std::logic_error);

    // Read in turn into one set of values, begun as another kind, every entry comes out as a fresh
    // reading of it: nothing of the entry before stays, though it set what this one lacks.
    Values kept = MakeValues(Kind::CheckBox);
    for (int round = 0; round < 2; ++round)
        for (const std::string& entry : entries) {
            SCOPED_TRACE(entry);
            ReadSelected(some, entry, kept);
            EXPECT_EQ(EntryText(kept, 1, Program::Designer),
                      EntryText(ReadSelected(some, entry), 1, Program::Designer));
        }

    // The values found by a pass of the caller's own are taken by the same rules, into kept values too;
    // a tag given no value reads as one the entry lacks.
    Values given = MakeValues(Kind::CheckBox);
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        const TagIndex index(entry);
        std::vector<std::string> texts; // a damaged tag's value lasts only to the next look-up
        for (const std::string_view tag : some.Tags())
            texts.emplace_back(index.Value(tag));
        std::vector<std::string_view> found(texts.begin(), texts.end());
        ReadSelected(some, found, given);
        EXPECT_EQ(EntryText(given, 1, Program::Designer),
                  EntryText(ReadSelected(some, entry), 1, Program::Designer));
        found.pop_back();
        ReadSelected(some, found, given);
        auto lacking = std::get<TextBoxValues>(ReadSelected(some, entry));
        lacking.MaxNumOfChars = std::get<TextBoxValues>(ReadSelected(some, std::string_view())).MaxNumOfChars;
        EXPECT_EQ(EntryText(given, 1, Program::Designer), EntryText(lacking, 1, Program::Designer));
    }
}

namespace {

// How an edited row takes a typed text, by its editor and, for two editors, by what the row holds.
enum class Rule { Place, Whole, Digit, Letter, Colour, Truth, FontName, FontSize, Text };

Rule RuleOf(const Row& row) {
    static const std::set<std::string_view> places = {"Left", "Top", "Width", "Height",
                                                      "X1",   "Y1",  "X2",    "Y2"};
    switch (row.editor) {
    case Editor::Number:
        return places.count(row.tag) ? Rule::Place : Rule::Whole;
    case Editor::List:
        return row.tag == "FieldType" ? Rule::Letter : Rule::Digit;
    case Editor::Colour:
        return Rule::Colour;
    case Editor::YesNo:
        return Rule::Truth;
    case Editor::Font:
        return row.tag == "FontName" ? Rule::FontName : Rule::FontSize;
    default:
        return Rule::Text;
    }
}

// The kinds that keep a text row's value when it is cleared: all their rows, or the one named.
bool KeepsTextOnBlank(Kind kind, std::string_view tag) {
    return kind == Kind::Bitmap || kind == Kind::AudioSignBox || kind == Kind::GridBox ||
           (kind == Kind::TextBox && tag == "Sec508Refs");
}

} // namespace

// No code per kind: every editable row of every kind, typed over with the texts of its rule's table,
// holds what the table says, or keeps its value with the reason it was refused.
TEST(PageEngine, EditedRowsOfEveryKindTakeTheirEditorsRule) {
    const std::string reserved = common::ReservedCharacterMessage('<');
    struct Case {
        Rule rule;
        const char* text;
        const char* held;    // nullptr: the row keeps the value it had
        const char* refusal; // why the text was refused; nullptr for a blank, which is passed over
    };
    const std::vector<Case> cases = {
        {Rule::Place, "12.5", "12.5", nullptr},
        {Rule::Place, "40000", "40000", nullptr},
        {Rule::Place, "ten", nullptr, "Type mismatch"},
        {Rule::Place, "  ", nullptr, nullptr},
        {Rule::Whole, "12", "12", nullptr},
        {Rule::Whole, "-32768", "-32768", nullptr},
        {Rule::Whole, "32767", "32767", nullptr},
        {Rule::Whole, "32768", nullptr, "Overflow"},
        {Rule::Whole, "ten", nullptr, "Type mismatch"},
        {Rule::Whole, "", nullptr, nullptr},
        {Rule::Digit, "1 - Inset", "1", nullptr},
        {Rule::Digit, "0", "0", nullptr},
        {Rule::Digit, "- 1", nullptr, "Type mismatch"},
        {Rule::Digit, " ", nullptr, nullptr},
        {Rule::Letter, "Currency", "C", nullptr},
        {Rule::Letter, "D-2", "D", nullptr},
        {Rule::Letter, " ", nullptr, nullptr},
        {Rule::Colour, "255", "255", nullptr},
        {Rule::Colour, "2147483648", nullptr, "Overflow"},
        {Rule::Colour, "red", nullptr, "Type mismatch"},
        {Rule::Colour, "", nullptr, nullptr},
        {Rule::Truth, "True", "True", nullptr},
        {Rule::Truth, "0", "False", nullptr},
        {Rule::Truth, "-1", "True", nullptr},
        {Rule::Truth, "perhaps", nullptr, "Type mismatch"},
        {Rule::Truth, " ", nullptr, nullptr},
        {Rule::FontName, "Arial", "Arial", nullptr},
        {Rule::FontName, " ", nullptr, nullptr},
        {Rule::FontSize, "14", "14", nullptr},
        {Rule::FontSize, "large", nullptr, "Type mismatch"},
        {Rule::Text, "a < b", "a < b", nullptr},
        {Rule::Text, "  ", "  ", nullptr}, // taken as typed, where the kind takes a blank text
    };
    int edited = 0;
    for (Kind kind : AllKinds()) {
        const Values designed = ReadEntry(kind, Inside(Designed(), kind, 2)).values;
        for (const Row& row : Rows(designed)) {
            if (row.editor == Editor::None)
                continue;
            for (const Case& c : cases) {
                if (c.rule != RuleOf(row))
                    continue;
                SCOPED_TRACE(std::string(Facts(kind).block) + " " + row.name + " = '" + c.text + "'");
                const bool blank = std::string_view(c.text).find_first_not_of(' ') == std::string_view::npos;
                const bool kept = !c.held || (blank && KeepsTextOnBlank(kind, row.tag));
                Values v = designed;
                const auto problem = ApplyRow(v, row.name, c.text);
                ASSERT_EQ(problem.has_value(), c.refusal != nullptr) << (problem ? problem->Text() : "");
                if (problem) {
                    EXPECT_EQ(problem->property, row.name);
                    EXPECT_EQ(problem->message, c.refusal);
                }
                const std::vector<Row> after = Rows(v);
                const auto shown = std::find_if(after.begin(), after.end(),
                                                [&](const Row& r) { return r.name == row.name; });
                ASSERT_NE(shown, after.end());
                EXPECT_EQ(shown->value, kept ? row.value : std::string(c.held));
                ++edited;
            }
        }
    }
    EXPECT_GT(edited, 500);

    // A number stored for a yes/no row is -1 or 0; a typed tag is refused in a text row, not in a
    // picker's, whose text the system builds.
    Values combo = MakeValues(Kind::DropDownBox);
    ASSERT_FALSE(ApplyRow(combo, "IsMandatory", "True"));
    EXPECT_NE(EntryText(combo, 1, Program::Designer).find("<IsMandatory>-1</IsMandatory>"),
              std::string::npos);
    const auto tag = ApplyRow(combo, "TipText", "<b>bold");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->message, reserved);
    Values button = MakeValues(Kind::PushButton);
    EXPECT_FALSE(ApplyRow(button, "Formula", "Go:<Page>2"));
    // A shape's border width and an offered row without a window row of its own.
    Values shape = ReadEntry(Kind::ArtShape, Inside(Designed(), Kind::ArtShape, 2)).values;
    ASSERT_TRUE(ApplyRow(shape, "BorderWidth", "2.5"));
    ASSERT_FALSE(ApplyRow(shape, "BorderWidth", "3"));
    ASSERT_FALSE(ApplyRow(shape, "Shape", "4 - RoundedRectangle"));
    EXPECT_EQ(std::get<ArtShapeValues>(shape).BorderWidth, 3);
    EXPECT_EQ(std::get<ArtShapeValues>(shape).Shape, 4);
    Values sign = MakeValues(Kind::AudioSignBox);
    ASSERT_FALSE(ApplyRow(sign, "IsSigned", "1 - Signed"));
    EXPECT_TRUE(std::get<AudioSignBoxValues>(sign).IsSigned);
}

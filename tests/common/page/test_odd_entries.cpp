// Damaged and odd entries read by each program: the values taken and the value refused. The expected
// results were taken from the engine as it read before its reading was made faster, so that any
// change in what a damaged entry gives shows here.
#include "common/page/Engine.h"

#include <gtest/gtest.h>

#include <set>

using namespace common::page;

namespace {

// The lines of an entry without their tabs, a line end or tab inside a value shown as "\r", "\n", "\t".
std::vector<std::string> Lines(const std::string& text) {
    // Splitting happens only at a CR LF pair. A CR or LF standing alone stays inside its line and
    // is spelled out, which is how the text "a\rb\nc" comes out as one line rather than three.
    std::vector<std::string> lines;
    // The loop has no step of its own, since the last statement of the body moves from on. An
    // empty text gives no lines, and a text that ends in CR LF gives no empty line after it,
    // because from then equals the size.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find("\r\n", from);
        // A last line without a line end runs to the end of the text. Without this, npos would be
        // the bound of the copy below and would wrap round when 2 is added to it.
        if (end == std::string::npos)
            end = text.size();
        std::string line;
        // Only the tabs at the start of the line are dropped; a later tab belongs to a value and
        // is shown. For a line of nothing but tabs the search stops at its line end or gives npos,
        // so the copy loop does not run and the line is empty.
        for (std::size_t i = text.find_first_not_of('\t', from); i < end; ++i)
            line += text[i] == '\r'   ? "\\r"
                    : text[i] == '\n' ? "\\n"
                    : text[i] == '\t' ? "\\t"
                                      : std::string(1, text[i]);
        lines.push_back(line);
        // Steps over the CR LF. After a last line without one, from lands two past the size, which
        // ends the loop just as well.
        from = end + 2;
    }
    return lines;
}

// What the values hold apart from what a fresh element of the kind holds: the lines that the designer
// and the reader write differently for them, each once, in the order written.
std::string Difference(const Values& values) {
    std::string out;
    // Shared by both passes, so a line that both programs write alike is listed once. It also
    // drops repeats within one text: the second segment of a free line shows no Name, because the
    // first has already given the same "<Name>lin</Name>".
    std::set<std::string> seen;
    // Both layouts are compared whichever program did the reading, because they can write one
    // value differently. A FieldName of CR LF, " F ", CR LF appears first as the designer's
    // trimmed "<FieldName>F</FieldName>", then as the reader's three lines joined by blanks,
    // "<FieldName>  F  </FieldName>".
    for (const Program program : {Program::Designer, Program::Reader}) {
        // The fresh element is written by the same program and under the same number, 1, as the
        // values below, so the enclosing lines and the program's own spellings cancel out and only
        // values remain.
        const std::vector<std::string> fresh = Lines(EntryText(MakeValues(KindOf(values)), 1, program));
        // Lines are matched by their text alone, not by their place. A value that reads back as
        // the fresh one therefore leaves no trace: "<Top>abc</Top>" adds nothing to the expected
        // text of its case.
        const std::set<std::string> plain(fresh.begin(), fresh.end());
        for (const std::string& line : Lines(EntryText(values, 1, program)))
            if (!plain.count(line) && seen.insert(line).second)
                out += (out.empty() ? "" : " ") + line;
    }
    // Empty when nothing differs from a fresh element. Lines are joined by one blank, so a value
    // broken by CR LF, such as "one" and "two", reads "<Text>one two</Text>" here.
    return out;
}

// The refusal, if there is one, stands in brackets before the values that were taken all the same.
// With no differences the blank after the bracket remains, which is why some expected texts end in
// one, as in "[BackColor: Overflow] ".
std::string Outcome(const ReadOutcome& read) {
    // The parentheses are needed: without them the difference would be joined to the empty string
    // alone and lost whenever there is a problem.
    return (read.problem ? "[" + read.problem->Text() + "] " : std::string()) + Difference(read.values);
}

// The inside of the entry that the designer writes for a fresh element of the kind.
std::string FreshEntry(Kind kind) {
    const std::string whole = EntryText(MakeValues(kind), 1, Program::Designer);
    // The first ">\r\n" ends the opening line of the entry, and the last tab followed by "</"
    // begins its closing line. For "\t<TextBox_1>\r\n\t\t<Name>txt</Name>\r\n\t</TextBox_1>\r\n"
    // from is 14 and to is 34, which leaves the Name line whole.
    const std::size_t from = whole.find(">\r\n") + 3, to = whole.rfind("\t</");
    // The inner lines keep their tabs and line ends. An odd text whose last tag is never closed
    // runs on into them, hence the "\t\t<Name>lab</Name>" in the expected Text of that case.
    return whole.substr(from, to - from);
}

// Names that no kind describes, more of them than the widest entry holds.
std::string ManyUnknownTags() {
    std::string text;
    // Gives "<U0>0</U0>" up to "<U69>69</U69>" with no line ends between them. The count has to
    // stay above the number of tags in the widest entry, or the case that uses it no longer tests
    // what its name says.
    for (int i = 0; i < 70; ++i)
        text += "<U" + std::to_string(i) + ">" + std::to_string(i) + "</U" + std::to_string(i) + ">";
    return text;
}

// One row of the table below. Rows are filled by position, and the last three members share a
// type, so changing their order would still compile while comparing each program with another's
// result.
struct OddEntry {
    const char* name;
    Kind kind;
    // The first of two equal tags wins, so the fresh entry only supplies what the odd text leaves
    // out. Where this is false, missing tags stay missing, and the designer and the reader refuse
    // Appearance.
    bool beforeFresh; // the odd text stands before a fresh element's entry, whose tags it overrides
    // Held as a string because some rows are put together when the table is initialized, from
    // repeated letters or generated tags.
    std::string entry;
    // Written in the form that Outcome gives: the refusal in brackets, then the lines that differ
    // from a fresh element.
    const char* designer;  // what the designer reads
    // Mostly the same as the designer's. They part at a free line that counts 30000 segments: the
    // designer refuses LastSegment itself, while the reader goes on and refuses the BorderWidth of
    // the missing Segment_1.
    const char* reader;    // what the reader reads
    // The processor takes numbers that the other two refuse, such as a TabIndex of 40000 or a
    // BackColor of "&HFF", read as 255. It still refuses a bad number inside a segment of a free
    // line.
    const char* processor; // what the processor reads
};

// clang-format off
const OddEntry kOddEntries[] = {
    {"missing tags", Kind::CheckBox, false,
     "<Left>12</Left><FieldName>CHK</FieldName>",
     "[Appearance: Type mismatch] ",
     "[Appearance: Type mismatch] ",
     "<Left>12</Left> <FieldName>CHK</FieldName>"},
    {"repeated tags: the first wins", Kind::CheckBox, true,
     "<Left>12</Left><Left>30</Left><FieldName>A</FieldName><FieldName>B</FieldName>",
     "<Left>12</Left> <FieldName>A</FieldName>",
     "<Left>12</Left> <FieldName>A</FieldName>",
     "<Left>12</Left> <FieldName>A</FieldName>"},
    {"tags out of the written order", Kind::CheckBox, true,
     "<TableName>T</TableName><FieldName>F</FieldName><Top>7</Top><Left>3</Left>",
     "<Left>3</Left> <Top>7</Top> <FieldName>F</FieldName> <TableName>T</TableName>",
     "<Left>3</Left> <Top>7</Top> <FieldName>F</FieldName> <TableName>T</TableName>",
     "<Left>3</Left> <Top>7</Top> <FieldName>F</FieldName> <TableName>T</TableName>"},
    {"unknown tags among known ones", Kind::LabelBox, true,
     "<Colour>5</Colour><Left>4</Left><Lefty>9</Lefty><L>1</L><Text>hi</Text><TextX>no</TextX>",
     "<Left>4</Left> <Text>hi</Text>",
     "<Left>4</Left> <Text>hi</Text>",
     "<Left>4</Left> <Text>hi</Text>"},
    {"a closing tag before its opening tag", Kind::LabelBox, true,
     "</Left><Left>8</Left><Text>a</Text></Text><Text>b</Text>",
     "<Text>a</Text>",
     "<Text>a</Text>",
     "<Text>a</Text>"},
    {"an opening tag never closed", Kind::LabelBox, true,
     "<Left>8<Top>9</Top><Text>t",
     "<Left>8</Left> <Top>9</Top> <Text>t\\t\\t<Name>lab</Name>",
     "<Left>8</Left> <Top>9</Top> <Text>t\\t\\t<Name>lab</Name>",
     "<Left>8</Left> <Top>9</Top> <Text>t\\t\\t<Name>lab</Name>"},
    {"a closing tag alone", Kind::LabelBox, true,
     "</Left><Top>2</Top>",
     "<Top>2</Top>",
     "<Top>2</Top>",
     "<Top>2</Top>"},
    {"a nested tag inside a value", Kind::LabelBox, true,
     "<Text>a<Left>5</Left>b</Text><Left>6</Left>",
     "<Left>5</Left> <Text>a<Left>5</Left>b</Text>",
     "<Left>5</Left> <Text>a<Left>5</Left>b</Text>",
     "<Left>5</Left> <Text>a<Left>5</Left>b</Text>"},
    {"numbers with blanks, signs and exponents", Kind::LabelBox, true,
     "<Left> 12 </Left><Top>+3</Top><Width>1e2</Width><Height>-0.5</Height><FontSize>10.5</FontSize>",
     "<Height>-0.5</Height> <Width>100</Width> <Left>12</Left> <Top>3</Top> <FontSize>10</FontSize>",
     "<Height>-0.5</Height> <Width>100</Width> <Left>12</Left> <Top>3</Top> <FontSize>10</FontSize>",
     "<Height>-0.5</Height> <Width>100</Width> <Left>12</Left> <Top>3</Top> <FontSize>10</FontSize>"},
    {"a bad place number", Kind::LabelBox, true,
     "<Left>12px</Left><Top>abc</Top>",
     "<Left>12</Left>",
     "<Left>12</Left>",
     "<Left>12</Left>"},
    {"a bad colour number", Kind::LabelBox, true,
     "<Left>1</Left><BackColor>red</BackColor><Text>t</Text>",
     "[BackColor: Type mismatch] <Left>1</Left>",
     "[BackColor: Type mismatch] <Left>1</Left>",
     "<Left>1</Left> <Text>t</Text>"},
    {"a colour beyond 32 bits", Kind::LabelBox, true,
     "<BackColor>4294967296</BackColor>",
     "[BackColor: Overflow] ",
     "[BackColor: Overflow] ",
     "<BackColor>4294967296</BackColor>"},
    {"a 16-bit number beyond its range", Kind::CheckBox, true,
     "<TabIndex>40000</TabIndex><Left>2</Left>",
     "[TabIndex: Overflow] <Left>2</Left>",
     "[TabIndex: Overflow] <Left>2</Left>",
     "<Left>2</Left> <TabIndex>40000</TabIndex>"},
    {"hex and octal numbers", Kind::CheckBox, true,
     "<Left>&H10</Left><Top>&O17</Top><BackColor>&HFF</BackColor>",
     "[BackColor: Type mismatch] <Left>16</Left> <Top>15</Top>",
     "[BackColor: Type mismatch] <Left>16</Left> <Top>15</Top>",
     "<Left>16</Left> <Top>15</Top> <BackColor>255</BackColor>"},
    {"truth values in every spelling", Kind::TextBox, true,
     "<FontBold>true</FontBold><FontItalic>-1</FontItalic><FontUnderline>yes</FontUnderline>"
     "<IsMandatory> FALSE </IsMandatory>",
     "[FontUnderline: Type mismatch] <FontBold>True</FontBold> <FontItalic>True</FontItalic>",
     "[FontUnderline: Type mismatch] <FontBold>True</FontBold> <FontItalic>True</FontItalic>",
     "<FontBold>True</FontBold> <FontItalic>True</FontItalic> <FontUnderline>True</FontUnderline>"},
    {"a blank truth value and a blank number", Kind::TextBox, true,
     "<FontBold></FontBold><TabIndex> </TabIndex><Left></Left>",
     "[TabIndex: Type mismatch] ",
     "[TabIndex: Type mismatch] ",
     "<FontBold>True</FontBold>"},
    {"a value on lines ending CR LF", Kind::TextBox, true,
     "\r\n\t\t<Left>5</Left>\r\n\t\t<Text>one\r\ntwo</Text>\r\n\t\t<FieldName>\r\n F \r\n</FieldName>\r\n",
     "<Left>5</Left> <Text>one two</Text> <FieldName>F</FieldName> <FieldName>  F  </FieldName>",
     "<Left>5</Left> <Text>one two</Text> <FieldName>F</FieldName> <FieldName>  F  </FieldName>",
     "<Left>5</Left> <Text>one two</Text> <FieldName>F</FieldName> <FieldName>  F  </FieldName>"},
    {"lines ending LF or CR alone", Kind::TextBox, true,
     "\n\t\t<Left>5</Left>\n\t\t<Top>\r6\r</Top>\r\t\t<Text>a\rb\nc</Text>\n",
     "<Left>5</Left> <Text>a\\rb\\nc</Text>",
     "<Left>5</Left> <Text>a\\rb\\nc</Text>",
     "<Left>5</Left> <Text>a\\rb\\nc</Text>"},
    {"a number ending in a line end", Kind::TextBox, true,
     "<Left>5\r\n</Left><Top>\t6\t</Top><TabIndex>3\n</TabIndex>",
     "[TabIndex: Type mismatch] <Left>5</Left> <Top>6</Top>",
     "[TabIndex: Type mismatch] <Left>5</Left> <Top>6</Top>",
     "<Left>5</Left> <Top>6</Top> <TabIndex>3</TabIndex>"},
    {"an empty tag name and stray brackets", Kind::TextBox, true,
     "<>1</><Left>2</Left> < <Top>3</Top> > <<Text>x</Text>",
     "<Left>2</Left> <Top>3</Top> <Text>x</Text>",
     "<Left>2</Left> <Top>3</Top> <Text>x</Text>",
     "<Left>2</Left> <Top>3</Top> <Text>x</Text>"},
    {"a name longer than any tag", Kind::TextBox, true,
     "<" + std::string(70, 'L') + ">1</" + std::string(70, 'L') + "><Left>3</Left>",
     "<Left>3</Left>",
     "<Left>3</Left>",
     "<Left>3</Left>"},
    {"a tag broken by a line end", Kind::TextBox, true,
     "<Le\r\nft>5</Left><Top>6</To\np><Top>7</Top>",
     "<Top>6</Top>",
     "<Top>6</Top>",
     "<Top>6</Top>"},
    {"more names than the widest entry", Kind::TextBox, true,
     ManyUnknownTags() + "<Left>9</Left><U3>x</U3><Top>8</Top>",
     "<Left>9</Left> <Top>8</Top>",
     "<Left>9</Left> <Top>8</Top>",
     "<Left>9</Left> <Top>8</Top>"},
    {"a free line with segments", Kind::FreeLine, true,
     "<FL-Header><FirstSegment>1</FirstSegment><LastSegment>2</LastSegment></FL-Header>"
     "<Segment_1><BorderWidth>1</BorderWidth><BorderStyle>0</BorderStyle><BorderColor>0</BorderColor>"
     "<X1>1</X1><Y1>2</Y1><X2>3</X2><Y2>4</Y2></Segment_1>"
     "<Segment_2><BorderWidth>2</BorderWidth><BorderStyle>1</BorderStyle><BorderColor>255</BorderColor>"
     "<X1>5</X1><Y1>6</Y1><X2>7</X2><Y2>8</Y2><X1>9</X1></Segment_2>",
     "<FirstSegment>1</FirstSegment> <LastSegment>2</LastSegment> <Segment_1> <Name>lin</Name> <BorderWidth>1</BorderWidth> <BorderStyle>0</BorderStyle> <BorderColor>0</BorderColor> <X1>1</X1> <Y1>2</Y1> <X2>3</X2> <Y2>4</Y2> </Segment_1> <Segment_2> <BorderWidth>2</BorderWidth> <BorderStyle>1</BorderStyle> <BorderColor>255</BorderColor> <X1>5</X1> <Y1>6</Y1> <X2>7</X2> <Y2>8</Y2> </Segment_2>",
     "<FirstSegment>1</FirstSegment> <LastSegment>2</LastSegment> <Segment_1> <Name>lin</Name> <BorderWidth>1</BorderWidth> <BorderStyle>0</BorderStyle> <BorderColor>0</BorderColor> <X1>1</X1> <Y1>2</Y1> <X2>3</X2> <Y2>4</Y2> </Segment_1> <Segment_2> <BorderWidth>2</BorderWidth> <BorderStyle>1</BorderStyle> <BorderColor>255</BorderColor> <X1>5</X1> <Y1>6</Y1> <X2>7</X2> <Y2>8</Y2> </Segment_2>",
     "<FirstSegment>1</FirstSegment> <LastSegment>2</LastSegment> <Segment_1> <Name>lin</Name> <BorderWidth>1</BorderWidth> <BorderStyle>0</BorderStyle> <BorderColor>0</BorderColor> <X1>1</X1> <Y1>2</Y1> <X2>3</X2> <Y2>4</Y2> </Segment_1> <Segment_2> <BorderWidth>2</BorderWidth> <BorderStyle>1</BorderStyle> <BorderColor>255</BorderColor> <X1>5</X1> <Y1>6</Y1> <X2>7</X2> <Y2>8</Y2> </Segment_2>"},
    {"a free line whose second segment holds a bad number", Kind::FreeLine, true,
     "<FirstSegment>1</FirstSegment><LastSegment>2</LastSegment>"
     "<Segment_1>\r\n<BorderWidth>1</BorderWidth>\r\n<BorderStyle>0</BorderStyle>\r\n<BorderColor>0</BorderColor>"
     "<X1>1</X1><Y1>2</Y1><X2>3</X2><Y2>4</Y2></Segment_1>"
     "<Segment_2><BorderWidth>1</BorderWidth><BorderStyle>0</BorderStyle><BorderColor>0</BorderColor>"
     "<X1>5</X1><Y1>6</Y1><X2>bad</X2><Y2>8</Y2></Segment_2>",
     "[Segment_2|X2: Type mismatch] <FirstSegment>1</FirstSegment> <LastSegment>2</LastSegment> <Segment_1> <Name>lin</Name> <BorderWidth>1</BorderWidth> <BorderStyle>0</BorderStyle> <BorderColor>0</BorderColor> <X1>1</X1> <Y1>2</Y1> <X2>3</X2> <Y2>4</Y2> </Segment_1>",
     "[Segment_2|X2: Type mismatch] <FirstSegment>1</FirstSegment> <LastSegment>2</LastSegment> <Segment_1> <Name>lin</Name> <BorderWidth>1</BorderWidth> <BorderStyle>0</BorderStyle> <BorderColor>0</BorderColor> <X1>1</X1> <Y1>2</Y1> <X2>3</X2> <Y2>4</Y2> </Segment_1>",
     "[Segment_2|X2: Type mismatch] <FirstSegment>1</FirstSegment> <LastSegment>2</LastSegment> <Segment_1> <Name>lin</Name> <BorderWidth>1</BorderWidth> <BorderStyle>0</BorderStyle> <BorderColor>0</BorderColor> <X1>1</X1> <Y1>2</Y1> <X2>3</X2> <Y2>4</Y2> </Segment_1>"},
    {"a free line whose segments are missing", Kind::FreeLine, true,
     "<FirstSegment>3</FirstSegment><LastSegment>5</LastSegment><Segment_3><X1>1</X1></Segment_3>",
     "[Segment_3|BorderWidth: Type mismatch] <FirstSegment>3</FirstSegment> <LastSegment>5</LastSegment>",
     "[Segment_3|BorderWidth: Type mismatch] <FirstSegment>3</FirstSegment> <LastSegment>5</LastSegment>",
     "[Segment_3|BorderWidth: Type mismatch] <FirstSegment>3</FirstSegment> <LastSegment>5</LastSegment>"},
    {"a free line counting more segments than it could hold", Kind::FreeLine, true,
     "<FirstSegment>1</FirstSegment><LastSegment>30000</LastSegment>",
     "[LastSegment: Overflow] <FirstSegment>1</FirstSegment> <LastSegment>30000</LastSegment>",
     "[Segment_1|BorderWidth: Type mismatch] <FirstSegment>1</FirstSegment> <LastSegment>30000</LastSegment>",
     "[Segment_1|BorderWidth: Type mismatch] <FirstSegment>1</FirstSegment> <LastSegment>30000</LastSegment>"},
};
// clang-format on

} // namespace

// Each program is held to its own expected text, and the three need not agree. A new row needs all
// three results, given as differences from a fresh element and not as whole entries.
TEST(OddEntries, ReadTheSameByEveryProgram) {
    for (const OddEntry& odd : kOddEntries) {
        SCOPED_TRACE(odd.name);
        // The odd text has to come first, since the first of two equal tags is the one read:
        // "<Left>12</Left>" overrides the fresh Left only from in front. The fresh entry is made
        // here rather than in the table, so initializing the table calls nothing in the engine.
        const std::string entry = odd.entry + (odd.beforeFresh ? FreshEntry(odd.kind) : std::string());
        // ReadEntry gets the inside of an entry, without the enclosing numbered tag. Each call
        // starts from the same text and returns values of its own, so no program's reading affects
        // the next.
        const std::string designer = Outcome(ReadEntry(odd.kind, entry, Program::Designer));
        const std::string reader = Outcome(ReadEntry(odd.kind, entry, Program::Reader));
        const std::string processor = Outcome(ReadEntry(odd.kind, entry, Program::Processor));
        // These checks do not stop the test, so one run shows every program and every row that a
        // change in the reading affects, each under the name of its row.
        EXPECT_EQ(designer, odd.designer);
        EXPECT_EQ(reader, odd.reader);
        EXPECT_EQ(processor, odd.processor);
    }
}

// Page text: the exact texts that other programs read, and write-rebuild-write round trips.
#include "tests/designer/elements/PagePopulate.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <QLocale>
#include <clocale>
#include <functional>

using namespace pagetest;
using designer::ActivePage;

namespace {

// Gives the page text of a page that has only a size and a colour set, up to and including the
// opening line of the controls block. The caller appends its entries and the closing
// "</CONTROLS>\r\n". The result serves both as the expected text of an empty page and as input for
// a rebuild, so each empty tag, tab and line break has to agree with the page writer byte for
// byte.
std::string Header(long width, long height, long colour) {
    return "<PAGE_HEADER>\r\n\t<WIDTH>" + std::to_string(width) + "</WIDTH>\r\n\t<HEIGHT>" +
           std::to_string(height) + "</HEIGHT>\r\n\t<BACK_COLOR>" + std::to_string(colour) +
           "</BACK_COLOR>\r\n\t<BACK_IMAGE></BACK_IMAGE>\r\n\t<HEADER_TEXT></HEADER_TEXT>\r\n"
           "\t<IS_ADD_PAGE>False</IS_ADD_PAGE>\r\n\t<SEC_508_REFS></SEC_508_REFS>\r\n\t<PAGE_TITLE></"
           "PAGE_TITLE>\r\n"
           "</PAGE_HEADER>\r\n<CONTROLS>\r\n";
}

// The lines between an entry's opening and closing lines.
std::vector<std::string> EntryLines(const std::string& text, const std::string& block) {
    // The value of a block is the text between its tags, here "\r\n\t\t<Name>..." up to the single
    // tab that stands before the closing tag.
    const std::string body = common::GetValue(block, text);
    std::vector<std::string> lines;
    // Skips the line break right after the opening tag. For a block that is not in the text the
    // body is empty: npos + 2 wraps round to 1, the search from there finds nothing, and the list
    // comes back empty.
    std::size_t start = body.find("\r\n") + 2;
    for (std::size_t end = body.find("\r\n", start); end != std::string::npos;
         end = body.find("\r\n", start)) {
        // Two line breaks in a row give no entry, so a blank line does not show up in the
        // comparison.
        if (end > start)
            lines.push_back(body.substr(start, end - start));
        // The line break is two characters long, so the next line starts two past its position.
        start = end + 2;
    }
    // Text after the last line break is not collected; for a whole entry that is the tab in front
    // of its closing tag.
    return lines;
}

} // namespace

using PageTextTest = PageFixture;

// With no elements the page text is the header block followed directly by the closing controls
// tag. The same text has to come out of the store after a save.
TEST_F(PageTextTest, EmptyPageIsTheHeaderAndAnEmptyControlsBlock) {
    page().SetWidth(768);
    page().SetHeight(1024);
    page().SetBackColor(16777215);
    EXPECT_EQ(page().PageText(), Header(768, 1024, 16777215) + "</CONTROLS>\r\n");
    page().PageSave(false);
    EXPECT_EQ(doc.Pages().Item(1).PageText(), Header(768, 1024, 16777215) + "</CONTROLS>\r\n");
    // The store also notes how long the text is before compression, and that length must match the
    // written text exactly.
    EXPECT_EQ(doc.Pages().Item(1).DecompressedSize(), static_cast<long>(page().PageText().size()));
    // Storing the page is what clears its changed mark.
    EXPECT_FALSE(page().IsDirty());
}

// Sets properties of a text box in a different order from the one they are written in, so the
// expected list proves that the writer follows its own fixed order. Properties left out here, such
// as IsReadOnly and DecimalPlaces, still get a line with their default.
TEST_F(PageTextTest, TextBoxEntryHasItsNameLineAndThirtyTwoLinesInOrder) {
    pc().TextBoxes().Add(0, {.Left = 12.5f,
                             .Top = 30,
                             .Width = 100,
                             .Height = 20,
                             .BorderStyle = 1,
                             .BackColor = 12910591,
                             .Alignment = 2,
                             .Appearance = 1,
                             .FontName = "Arial",
                             .FontSize = 10,
                             .FontBold = -1,
                             .Text = "hi",
                             .IsRepeatingField = -1,
                             .RowNumber = 2,
                             .FieldType = "L-30",
                             .TableName = "T",
                             .IsMandatory = -1,
                             .FieldName = "NAME",
                             .TabIndex = 7,
                             .FontColor = 255,
                             .MaxNumOfChars = 30,
                             .TipText = "tip",
                             .ConcealChar = "*",
                             .Sec508Refs = "LabelBox(1)"});
    // Flags are written in two ways. The font flags and IsVisible come out as True or False, so
    // FontBold = -1 becomes "True", while IsMandatory and IsRepeatingField keep the number -1.
    // Other programs read this text, so neither spelling can be swapped for the other.
    const std::vector<std::string> expected = {"\t\t<Name>txt</Name>",
                                               "\t\t<Height>20</Height>",
                                               "\t\t<Width>100</Width>",
                                               "\t\t<Left>12.5</Left>",
                                               "\t\t<Top>30</Top>",
                                               "\t\t<TabIndex>7</TabIndex>",
                                               "\t\t<BackColor>12910591</BackColor>",
                                               "\t\t<Appearance>1</Appearance>",
                                               "\t\t<Text>hi</Text>",
                                               "\t\t<FontSize>10</FontSize>",
                                               "\t\t<FontColor>255</FontColor>",
                                               "\t\t<FontName>Arial</FontName>",
                                               "\t\t<FontBold>True</FontBold>",
                                               "\t\t<FontItalic>False</FontItalic>",
                                               "\t\t<FontUnderline>False</FontUnderline>",
                                               "\t\t<FontStrikethrough>False</FontStrikethrough>",
                                               "\t\t<Alignment>2</Alignment>",
                                               "\t\t<BorderStyle>1</BorderStyle>",
                                               "\t\t<IsMandatory>-1</IsMandatory>",
                                               "\t\t<IsReadOnly>0</IsReadOnly>",
                                               "\t\t<CanStretch>0</CanStretch>",
                                               "\t\t<ConcealChar>*</ConcealChar>",
                                               "\t\t<PrintBorder>0</PrintBorder>",
                                               "\t\t<FieldName>NAME</FieldName>",
                                               "\t\t<IsRepeatingField>-1</IsRepeatingField>",
                                               "\t\t<RowNumber>2</RowNumber>",
                                               "\t\t<TableName>T</TableName>",
                                               "\t\t<FieldType>L-30</FieldType>",
                                               "\t\t<DecimalPlaces>0</DecimalPlaces>",
                                               "\t\t<MaxNumOfChars>30</MaxNumOfChars>",
                                               "\t\t<TipText>tip</TipText>",
                                               "\t\t<Sec508Refs>LabelBox(1)</Sec508Refs>",
                                               "\t\t<IsVisible>True</IsVisible>"};
    const std::string text = page().PageText();
    EXPECT_EQ(EntryLines(text, "TextBox_1"), expected);
    // EntryLines drops the frame of the entry, so these two searches check it: one tab before the
    // entry's tags, the name line first, IsVisible last, and the controls block closing right
    // behind the only entry.
    EXPECT_NE(text.find("\t<TextBox_1>\r\n\t\t<Name>txt</Name>\r\n"), std::string::npos);
    EXPECT_NE(text.find("</IsVisible>\r\n\t</TextBox_1>\r\n</CONTROLS>\r\n"), std::string::npos);
}

// A free line names its segments by a range in its header. The text here uses the range 21 to 25,
// as it would stand after other segments, and the rebuild has to start numbering from 1 again.
TEST_F(PageTextTest, FreeLineRebuiltFromSegmentsTwentyOneToTwentyFiveIsNumberedOneToFive) {
    std::string entry =
        "\t<FreeLine_1>\r\n\t\t<FL-Header>\r\n\t\t\t<ArrayNum>1</ArrayNum>\r\n\t\t\t<Color>0</Color>\r\n"
        "\t\t\t<Thickness>0</Thickness>\r\n\t\t\t<FirstSegment>21</FirstSegment>\r\n"
        "\t\t\t<LastSegment>25</LastSegment>\r\n\t\t</FL-Header>\r\n";
    // Segment k runs from X1 = k to X2 = k + 1, so the coordinate tells later which source segment
    // ended up where.
    for (int k = 21; k <= 25; ++k)
        entry +=
            "\t\t<Segment_" + std::to_string(k) +
            ">\r\n\t\t\t<Name>lin</Name>\r\n\t\t\t<BorderWidth>2</BorderWidth>"
            "\r\n\t\t\t<BorderStyle>1</BorderStyle>\r\n\t\t\t<BorderColor>255</BorderColor>\r\n\t\t\t<X1>" +
            std::to_string(k) + "</X1>\r\n\t\t\t<Y1>1</Y1>\r\n\t\t\t<X2>" + std::to_string(k + 1) +
            "</X2>\r\n\t\t\t<Y2>2</Y2>\r\n\t\t</Segment_" + std::to_string(k) + ">\r\n";
    // The closing tag sits one tab deep like the opening one, with the header and the five
    // segments nested between them.
    entry += "\t</FreeLine_1>\r\n";
    Load(Header(768, 1024, 16777215) + entry + "</CONTROLS>\r\n");

    const designer::FreeLine* line = pc().FreeLines().Item(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->FirstSegment, 1);
    EXPECT_EQ(line->LastSegment, 5);
    const std::string text = page().PageText();
    for (int k = 1; k <= 5; ++k)
        EXPECT_NE(text.find("<Segment_" + std::to_string(k) + ">"), std::string::npos) << k;
    EXPECT_EQ(text.find("<Segment_21>"), std::string::npos);
    // Source segments 21, 22 and 23 become members 1, 2 and 3 on the surface, so member 3 must
    // start at X1 = 23. This shows that the order was kept and not just the count.
    EXPECT_EQ(surface.fln()(3).Values().X1, 23.0f);
}

TEST_F(PageTextTest, EveryKindSurvivesWriteRebuildWrite) {
    Populate(page());
    const std::string first = page().PageText();
    const std::string second = Rewritten();
    // Equal texts alone would not be enough: a property missing from both would pass too. The
    // search for known values below closes that gap.
    EXPECT_EQ(first, second);
    // What was written really came back: one value of each kind.
    for (const char* value :
         {"<FieldName>AMOUNT_3</FieldName>", "<SelectValue>33</SelectValue>", "<OptionGroup>G2</OptionGroup>",
          "<AudioSignature>RIFF2WAVEdata</AudioSignature>", "<Text>Label\r\n3</Text>",
          "<Formula>Calc:A^B|Post:http://x/y?a=1&b=2^<none></Formula>", "<Caption>Logo 2</Caption>",
          "<GridName>GRID3</GridName>", "<Shape>4</Shape>", "<Orientation>2</Orientation>",
          "\t\t\t<Color>765</Color>", "<PAGE_TITLE>Order form"})
        EXPECT_NE(second.find(value), std::string::npos) << value;
    // The search above matches only the start of the title, whereas this compares the whole value
    // held by the rebuilt page.
    EXPECT_EQ(page().Header.PageTitle, "Order form");
}

// Deleting the middle element of each kind, then rebuilding its collection, loses nothing of the others.
TEST_F(PageTextTest, DeleteInTheMiddleOfEachCollectionKeepsTheRest) {
    // Inside this test the local Kind hides any outer type of that name, which is why the lambdas
    // spell out common::page::Kind. The name is the tag of the kind's entries without the number,
    // so "TextBox" + "_3" finds the third text box in the page text.
    struct Kind {
        const char* name;
        std::function<void(designer::PageControls&)> removeSecond;
    };
    const std::vector<Kind> kinds = {
        {"TextBox",
         [](auto& pc) {
             // Positions count from 1, so with three elements this takes the middle one and leaves
             // a gap between the first and the third.
             pc.TextBoxes().Remove(2);
             // Rebuilds the collection of this kind after the removal. The checks below then
             // expect the element that was written as TextBox_3 to be written as TextBox_2.
             pc.Reorder(common::page::Kind::TextBox);
         }},
        {"DropDownBox",
         [](auto& pc) {
             pc.DropDownBoxes().Remove(2);
             pc.Reorder(common::page::Kind::DropDownBox);
         }},
        {"CheckBox",
         [](auto& pc) {
             pc.CheckBoxes().Remove(2);
             pc.Reorder(common::page::Kind::CheckBox);
         }},
        {"AudioSignBox",
         [](auto& pc) {
             pc.AudioSignBoxes().Remove(2);
             pc.Reorder(common::page::Kind::AudioSignBox);
         }},
        {"LabelBox",
         [](auto& pc) {
             pc.LabelBoxes().Remove(2);
             pc.Reorder(common::page::Kind::LabelBox);
         }},
        {"PushButton",
         [](auto& pc) {
             pc.PushButtons().Remove(2);
             pc.Reorder(common::page::Kind::PushButton);
         }},
        {"Bitmap",
         [](auto& pc) {
             pc.Bitmaps().Remove(2);
             pc.Reorder(common::page::Kind::Bitmap);
         }},
        {"RichTextBox",
         [](auto& pc) {
             pc.RichTextBoxes().Remove(2);
             pc.Reorder(common::page::Kind::RichTextBox);
         }},
        {"GridBox",
         [](auto& pc) {
             pc.GridBoxes().Remove(2);
             pc.Reorder(common::page::Kind::GridBox);
         }},
        {"ArtShape",
         [](auto& pc) {
             pc.ArtShapes().Remove(2);
             pc.Reorder(common::page::Kind::ArtShape);
         }},
        {"StraightLine",
         [](auto& pc) {
             pc.StraightLines().Remove(2);
             pc.Reorder(common::page::Kind::StraightLine);
         }},
        {"FreeLine",
         [](auto& pc) {
             // A free line consists of several segments, so its removal also leaves a gap in the
             // segment numbers. That is why the checks below treat this kind separately.
             pc.FreeLines().Remove(2);
             pc.Reorder(common::page::Kind::FreeLine);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Each kind starts from a fresh, fully populated page, so the removals of earlier rounds
        // do not add up.
        doc.ReplacePage();
        Populate(page());
        // Through page text first, as a page opened from a file is.
        Load(page().PageText());
        // Taken after the reload, so that both sides of the comparison come from a page that was
        // rebuilt from text.
        const std::string before = page().PageText();
        const std::string third = common::GetValue(std::string(kind.name) + "_3", before);
        kind.removeSecond(pc());
        const std::string after = page().PageText();
        // Two elements are left and are written as 1 and 2, so a block with number 3 must be gone;
        // an absent block reads as an empty value.
        EXPECT_EQ(common::GetValue(std::string(kind.name) + "_3", after), "");
        EXPECT_EQ(common::GetValue(std::string(kind.name) + "_1", after),
                  common::GetValue(std::string(kind.name) + "_1", before));
        // The former third element is now the second; free lines renumber their segment sections.
        if (std::string(kind.name) != "FreeLine") {
            // The number is part of the tag and not of the value, so the contents of the old third
            // entry can be compared directly with those of the new second one.
            EXPECT_EQ(common::GetValue(std::string(kind.name) + "_2", after), third);
            EXPECT_EQ(Rewritten(), after);
        } else {
            // A rebuilt free line takes new consecutive segment numbers; the stroke stays the same.
            const std::string again = Rewritten();
            // The first rewrite may still change the segment numbers. From then on the text has to
            // be stable, so a second rewrite must give the same result.
            EXPECT_EQ(Rewritten(), again);
            const std::string second = common::GetValue("FreeLine_2", again);
            // Colour 765 identifies the line that used to be third. It is looked for in the line's
            // header and then in its segments, because the two are written separately.
            EXPECT_NE(second.find("<Color>765</Color>"), std::string::npos);
            EXPECT_NE(second.find("<BorderColor>765</BorderColor>"), std::string::npos);
            // First and last are both included, so a difference of 4 means five segments, for
            // example 6 to 10.
            EXPECT_EQ(pc().FreeLines().Item(2)->LastSegment - pc().FreeLines().Item(2)->FirstSegment, 4);
        }
    }
}

// Three label entries probe the reader: number 1 has two Text lines, number 2 has none, and number
// 4 follows a gap. None of them has an IsVisible line.
TEST_F(PageTextTest, ReadingStopsAtTheFirstMissingEntryAndFirstOccurrenceWins) {
    // Two lambdas, each called on the spot with its entry number, produce the first two entries,
    // and a literal adds the fourth.
    const std::string label = [](int n, const char* text) {
        // The flags of this entry are spelled "False", "false" and "0" on purpose; the rebuild has
        // to accept each form.
        return "\t<LabelBox_" + std::to_string(n) +
               ">\r\n\t\t<BackColor>0</BackColor>\r\n\t\t<Appearance>0</Appearance>"
               "\r\n\t\t<Text>" +
               text +
               "</Text>\r\n\t\t<Text>second</Text>\r\n\t\t<FontColor>0</FontColor>\r\n"
               "\t\t<FontBold>False</FontBold>\r\n\t\t<FontItalic>False</"
               "FontItalic>\r\n\t\t<FontUnderline>false"
               "</FontUnderline>\r\n\t\t<FontStrikethrough>0</FontStrikethrough>\r\n\t\t<Alignment>0</"
               "Alignment>\r\n"
               "\t\t<BorderStyle>0</BorderStyle>\r\n\t</LabelBox_" +
               std::to_string(n) + ">\r\n";
    }(1, "one") + [](int n) {
        return "\t<LabelBox_" + std::to_string(n) +
               ">\r\n\t\t<BackColor>0</BackColor>\r\n\t\t<Appearance>0</Appearance>"
               "\r\n\t\t<FontColor>0</FontColor>\r\n\t\t<FontBold>0</FontBold>\r\n\t\t<FontItalic>0</"
               "FontItalic>\r\n"
               "\t\t<FontUnderline>0</FontUnderline>\r\n\t\t<FontStrikethrough>0</FontStrikethrough>\r\n"
               "\t\t<Alignment>0</Alignment>\r\n\t\t<BorderStyle>0</BorderStyle>\r\n\t</LabelBox_" +
               std::to_string(n) + ">\r\n";
    }(2) + "\t<LabelBox_4>\r\n\t\t<BackColor>0</BackColor>\r\n\t</LabelBox_4>\r\n";
    Load(Header(600, 800, 255) + label + "</CONTROLS>\r\n");
    // The reader asks for entries 1, 2, 3 and so on until one is absent. Number 3 is, so
    // LabelBox_4 is never reached.
    ASSERT_EQ(pc().LabelBoxes().Count(), 2);
    // The entry holds "one" and then "second" as its text; the earlier line counts.
    EXPECT_EQ(surface.lab()(1).Caption(), "one");
    EXPECT_TRUE(surface.lab()(2).IsVisible()); // no IsVisible line reads as visible
    EXPECT_EQ(page().Width(), 600);
    // The page colour in the header is also applied to the surface.
    EXPECT_EQ(surface.BackColor(), 255);
}

TEST_F(PageTextTest, AValueThatDoesNotConvertEndsTheRebuildKeepingEarlierElements) {
    // The first check box is complete. The second has the tab index "x", which is no number and
    // makes the conversion fail midway through the rebuild.
    const std::string entries =
        "\t<CheckBox_1>\r\n\t\t<Appearance>0</Appearance>\r\n\t\t<TabIndex>1</TabIndex>\r\n\t\t<BackColor>0</"
        "BackColor>"
        "\r\n\t\t<Value>-1</Value>\r\n\t\t<IsMandatory>1</IsMandatory>\r\n\t\t<RowNumber>0</RowNumber>\r\n"
        "\t\t<IsRepeatingField>0</IsRepeatingField>\r\n\t</CheckBox_1>\r\n"
        "\t<CheckBox_2>\r\n\t\t<Appearance>0</Appearance>\r\n\t\t<TabIndex>x</TabIndex>\r\n\t</"
        "CheckBox_2>\r\n";
    // The text goes straight into the store and the rebuild is called here by hand, because the
    // exception itself is part of what is checked.
    doc.Pages().Item(1).StorePageText(Header(768, 1024, 0) + entries + "</CONTROLS>\r\n");
    doc.ReplacePage();
    EXPECT_THROW(page().Retrieve(1, "", ""), std::exception);
    // Elements finished before the failure stay on the page, while the one being read does not
    // join its collection.
    ASSERT_EQ(pc().CheckBoxes().Count(), 1);
    EXPECT_TRUE(surface.chk()(1).Checked());
    EXPECT_EQ(surface.chk()(1).IsMandatory(), -1); // "1" comes back as -1
    // The tab list has just the line of the first box, so the failed one left no trace there
    // either.
    EXPECT_EQ(page().TabList(), "1|chk|1\r\n");
}

// Numbers are written and read with "." whatever the user's locale says.
TEST_F(PageTextTest, NumbersUseAPointInAnyLocale) {
    const QLocale before;
    // Qt's default locale and the C runtime's locale are separate settings, and number conversions
    // may follow either one, so both are switched to German, where 12.5 is normally written
    // "12,5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The pointer returned by setlocale may refer to storage that the next call overwrites, so the
    // name is copied before the locale changes.
    const std::string saved = old ? old : "C";
    // On a system that does not have this locale the call changes nothing, and then only Qt's
    // default is German.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    pc().LabelBoxes().Add(
        0, {.Left = 12.5f, .Top = 0.25f, .Width = 80, .Height = 18, .FontName = "Arial", .FontSize = 9});
    // Writing and reading both happen while the German settings are active.
    const std::string text = Rewritten();
    // Both settings hold for the whole process, so they are put back before the checks and do not
    // reach later tests.
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(before);
    EXPECT_NE(text.find("<Left>12.5</Left>"), std::string::npos);
    EXPECT_NE(text.find("<Top>0.25</Top>"), std::string::npos);
    // Checks the reading side: a conversion that expects a comma would stop at the point and give
    // 12.
    EXPECT_EQ(surface.lab()(1).Left(), 12.5f);
}

TEST_F(PageTextTest, SnapshotsKeepOneFilePerDistinctText) {
    // Snapshots are numbered one above the last, so -1 makes the first file number 0.
    page().SetLastUndo(-1);
    // With true the save also writes a numbered snapshot file, whereas PageSave(false) is used in
    // these tests just to store the page.
    page().PageSave(true);
    EXPECT_EQ(page().LastUndo, 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Undo("Page1No0.xml"))));
    page().PageSave(true); // nothing changed
    EXPECT_EQ(page().LastUndo, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Undo("Page1No1.xml"))));
    pc().LabelBoxes().Add(0, {.Width = 10, .Height = 10, .Text = "x"});
    page().PageSave(true);
    EXPECT_EQ(page().LastUndo, 1);
    // The snapshot holds the page text itself, uncompressed, so it can be compared with what the
    // page writes now.
    EXPECT_EQ(common::GetFileData(Undo("Page1No1.xml")), page().PageText());
    // Undo rebuilds a fresh page object from the snapshot.
    doc.ReplacePage();
    // Given a file name, the rebuild reads that snapshot, so the label added before it must be
    // back.
    page().Retrieve(1, Undo("Page1No1.xml"), "");
    EXPECT_EQ(pc().LabelBoxes().Count(), 1);
}

// The page text is built in memory: a working folder that cannot be written never empties the store.
TEST_F(PageTextTest, StoringWorksWhenTheWorkingFolderCannotBeWritten) {
    pc().LabelBoxes().Add(0, {.Width = 10, .Height = 10, .Text = "kept"});
    // Linux does not let ordinary programs create folders under /proc, so nothing can be written
    // there, whatever rights the test runs with.
    common::SetWorkingFolder("/proc/no-such-folder/");
    page().PageSave(false);
    // The working folder is a shared setting, so it is restored before the check for the code that
    // runs afterwards.
    common::SetWorkingFolder(folder.str() + "/");
    EXPECT_NE(doc.Pages().Item(1).PageText().find("<Text>kept</Text>"), std::string::npos);
}

// A snapshot that cannot be written is reported, and the undo number stays on the last one written.
TEST_F(PageTextTest, ASnapshotThatCannotBeWrittenIsReportedAndTheLastOneStaysTheLatest) {
    page().SetLastUndo(-1);
    page().PageSave(true);
    // Keeps the contents of the good snapshot, to show at the end that the failed attempt did not
    // touch it.
    const std::string kept = common::GetFileData(Undo("Page1No0.xml"));
    pc().LabelBoxes().Add(0, {.Width = 10, .Height = 10, .Text = "new"});
    // The next snapshot's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Undo("Page1No1.xml"))));
    // The script answers the message box in place of a user and records what was asked, so the
    // test does not wait for a click.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    page().PageSave(true);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Error in PageSave"));
    // The number moves on only after a successful write. Otherwise an undo would look for snapshot
    // 1, which is a folder here.
    EXPECT_EQ(page().LastUndo, 0);
    EXPECT_EQ(common::GetFileData(Undo("Page1No0.xml")), kept);
}

// A page that cannot be stored is reported and stays changed, the store keeping what it held: a page
// change stays on the page and a save writes nothing, rather than going on as if it were stored.
TEST_F(PageTextTest, APageThatCannotBeStoredIsReportedAndNothingGoesOnAsIfItWere) {
    const std::string stored = doc.Pages().Item(1).PageText();
    // The pointer is kept to prove later that the very same element is still on the page, and not
    // a rebuilt copy of it.
    designer::LabelBox* label = pc().LabelBoxes().Add(0, {.Width = 10, .Height = 10, .Text = "unsaved"});
    page().SetIsDirty(true);
    // Changes only the number and leaves the page as it is. The store has one page, so each
    // attempt to save as page 2 must fail.
    doc.SetCurrentPageNumberNoNav(2); // a page the store does not hold
    const std::string backup = folder.str() + "/Backup.dsgn";
    struct Step {
        const char* what;
        std::function<bool()> run; // whether the step went on
    };
    // All three steps go through the same failing save. Each reports whether it carried on
    // regardless, which must be false every time.
    const Step steps[] = {
        {"the store",
         [&] {
             // The save gives no result to test here, so a cleared changed mark would be the sign
             // that it believed itself done.
             page().PageSave(false);
             return !page().IsDirty();
         }},
        {"a page change", [&] { return doc.GoToPage(1); }},
        {"a backup", [&] { return doc.DocumentSave(1); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A new script for each step, so that the count of messages below belongs to this step
        // alone.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        EXPECT_FALSE(step.run());
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, QStringLiteral("Error in PageSave"));
        EXPECT_EQ(script.asked()[0].text, QStringLiteral("There is no stored page 2; the document has 1."));
        // Everything from here on must be as it was before the step, which also lets the next step
        // start from the same state.
        EXPECT_TRUE(page().IsDirty());
        EXPECT_TRUE(window.documentDirty);
        // The page change in particular would have replaced the page object, and the label with
        // it.
        EXPECT_EQ(pc().LabelBoxes().Item(1), label);
        EXPECT_EQ(doc.Pages().Item(1).PageText(), stored);
        // Checked after each step, though the backup is the one that would write this file: a
        // failed store must stop it before any file appears.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(backup)));
    }
}

// The copy file written byte for byte, the copy marks and state, a copy that cannot be written, and
// deleting the selection from the page.
#include "tests/designer/selection/SelectionFixture.h"
#include "tests/designer/elements/PagePopulate.h"
#include "tests/support/SmallDisk.h"

#include "common/page/Engine.h"

#include <QFile>
#include <QTimer>
#include <sstream>

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;

// Checks what a copy writes, what a paste reads back and what a deletion removes. A copy writes
// the selected elements as numbered records, shifts the topmost point to 25, marks the elements
// and resets the copy state. After a deletion the paste rebuilds elements from that file. The
// failure tests rest on one rule: the last copy file stays in place until a new one is complete.
// The deletion tests check that collections, canvas controls, selection and copy state all follow.
class CopyTest : public SelectionFixture {
protected:
    // Most values are set away from zero or empty, so a dropped or swapped tag shows up in the
    // comparison. Each call adds a new box with the same values at the same place. Flags given as
    // -1 reach the file in two forms: FontBold as True, IsMandatory as -1.
    CanvasControl OrderBox() {
        auto* t = pc().TextBoxes().Add(
            0, {.Left = 30.5f, .Top = 100, .Width = 120, .Height = 21.5f, .BorderStyle = 1, .BackColor = 12910591,
                .Alignment = 2, .Appearance = 1, .FontName = "Arial", .FontSize = 10, .FontBold = -1,
                .FontUnderline = -1, .Text = "Hello", .IsRepeatingField = -1, .RowNumber = 3, .FieldType = "Text",
                .TableName = "Orders", .IsMandatory = -1, .FieldName = "QTY", .TabIndex = 4, .FontColor = 255,
                .CanStretch = -1, .DecimalPlaces = 2, .MaxNumOfChars = 40, .PrintBorder = -1, .TipText = "tip",
                .ConcealChar = "*", .Sec508Refs = "LBL^LabelBox (1)"});
        return designer::CanvasControl::Of(common::page::Kind::TextBox, t->vbIndex());
    }
};

// One shift applies to the boxes and the straight line. The topmost point, 80, moves to 25, which
// is 55 up, so the text box goes from 100 to 45, the check box from 150 to 95 and the grid from
// 200 to 145. X values stay, and the free line keeps its 300 and 310.
TEST_F(CopyTest, TheCopyFileHoldsEachRecordByteForByte) {
    const CanvasControl text = OrderBox();
    // Its second end lies higher: the copy's topmost point (80) moves to 25.
    const CanvasControl line = [&] {
        auto* l = pc().StraightLines().Add(
            0, {.X1 = 10, .X2 = 200, .Y1 = 90, .Y2 = 80, .BorderWidth = 2, .BorderStyle = 1, .BorderColor = "255"});
        return designer::CanvasControl::Of(common::page::Kind::StraightLine, l->vbIndex());
    }();
    designer::FreeLine& f = Free({{5, 300}, {15, 310}, {25, 300}});
    // The colour has its top bit set, so as a signed 32-bit number it is written as -2147483643.
    auto* chk = pc().CheckBoxes().Add(
        0, {.Appearance = 1, .BackColor = static_cast<int>(0x80000005u), .Left = 300, .Top = 150, .Width = 13,
            .Height = 13, .Value = 1, .IsMandatory = -1, .FieldName = "AGREE", .TabIndex = 5, .OptionGroup = "G1",
            .TableName = "Orders", .IsVisible = false});
    designer::GridBoxValues g = pagetest::TwoByTwoGrid("Items");
    g.Top = 200;
    auto* grid = pc().GridBoxes().Add(0, g);
    Pick(text);
    Pick(line);
    // A free line is added with its segment range, from which the copy reaches each segment. Three
    // points give segments 1 and 2.
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment), f.FirstSegment,
              f.LastSegment);
    Pick(designer::CanvasControl::Of(common::page::Kind::CheckBox, chk->vbIndex()));
    Pick(designer::CanvasControl::Of(common::page::Kind::GridBox, grid->vbIndex()));
    // Records follow the order of picking, while their numbers count within a kind. This box is
    // picked last, so TextBox_2 stands after GridBox_1.
    Pick(OrderBox()); // a second text box numbers from 2
    ASSERT_TRUE(sel().EditCopy());

    // The two text boxes have equal values, so this text serves as the body of both TextBox_1 and
    // TextBox_2.
    const std::string textRecord = "\t\t<Name>txt</Name>\r\n\t\t<Height>21.5</Height>\r\n\t\t<Width>120</Width>\r\n"
                                   "\t\t<Left>30.5</Left>\r\n\t\t<Top>45</Top>\r\n\t\t<TabIndex>4</TabIndex>\r\n"
                                   "\t\t<BackColor>12910591</BackColor>\r\n\t\t<Appearance>1</Appearance>\r\n"
                                   "\t\t<Text>Hello</Text>\r\n\t\t<FontSize>10</FontSize>\r\n"
                                   "\t\t<FontColor>255</FontColor>\r\n\t\t<FontName>Arial</FontName>\r\n"
                                   "\t\t<FontBold>True</FontBold>\r\n\t\t<FontItalic>False</FontItalic>\r\n"
                                   "\t\t<FontUnderline>True</FontUnderline>\r\n"
                                   "\t\t<FontStrikethrough>False</FontStrikethrough>\r\n"
                                   "\t\t<Alignment>2</Alignment>\r\n\t\t<BorderStyle>1</BorderStyle>\r\n"
                                   "\t\t<IsMandatory>-1</IsMandatory>\r\n\t\t<IsReadOnly>0</IsReadOnly>\r\n"
                                   "\t\t<CanStretch>-1</CanStretch>\r\n\t\t<ConcealChar>*</ConcealChar>\r\n"
                                   "\t\t<PrintBorder>-1</PrintBorder>\r\n\t\t<FieldName>QTY</FieldName>\r\n"
                                   "\t\t<IsRepeatingField>-1</IsRepeatingField>\r\n\t\t<RowNumber>3</RowNumber>\r\n"
                                   "\t\t<TableName>Orders</TableName>\r\n\t\t<FieldType>Text</FieldType>\r\n"
                                   "\t\t<DecimalPlaces>2</DecimalPlaces>\r\n\t\t<MaxNumOfChars>40</MaxNumOfChars>\r\n"
                                   "\t\t<TipText>tip</TipText>\r\n\t\t<Sec508Refs>LBL^LabelBox (1)</Sec508Refs>\r\n"
                                   "\t\t<IsVisible>True</IsVisible>\r\n";
    // The grid's record has no Name tag and has blank lines inside and after it. Its cell text
    // comes from the control's own SaveGrid(), so the comparison pins where that text stands, not
    // what it says.
    const std::string expected =
        "<copy.xml>\r\n"
        "\t<TextBox_1>\r\n" + textRecord + "\t</TextBox_1>\r\n"
        "\t<StraightLine_1>\r\n\t\t<Name>lin</Name>\r\n\t\t<BorderWidth>2</BorderWidth>\r\n"
        "\t\t<BorderStyle>1</BorderStyle>\r\n\t\t<BorderColor>255</BorderColor>\r\n\t\t<X1>10</X1>\r\n"
        "\t\t<Y1>35</Y1>\r\n\t\t<X2>200</X2>\r\n\t\t<Y2>25</Y2>\r\n\t\t<IsVisible>True</IsVisible>\r\n"
        "\t</StraightLine_1>\r\n"
        "\t<FreeLine_1>\r\n\t\t<FL-Header>\r\n\t\t\t<ArrayNum>1</ArrayNum>\r\n\t\t\t<Color>1</Color>\r\n"
        "\t\t\t<Thickness>1</Thickness>\r\n\t\t\t<FirstSegment>1</FirstSegment>\r\n"
        "\t\t\t<LastSegment>2</LastSegment>\r\n\t\t</FL-Header>\r\n"
        "\t\t<Segment_1>\r\n\t\t\t<Name>lin</Name>\r\n\t\t\t<BorderWidth>1</BorderWidth>\r\n"
        "\t\t\t<BorderStyle>1</BorderStyle>\r\n\t\t\t<BorderColor>0</BorderColor>\r\n\t\t\t<X1>5</X1>\r\n"
        "\t\t\t<Y1>300</Y1>\r\n\t\t\t<X2>15</X2>\r\n\t\t\t<Y2>310</Y2>\r\n\t\t</Segment_1>\r\n"
        "\t\t<Segment_2>\r\n\t\t\t<Name>lin</Name>\r\n\t\t\t<BorderWidth>1</BorderWidth>\r\n"
        "\t\t\t<BorderStyle>1</BorderStyle>\r\n\t\t\t<BorderColor>0</BorderColor>\r\n\t\t\t<X1>15</X1>\r\n"
        "\t\t\t<Y1>310</Y1>\r\n\t\t\t<X2>25</X2>\r\n\t\t\t<Y2>300</Y2>\r\n\t\t</Segment_2>\r\n"
        "\t</FreeLine_1>\r\n"
        "\t<CheckBox_1>\r\n\t\t<Name>chk</Name>\r\n\t\t<Appearance>1</Appearance>\r\n\t\t<Height>13</Height>\r\n"
        "\t\t<Width>13</Width>\r\n\t\t<Left>300</Left>\r\n\t\t<Top>95</Top>\r\n\t\t<TabIndex>5</TabIndex>\r\n"
        "\t\t<BackColor>-2147483643</BackColor>\r\n\t\t<Value>1</Value>\r\n\t\t<IsMandatory>-1</IsMandatory>\r\n"
        "\t\t<FieldName>AGREE</FieldName>\r\n\t\t<OptionGroup>G1</OptionGroup>\r\n\t\t<Sec508Refs></Sec508Refs>\r\n"
        "\t\t<IsRepeatingField>0</IsRepeatingField>\r\n\t\t<RowNumber>0</RowNumber>\r\n"
        "\t\t<TableName>Orders</TableName>\r\n\t\t<IsVisible>False</IsVisible>\r\n\t</CheckBox_1>\r\n"
        "\t<GridBox_1>\r\n\r\n\t\t<Left>30.5</Left>\r\n\t\t<Width>200</Width>\r\n\t\t<Top>145</Top>\r\n"
        "\t\t<Height>60</Height>\r\n\t\t<NumberOfColumns>2</NumberOfColumns>\r\n"
        "\t\t<NumberOfRows>2</NumberOfRows>\r\n\t\t<TabIndex>9</TabIndex>\r\n" +
        surface.grd()(grid->vbIndex()).SaveGrid() + "\r\n\t\t<IsVisible>False</IsVisible>\r\n\t</GridBox_1>\r\n\r\n"
        "\t<TextBox_2>\r\n" + textRecord + "\t</TextBox_2>\r\n"
        "</copy.xml>\r\n";
    EXPECT_EQ(CopyFile(), expected);
    // The comparison above would also hold if SaveGrid() gave nothing, since it feeds the expected
    // text. This line makes sure that it gives the grid's name.
    EXPECT_NE(surface.grd()(grid->vbIndex()).SaveGrid().find("<GridName>Items</GridName>"), std::string::npos);
}

// The page entries of every element of the boxed and straight kinds, by kind, without the lines
// that a copy leaves out or moves (the tops), so that a copy and its source compare equal.
std::map<std::string, std::vector<std::string>> Entries(designer::frmDesign& s, designer::PageControls& pc) {
    namespace pg = common::page;
    // A kind gets a key only when its collection holds an element, so the map's size tells how
    // many kinds are present. Entries keep the order of their collection.
    std::map<std::string, std::vector<std::string>> out;
    auto strip = [](const std::string& kind, const std::string& entry) {
        std::vector<std::string> dropped{"Top", "Y1", "Y2", "Orientation", "ImageFile", "ShouldHide"};
        if (kind == "DropDownBox")
            dropped.insert(dropped.end(), {"SelectValue", "PressButton", "Sec508Refs", "TipText"});
        std::istringstream lines(entry);
        std::string line, kept;
        // Lines are split at the line feed. A carriage return before it stays on the line for
        // source and copy alike, so it does not affect the comparison.
        while (std::getline(lines, line)) {
            bool drop = false;
            // The search includes both angle brackets, so "<Top>" does not match a tag that merely
            // begins with those letters.
            for (const std::string& tag : dropped)
                drop = drop || line.find("<" + tag + ">") != std::string::npos;
            if (!drop)
                kept += line + "\n";
        }
        return kept;
    };
    // Generic in both parameters, because each kind has its own collection and its own control
    // array.
    auto take = [&](const std::string& kind, auto& coll, auto& array) {
        for (auto& e : coll) {
            array(e.vbIndex());
            // The same 1 is passed for each entry, so an element and its copy can give equal text
            // although they stand at different places.
            out[kind].push_back(strip(kind, pg::EntryText(e.Values(), 1, pg::Program::Designer)));
        }
    };
    take("Bitmap", pc.Bitmaps(), s.pic());
    take("AudioSignBox", pc.AudioSignBoxes(), s.sgn());
    take("DropDownBox", pc.DropDownBoxes(), s.cbo());
    take("TextBox", pc.TextBoxes(), s.txt());
    take("LabelBox", pc.LabelBoxes(), s.lab());
    take("PushButton", pc.PushButtons(), s.cmd());
    take("CheckBox", pc.CheckBoxes(), s.chk());
    take("RichTextBox", pc.RichTextBoxes(), s.rtb());
    take("GridBox", pc.GridBoxes(), s.grd());
    take("ArtShape", pc.ArtShapes(), s.shp());
    take("StraightLine", pc.StraightLines(), s.lin());
    return out;
}

// Each kind's record carries its values under the tags that the page loader reads: an element
// re-created from the copy file is the element copied.
TEST_F(CopyTest, EveryKindComesBackFromTheCopyFileAsItWasCopied) {
    // Gives three elements of each kind, which the counts of 3 and 6 below depend on.
    pagetest::Populate(page());
    sel().SelectAll();
    sel().EditCopy();
    // Taken before the paste, so it holds the sources alone.
    const auto before = Entries(surface, pc());
    context.Copy().DeletedSinceCopy = true; // the paste reads the file
    context.SelectionRef()->EditPaste();
    const auto after = Entries(surface, pc());
    // Entries() covers eleven kinds, and free lines are not among them. The check also has to pass
    // before the loop, which looks up each kind with at().
    ASSERT_EQ(after.size(), 11u);
    for (const auto& [kind, entries] : before) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(entries.size(), 3u);
        ASSERT_EQ(after.at(kind).size(), 6u);
        // Pasted elements are appended in the order of their sources: places 0 to 2 are the
        // sources and 3 to 5 the copies, so entry 1 is compared with entry 4.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(after.at(kind)[i + 3], entries[i]);
    }
    // Three sources and three copies. Free lines are checked here by number, not by content.
    EXPECT_EQ(pc().FreeLines().Count(), 6);
}

// A copy of a page that holds every kind, several of each, pinned byte for byte against golden/:
// the records' order of tags, the shifted tops, the colours as 32-bit numbers, the grid's cell lines
// and the free lines' headers. VELMORA_WRITE_GOLDEN=1 writes the file anew from what the copy gives.
TEST_F(CopyTest, ACopyOfEveryKindKeepsItsBytes) {
    pagetest::Populate(page());
    sel().SelectAll();
    ASSERT_TRUE(sel().EditCopy());
    const std::string path = std::string(VELMORA_GOLDEN_DIR) + "/copy-every-kind.txt";
    // With the variable set, the comparison below reads back what was just written, so that run
    // tells nothing about a change in the format. Compare the new golden file with the old one
    // before keeping it.
    if (qEnvironmentVariable("VELMORA_WRITE_GOLDEN") == "1") {
        // Opened without the text flag, so the line ends are written as they are. The file is
        // closed when this block ends, which has to happen before Read() below.
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(CopyFile().data(), static_cast<qint64>(CopyFile().size()));
    }
    const std::string want = Read(path);
    ASSERT_FALSE(want.empty()) << path << " is missing";
    // The third record of each kind must be there, so a golden file made from a page with fewer
    // elements does not pass.
    for (const char* block : {"Bitmap_3", "AudioSignBox_3", "DropDownBox_3", "TextBox_3", "LabelBox_3",
                              "PushButton_3", "CheckBox_3", "RichTextBox_3", "GridBox_3", "ArtShape_3",
                              "StraightLine_3", "FreeLine_3"})
        EXPECT_NE(want.find(std::string("<") + block + ">"), std::string::npos) << block;
    EXPECT_EQ(CopyFile(), want);
}

// Copying an empty selection still counts as a copy: it replaces the file, notes the page and the
// time, and clears the deletion flag.
TEST_F(CopyTest, AnEmptySelectionWritesTheRootAloneAndSetsTheCopyState) {
    // Set to true first, so that false afterwards shows that the copy cleared it.
    context.Copy().DeletedSinceCopy = true;
    sel().EditCopy();
    EXPECT_EQ(CopyFile(), "<copy.xml>\r\n</copy.xml>\r\n");
    EXPECT_EQ(context.Copy().CopyPageNumber, 1);
    EXPECT_FALSE(context.Copy().DeletedSinceCopy);
    EXPECT_TRUE(context.Copy().CopyTime.isValid());
}

// EditStatus 2 marks an element as copied and 0 as unmarked. The marks sit on the page's elements,
// not in the selection, so DeselectForCopying() has to clear them.
TEST_F(CopyTest, MarksFollowTheCopyAndAreClearedForTheNext) {
    const CanvasControl a = Text(10, 400), b = Text(10, 500);
    designer::FreeLine& f = Free({{1, 1}, {2, 2}});
    Pick(a);
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment), f.FirstSegment,
              f.LastSegment);
    sel().EditCopy();
    EXPECT_EQ(pc().TextBoxes().Item(1)->EditStatus(), 2);
    EXPECT_EQ(pc().TextBoxes().Item(2)->EditStatus(), 0);
    EXPECT_EQ(f.EditStatus(), 2);
    // Free lines take no part in the shift: the text box is the topmost, at 25.
    EXPECT_NE(CopyFile().find("<Top>25</Top>"), std::string::npos);
    // Had the free line at 1 counted as the topmost, the shift would be 24 down and the text box
    // at 400 would stand at 424.
    EXPECT_NE(CopyFile().find("<X1>1</X1>\r\n\t\t\t<Y1>1</Y1>"), std::string::npos);
    sel().DeselectForCopying();
    EXPECT_EQ(pc().TextBoxes().Item(1)->EditStatus(), 0);
    EXPECT_EQ(f.EditStatus(), 0);
    context.ReleaseSelection();
    Pick(b);
    sel().EditCopy();
    // The box b is second on the page but alone in this selection, so its record is TextBox_1 and
    // its top goes from 500 to 25. Record numbers belong to the copy, not to the page.
    EXPECT_EQ(CopyFile().find("<TextBox_2>"), std::string::npos);
    EXPECT_NE(CopyFile().find("<Left>10</Left>\r\n\t\t<Top>25</Top>"), std::string::npos);
}

// A copy that cannot be written keeps the last copy file whole and says so; the copy state stays.
TEST_F(CopyTest, AFailedCopyKeepsTheLastCopyFile) {
    // The test needs a really full disk, so it is skipped with the reason when the small one
    // cannot be mounted.
    testsupport::SmallDisk disk;
    if (const std::string why = disk.Mount("64k"); !why.empty())
        GTEST_SKIP() << why;
    // A second context over the fixture's own surface, document, page and canvas. What matters is
    // the working folder, which puts its copy file on the small disk. The page is given as a
    // function, so it is looked up at the time of use.
    designer::SelectionContext onDisk{{.surface = &surface, .document = &doc,
                                       .page = [this]() -> designer::ActivePage* { return &page(); },
                                       .canvas = &canvas, .shell = &shell,
                                       .workingFolder = disk.path()}};
    const CanvasControl small = Text(10, 10);
    onDisk.Selection().Add(1, small, small.Index, 0);
    onDisk.Selection().EditCopy();
    // The name is joined to path() without a separator, so path() has to end in one.
    const std::string before = Read(disk.path() + "copy.xml");
    ASSERT_NE(before.find("<TextBox_1>"), std::string::npos);
    const QDateTime copied = onDisk.Copy().CopyTime;
    // Set by hand, so that finding it still true after the failure shows that the copy state was
    // left alone.
    onDisk.Copy().DeletedSinceCopy = true;

    // Forty texts of 4000 characters come to 160,000 bytes, far more than the 64k disk holds,
    // while the one small box before them fits.
    for (int i = 0; i < 40; ++i) {
        designer::TextBox* big = pc().TextBoxes().Add(
            0, {.Left = 10, .Top = 30.f + static_cast<float>(i), .Width = 80, .Height = 20, .Text = std::string(4000, 'x')});
        // The numbers go on from the 1 given to the small box, so the first big one is 2.
        onDisk.Selection().Add(i + 2,
                               designer::CanvasControl::Of(common::page::Kind::TextBox, big->vbIndex()),
                               big->vbIndex(), 0);
    }
    EXPECT_THROW(onDisk.Selection().EditCopy(), std::runtime_error);
    EXPECT_EQ(Read(disk.path() + "copy.xml"), before);
    EXPECT_EQ(onDisk.Copy().CopyTime, copied);
    EXPECT_TRUE(onDisk.Copy().DeletedSinceCopy);
    onDisk.ReleaseSelection();
}

// Window events run during a copy, before the file is replaced; what they do to the selection does not
// reach the copy, which holds every element selected when it began. An element that an event removes
// fails the copy and leaves the last copy file.
TEST_F(CopyTest, EventsRunBetweenRecordsAndTheCopyKeepsWhatWasSelected) {
    const CanvasControl a = Text(10, 100), label = Label(100, 100, "Name"), b = Text(10, 140);
    auto* chk = pc().CheckBoxes().Add(0, {.Left = 200, .Top = 100, .Width = 13, .Height = 13});
    const CanvasControl late = Text(10, 300);
    // A copy of another element makes the file that must still be in place when the event below
    // looks at it.
    Pick(late);
    sel().EditCopy();
    const std::string last = CopyFile();
    context.ReleaseSelection();
    for (const CanvasControl& c :
         {a, label, b, designer::CanvasControl::Of(common::page::Kind::CheckBox, chk->vbIndex())})
        Pick(c);

    std::string seenDuringCopy;
    int ran = 0;
    // A zero timer fires only when events are processed, so finding ran at 1 right after
    // EditCopy() shows that the copy processes them itself. The lambda holds references to locals,
    // so it has to run before the test ends.
    QTimer::singleShot(0, [&] {
        ++ran;
        seenDuringCopy = CopyFile();
        // The author's click of another element, as far as the selection sees it.
        context.ReleaseSelection();
        Pick(late);
    });
    // The event empties and refills the selection while this call is running, so the copy must
    // work from a list of elements taken at its start.
    ASSERT_TRUE(sel().EditCopy());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(seenDuringCopy, last) << "the events ran before the new file was put in place";
    const std::string copied = CopyFile();
    for (const char* record : {"<TextBox_1>", "<LabelBox_1>", "<TextBox_2>", "<CheckBox_1>"})
        EXPECT_NE(copied.find(record), std::string::npos) << record;
    // Two text boxes were selected at the start, so a third record could come only from the box
    // that the event picked.
    EXPECT_EQ(copied.find("<TextBox_3>"), std::string::npos);
    EXPECT_NE(copied.find("<Left>200</Left>"), std::string::npos) << "the check box, last of the four";

    // An event that deletes a copied element: the copy fails as a whole.
    context.ReleaseSelection();
    Pick(a);
    Pick(b);
    // Remove() takes a place in the collection while b carries a control index, so GetNewCollNum()
    // translates one into the other.
    QTimer::singleShot(0, [&] { pc().TextBoxes().Remove(pc().GetNewCollNum("TextBox", b.Index)); });
    // The box a could still be copied, but a partial copy is not accepted: the call throws, and
    // the file of the earlier four-element copy stays.
    EXPECT_THROW(sel().EditCopy(), std::runtime_error);
    EXPECT_EQ(CopyFile(), copied);
}

// Another page shown by an event during the copy: the copy does not go on over the new page's elements.
TEST_F(CopyTest, APageShownDuringTheCopyFailsItAndKeepsTheLastCopyFile) {
    // The second page's text boxes take the same control indices as the first page's.
    const std::string second = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n"
                               "<TextBox_1><Left>500</Left><Top>500</Top><Width>50</Width><Height>20</Height>"
                               "</TextBox_1>\r\n<TextBox_2><Left>600</Left><Top>600</Top><Width>50</Width>"
                               "<Height>20</Height></TextBox_2>\r\n</CONTROLS>\r\n";
    // The length passed is that of the page text before compression.
    doc.Pages().Add(2, static_cast<long>(second.size()), common::CompressPage(second));
    Pick(Text(10, 100));
    sel().EditCopy();
    const std::string last = CopyFile();
    // Pick adds to the first box, so two text boxes are selected, as many as the second page
    // holds.
    Pick(Text(10, 200));
    QTimer::singleShot(0, [&] {
        doc.GoToPage(2);
        // The assertion leaves only the lambda when it fails, not the test. With both boxes of the
        // second page loaded, the old control indices lead to existing controls, so the copy has
        // to notice the change of page itself and can't rely on a failed lookup.
        ASSERT_EQ(pc().TextBoxes().Count(), 2);
    });
    EXPECT_THROW(context.SelectionRef()->EditCopy(), std::runtime_error);
    EXPECT_EQ(CopyFile(), last);
}

// --- Deleting ---------------------------------------------------------------------------------------

TEST_F(SelectionFixture, DeletingRemovesEachSelectedElementAndRebuildsItsKind) {
    const CanvasControl t1 = Text(10, 10), t2 = Text(10, 40), t3 = Text(10, 70), keep = Text(10, 100);
    const CanvasControl line = Line(0, 0, 5, 5), keptLine = Line(1, 1, 9, 9);
    designer::FreeLine& f = Free({{0, 0}, {5, 5}, {10, 0}});
    // Taken as plain numbers, because f refers to an element that DeleteSelection() removes, and
    // the segments are checked after that.
    const int first = f.FirstSegment, last = f.LastSegment;
    Pick(t1), Pick(t2), Pick(t3), Pick(t2); // t2 twice: deleted once
    // One element of each remaining kind joins the selection, so each collection has something to
    // lose.
    Pick(line), Pick(Label(5, 5)), Pick(Picture(1, 1, 4, 4)), Pick(Shape(1, 1, 4, 4)), Pick(Rich(1, 1, 4, 4));
    Pick(designer::CanvasControl::Of(common::page::Kind::DropDownBox,
                                     pc().DropDownBoxes().Add(0, {.Width = 5, .Height = 5})->vbIndex()));
    Pick(designer::CanvasControl::Of(common::page::Kind::CheckBox,
                                     pc().CheckBoxes().Add(0, {.Width = 5, .Height = 5})->vbIndex()));
    Pick(designer::CanvasControl::Of(common::page::Kind::AudioSignBox,
                                     pc().AudioSignBoxes().Add(0, {.Width = 5, .Height = 5})->vbIndex()));
    Pick(designer::CanvasControl::Of(common::page::Kind::PushButton,
                                     pc().PushButtons().Add(0, {.Width = 5, .Height = 5})->vbIndex()));
    designer::GridBoxValues g;
    g.Width = 5, g.Height = 5, g.GridName = "G";
    Pick(designer::CanvasControl::Of(common::page::Kind::GridBox, pc().GridBoxes().Add(0, g)->vbIndex()));
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, first), first, last);
    sel().DeleteSelection();
    ASSERT_EQ(pc().TextBoxes().Count(), 1);
    // The box that stays moves up to place 1 but keeps its control index, so the two numbers no
    // longer match.
    EXPECT_EQ(pc().TextBoxes().Item(1)->vbIndex(), keep.Index);
    EXPECT_EQ(pc().StraightLines().Count(), 1);
    EXPECT_EQ(pc().StraightLines().Item(1)->vbIndex(), keptLine.Index);
    // Counts can't be negative, so a sum of 0 means that each of these collections is empty.
    EXPECT_EQ(pc().LabelBoxes().Count() + pc().Bitmaps().Count() + pc().ArtShapes().Count() +
                  pc().RichTextBoxes().Count() + pc().FreeLines().Count() + pc().DropDownBoxes().Count() +
                  pc().CheckBoxes().Count() + pc().AudioSignBoxes().Count() + pc().PushButtons().Count() +
                  pc().GridBoxes().Count(),
              0) << "each deleted from its own collection";
    // Eight control arrays with one template each. A single control left behind would raise the
    // sum to 9.
    EXPECT_EQ(surface.lab().Count() + surface.pic().Count() + surface.rtb().Count() + surface.cbo().Count() +
                  surface.chk().Count() + surface.sgn().Count() + surface.cmd().Count() + surface.grd().Count(),
              8) << "only the templates stay loaded";
    EXPECT_EQ(surface.shp().Count(), 1);
    // A free line has one control per segment, so the whole range must be unloaded, not just the
    // first segment that stood for it in the selection.
    for (int k = first; k <= last; ++k)
        EXPECT_FALSE(surface.fln().IsLoaded(k));
    EXPECT_FALSE(surface.txt().IsLoaded(t1.Index));
    // Index 0 is all that remains of the handles, so none of the deleted elements leaves one on
    // the canvas.
    EXPECT_EQ(canvas.handles.UBound(), 0);
    EXPECT_FALSE(context.HasSelection());
    EXPECT_TRUE(context.Copy().DeletedSinceCopy);
}

// The steps around a deletion run even when nothing is selected: the name field is turned off, the
// form's path is shown again and one snapshot is counted. The flag also makes the next paste read
// the copy file.
TEST_F(SelectionFixture, DeletingNothingStillReleasesSnapshotsAndNotesTheDeletion) {
    // Turned on first, so that finding it off afterwards is the work of DeleteSelection().
    shell.nameField = true;
    sel().DeleteSelection();
    EXPECT_FALSE(shell.nameField);
    EXPECT_EQ(shell.fullPath, "/forms/order.dsgn");
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_TRUE(context.Copy().DeletedSinceCopy);
}

} // namespace

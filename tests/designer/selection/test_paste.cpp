// Pasting: beside the copied elements on their own page, from the copy file elsewhere or after a
// restart, the paste options, row numbers, and the cases that must not lose the last copy.
#include "tests/designer/elements/PagePopulate.h"
#include "tests/designer/selection/SelectionFixture.h"

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;

class PasteTest : public SelectionFixture {
protected:
    // Edit > Copy and Edit > Paste as the shell runs them.
    void Copy() {
        sel().DeselectForCopying();
        sel().EditCopy();
    }
    void Paste() {
        context.SelectionRef()->EditPaste();
        sel().DeselectForCopying();
        sel().EditCopy();
    }
    std::vector<std::pair<float, float>> TextPlaces() {
        std::vector<std::pair<float, float>> out;
        for (auto& t : pc().TextBoxes())
            out.emplace_back(surface.txt()(t.vbIndex()).Left(), surface.txt()(t.vbIndex()).Top());
        return out;
    }
};

TEST_F(PasteTest, TwoPastesOnThePageLieTwentyAndFortyPixelsOn) {
    const CanvasControl box = Text(100, 50);
    const CanvasControl line = Line(10, 20, 110, 20);
    Pick(box), Pick(line);
    Copy();
    Paste();
    Paste();
    EXPECT_EQ(TextPlaces(), (std::vector<std::pair<float, float>>{{100, 50}, {120, 70}, {140, 90}}));
    ASSERT_EQ(pc().StraightLines().Count(), 3);
    const designer::LineControl& last = surface.lin()(pc().StraightLines().Item(3)->vbIndex());
    EXPECT_EQ((std::array<float, 4>{last.Values().X1, last.Values().Y1, last.Values().X2, last.Values().Y2}),
              (std::array<float, 4>{50, 60, 150, 60}));
    // The selection holds the last paste only, as a group.
    ASSERT_EQ(sel().Count(), 2);
    EXPECT_EQ(sel().Item(1).ctlObject, (designer::CanvasControl::Of(common::page::Kind::TextBox,
                                                                    pc().TextBoxes().Item(3)->vbIndex())));
    EXPECT_EQ(sel().Item(2).ctlObject,
              (designer::CanvasControl::Of(common::page::Kind::StraightLine,
                                           pc().StraightLines().Item(3)->vbIndex())));
    EXPECT_TRUE(sel().MultiSelectMode());
    EXPECT_EQ(Snapshots(), 2);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_FALSE(page().ShiftDown);
}

TEST_F(PasteTest, FreeLinesAreDuplicatedBesideTheirSourcesAndStayInTheGroup) {
    const CanvasControl box = Text(100, 50);
    const designer::FreeLine& source = Free({{10, 100}, {20, 110}, {30, 100}});
    const int sourceFirst = source.FirstSegment;
    Pick(box);
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, source.FirstSegment),
              source.FirstSegment, source.LastSegment);
    Copy();
    Paste();
    Paste();
    ASSERT_EQ(pc().FreeLines().Count(), 3);
    const designer::FreeLine& last = *pc().FreeLines().Item(3);
    ASSERT_EQ(last.LastSegment - last.FirstSegment, 1);
    EXPECT_GT(last.FirstSegment, pc().FreeLines().Item(2)->LastSegment) << "a run of segments of its own";
    using Ends = std::array<float, 4>;
    const auto ends = [&](int k) {
        const designer::LineControl& c = surface.fln()(k);
        return Ends{c.Values().X1, c.Values().Y1, c.Values().X2, c.Values().Y2};
    };
    EXPECT_EQ(ends(last.FirstSegment), (Ends{50, 140, 60, 150}));
    EXPECT_EQ(ends(last.LastSegment), (Ends{60, 150, 70, 140}));
    EXPECT_EQ(ends(sourceFirst), (Ends{10, 100, 20, 110})) << "the source stays where it was";
    EXPECT_EQ(designer::SegmentTagGroup(surface.fln()(last.FirstSegment).Tag), "003");
    // The duplicate is selected with the group, so the re-copy after the paste keeps the free line.
    ASSERT_EQ(sel().Count(), 2);
    EXPECT_EQ(sel().Item(2).ctlObject,
              (designer::CanvasControl::Of(common::page::Kind::FreeLine, last.FirstSegment)));
    EXPECT_EQ(sel().Item(2).CollectionIndex, 3);
    EXPECT_NE(CopyFile().find("<FreeLine_1>"), std::string::npos);
    EXPECT_NE(CopyFile().find("<X1>60</X1>"), std::string::npos);
}

// The text between <tag> and </tag> after the first `after` in a text; "missing" when not there.
std::string TagAfter(const std::string& text, const std::string& after, const std::string& tag) {
    const std::size_t from = text.find(after);
    const std::size_t at = from == std::string::npos ? from : text.find("<" + tag + ">", from);
    if (at == std::string::npos)
        return "missing";
    const std::size_t start = at + tag.size() + 2;
    return text.substr(start, text.find("</" + tag + ">", start) - start);
}

// A segment's ends as a page text or a copy file gives them.
std::vector<std::string> SegmentEnds(const std::string& text, const std::string& entry, int segment) {
    const std::string after = "<" + entry + ">";
    const std::size_t from = text.find(after);
    const std::string rest = from == std::string::npos ? std::string() : text.substr(from);
    const std::string at = "<Segment_" + std::to_string(segment) + ">";
    return {TagAfter(rest, at, "X1"), TagAfter(rest, at, "Y1"), TagAfter(rest, at, "X2"), TagAfter(rest, at, "Y2")};
}

// The copy and the duplicate take a free line's segments and a grid's cells from the elements' values,
// which their controls only show: values that a control does not show yet reach both.
TEST_F(PasteTest, ACopiedFreeLineAndGridKeepTheirSegmentsAndCellsInTheCopyAndThePaste) {
    designer::FreeLine& line = Free({{10, 100}, {20, 110}, {30, 100}});
    line.Segments()[1].X2 = 35.5f; // the second segment's end, which its control does not show
    designer::GridBox& grid = *pc().GridBoxes().Add(0, pagetest::TwoByTwoGrid("Items"));
    grid.Values().CellValues = "|x|b|c|d"; // the first cell's text, which the grid does not show
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, line.FirstSegment),
              line.FirstSegment, line.LastSegment);
    Pick(designer::CanvasControl::Of(common::page::Kind::GridBox, grid.vbIndex()));
    Copy();
    const std::string copied = CopyFile();
    EXPECT_EQ(SegmentEnds(copied, "FreeLine_1", line.FirstSegment + 1),
              (std::vector<std::string>{"20", "110", "35.5", "100"}));
    EXPECT_EQ(TagAfter(copied, "<GridBox_1>", "CellValues"), "|x|b|c|d");

    Paste();
    ASSERT_EQ(pc().FreeLines().Count(), 2);
    ASSERT_EQ(pc().GridBoxes().Count(), 2);
    const designer::FreeLine& pasted = *pc().FreeLines().Item(2);
    const designer::LineControl& shown = surface.fln()(pasted.FirstSegment + 1);
    EXPECT_EQ(
        (std::array<float, 4>{shown.Values().X1, shown.Values().Y1, shown.Values().X2, shown.Values().Y2}),
        (std::array<float, 4>{40, 130, 55.5f, 120}));
    const designer::GridBox& pastedGrid = *pc().GridBoxes().Item(2);
    EXPECT_EQ(surface.grd()(pastedGrid.vbIndex()).CellGetValue(1), "x");
    // Both duplicates are written as they were pasted.
    const std::string text = page().PageText();
    EXPECT_EQ(SegmentEnds(text, "FreeLine_2", pasted.FirstSegment + 1),
              (std::vector<std::string>{"40", "130", "55.5", "120"}));
    EXPECT_EQ(SegmentEnds(text, "FreeLine_2", pasted.FirstSegment),
              (std::vector<std::string>{"30", "120", "40", "130"}));
    EXPECT_EQ(TagAfter(text, "<GridBox_2>", "CellValues"), "|x|b|c|d");
    EXPECT_EQ(TagAfter(text, "<GridBox_2>", "CellFieldNames"), "|QTY|PRICE|QTY|PRICE");
    EXPECT_EQ(TagAfter(text, "<GridBox_2>", "Left"), "50.5");
}

TEST_F(PasteTest, StraightDownKeepsTheLeftButAGridMovesBothWays) {
    shell.straightDown = true;
    const CanvasControl box = Text(100, 50), line = Line(40, 0, 40, 30);
    designer::GridBoxValues g;
    g.Left = 200, g.Top = 100, g.Width = 50, g.Height = 20, g.NumberOfColumns = 1, g.NumberOfRows = 1;
    g.GridName = "G";
    auto* grid = pc().GridBoxes().Add(0, g);
    Pick(box), Pick(line), Pick(designer::CanvasControl::Of(common::page::Kind::GridBox, grid->vbIndex()));
    Copy();
    Paste();
    EXPECT_EQ(TextPlaces().back(), (std::pair<float, float>{100, 70}));
    const designer::AXGridBox& newGrid = surface.grd()(pc().GridBoxes().Item(2)->vbIndex());
    EXPECT_EQ(newGrid.Left(), 220);
    EXPECT_EQ(newGrid.Top(), 120);
    EXPECT_EQ(newGrid.GridName, "G");
    const designer::LineControl& newLine = surface.lin()(pc().StraightLines().Item(2)->vbIndex());
    EXPECT_EQ((std::array<float, 4>{newLine.Values().X1, newLine.Values().Y1, newLine.Values().X2,
                                    newLine.Values().Y2}),
              (std::array<float, 4>{40, 20, 40, 50}));
    EXPECT_TRUE(sel().IsAlreadyAdded(designer::CanvasControl::Of(common::page::Kind::StraightLine,
                                                                 pc().StraightLines().Item(2)->vbIndex())));
    EXPECT_EQ(sel().Count(), 3);
}

TEST_F(PasteTest, AutoIncrementGivesTheNextRowOfTheFirstFieldsTable) {
    auto repeating = [&](float top, int row, const char* table) {
        auto* t = pc().TextBoxes().Add(0, {.Left = 10, .Top = top, .Width = 50, .Height = 20, .IsRepeatingField = -1,
                                           .RowNumber = row, .TableName = table, .FieldName = "QTY"});
        return designer::CanvasControl::Of(common::page::Kind::TextBox, t->vbIndex());
    };
    // Pasting goes through each kind from its last element back: the row-3 box comes before `other`.
    const CanvasControl other = repeating(100, 9, "Other");
    repeating(10, 1, "Items"), repeating(40, 2, "Items");
    const CanvasControl row3 = repeating(70, 3, "Items");
    const CanvasControl plain = Text(200, 70);
    struct Case {
        bool autoIncrement;
        std::vector<int> rows; // of the duplicates of plain, row3 and other, in the order they are made
    } cases[] = {{true, {0, 4, 4}}, {false, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoIncrement);
        shell.autoIncrement = c.autoIncrement;
        context.ReleaseSelection();
        Pick(row3), Pick(plain), Pick(other);
        Copy();
        const int before = pc().TextBoxes().Count();
        context.SelectionRef()->EditPaste();
        std::vector<int> rows;
        for (int p = before + 1; p <= pc().TextBoxes().Count(); ++p)
            rows.push_back(surface.txt()(pc().TextBoxes().Item(p)->vbIndex()).RowNumber());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(surface.txt()(pc().TextBoxes().Item(before + 2)->vbIndex()).FieldName(), "QTY");
        // Take the duplicates away again so that the second case starts from the same page.
        sel().DeleteSelection();
        context.Copy().DeletedSinceCopy = false;
    }
}

TEST_F(PasteTest, AfterARestartThePasteRebuildsTheCopyFileUnselectedFreeLinesApart) {
    const CanvasControl box = Text(100, 300);
    designer::FreeLine& f = Free({{5, 400}, {15, 410}});
    Pick(box);
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment), f.FirstSegment,
              f.LastSegment);
    Copy();
    const int snapshots = Snapshots();
    // A designer started anew: the copy state is gone, copy.xml is still there.
    context.Copy() = designer::CopyState{};
    context.ReleaseSelection();
    context.SelectionRef()->EditPaste();
    EXPECT_EQ(TextPlaces().back(), (std::pair<float, float>{100, 25}));
    EXPECT_EQ(pc().FreeLines().Count(), 2);
    ASSERT_EQ(sel().Count(), 1) << "the free line comes back unselected";
    EXPECT_EQ(sel().Item(1).ctlObject, (designer::CanvasControl::Of(common::page::Kind::TextBox,
                                                                    pc().TextBoxes().Item(2)->vbIndex())));
    EXPECT_EQ(Snapshots(), snapshots) << "the file road takes no snapshot";
    EXPECT_FALSE(page().ShiftDown);
}

TEST_F(PasteTest, ADeletionOrAnotherPageSendsThePasteToTheFile) {
    const CanvasControl box = Text(100, 300), doomed = Text(400, 400);
    Pick(box);
    Copy();
    context.ReleaseSelection();
    Pick(doomed);
    sel().DeleteSelection();
    context.SelectionRef()->EditPaste();
    EXPECT_EQ(TextPlaces().back(), (std::pair<float, float>{100, 25})) << "the stored place, no offset";
}

// A page loaded again since the copy has no marked element: the paste reads the file, and the
// re-copy that follows holds what was pasted, not an empty selection.
TEST_F(PasteTest, APageReloadedSinceTheCopyNeverEmptiesTheCopyFile) {
    const CanvasControl box = Text(100, 300);
    Pick(box);
    Copy();
    page().PageSave(false);
    context.ReleaseSelection();
    doc.ReplacePage();
    page().Retrieve(1, "", "");
    ASSERT_EQ(pc().TextBoxes().Count(), 1);
    Paste();
    EXPECT_EQ(pc().TextBoxes().Count(), 2);
    EXPECT_NE(CopyFile().find("<TextBox_1>"), std::string::npos);
}

// Another designer wrote the copy file after this one's last copy: the paste takes that file.
TEST_F(PasteTest, ACopyFileWrittenSinceTheLastCopyIsPastedFromTheFile) {
    Pick(Label(7, 300, "From elsewhere"));
    Copy();
    const std::string elsewhere = CopyFile();
    context.ReleaseSelection();
    Pick(Text(100, 300));
    Copy();
    QFile file(folder.file("copy.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(elsewhere.data(), static_cast<qint64>(elsewhere.size()));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    context.SelectionRef()->EditPaste();
    EXPECT_EQ(pc().TextBoxes().Count(), 1) << "nothing duplicated in place";
    ASSERT_EQ(pc().LabelBoxes().Count(), 2);
    const designer::AXLabel& pasted = surface.lab()(pc().LabelBoxes().Item(2)->vbIndex());
    EXPECT_EQ(pasted.Caption(), "From elsewhere");
    EXPECT_EQ(pasted.Top(), 25);
}

// A step that fails is shown under the program's title, and the paste goes on with the rest.
TEST_F(PasteTest, AFailingDuplicateIsReportedAndTheRestIsPasted) {
    const CanvasControl gone = Text(100, 50), kept = Text(300, 50);
    Pick(gone), Pick(kept);
    Copy();
    surface.txt().Unload(gone.Index); // its record stays, marked
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    context.SelectionRef()->EditPaste();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Plotwright");
    EXPECT_EQ(script.asked()[0].buttons, common::MsgButtons::OK);
    ASSERT_EQ(pc().TextBoxes().Count(), 3);
    const designer::AXTextBox& pasted = surface.txt()(pc().TextBoxes().Item(3)->vbIndex());
    EXPECT_EQ(pasted.Left(), 320);
    EXPECT_EQ(pasted.Top(), 70);
    EXPECT_EQ(sel().Count(), 1);
    EXPECT_FALSE(page().ShiftDown);
}

// When a duplicate cannot be made, no other element is taken into the selection in its place.
TEST_F(PasteTest, ADuplicateThatCouldNotBeMadeSelectsNothing) {
    const CanvasControl box = Text(100, 50);
    surface.txt().Load(designer::kMaxControlIndex); // the text boxes' set is full
    Pick(box);
    Copy();
    context.SelectionRef()->EditPaste();
    EXPECT_EQ(pc().TextBoxes().Count(), 1);
    EXPECT_EQ(sel().Count(), 0);
    EXPECT_TRUE(sel().MultiSelectMode());
    surface.txt().Unload(designer::kMaxControlIndex);
}

// A paste from a copy file that holds no element, or from none at all, says so and adds nothing.
TEST_F(PasteTest, APasteThatBringsNothingSaysSo) {
    struct Case {
        const char* what;
        const char* file; // nullptr: no copy file
    };
    const Case cases[] = {{"no copy file", nullptr}, {"an empty copy", "<copy.xml>\r\n</copy.xml>\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.file("copy.xml"));
        if (c.file) {
            QFile file(folder.file("copy.xml"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        context.Copy() = designer::CopyState{};
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        context.SelectionRef()->EditPaste();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text,
                  "There is nothing to paste. Select the elements to copy and choose Copy first.");
        EXPECT_EQ(script.asked()[0].title, "Plotwright");
        EXPECT_EQ(sel().Count(), 0);
    }
    // A copy that brings elements says nothing.
    Pick(Rich(10, 300, 100, 40));
    Copy();
    context.Copy().DeletedSinceCopy = true;
    context.SelectionRef()->EditPaste();
    EXPECT_EQ(pc().RichTextBoxes().Count(), 2);
}

} // namespace

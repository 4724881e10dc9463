// Section titles placed under a page's content and section bands deleted with the content below them
// pulled up, on compiled forms.
#include "LayoutFixture.h"

#include <tuple>

using namespace layoutfixture;

namespace {

// Seven Name=Value items joined by ^; a title with only six is refused, as a test below shows.
const std::string kTitle = "Text=Extras^FName=Arial^FontItalic=True^FontBold=False^FontUnderline=True^"
                           "FontStrikethru=False^Alignment=2";

class SectionsTest : public LayoutTest {
protected:
    // Looks a label up by the text its widget shows and gives the first match, or nullptr when
    // there is none. The page keeps ownership, so the pointer is good only while the label stays
    // on the page.
    reader::LabelBox* Titled(const std::string& caption) {
        for (auto& e : doc.Page().PageControls().LabelBoxes())
            if (common::ToAnsi(e->vbControl->text()) == caption)
                return e.get();
        return nullptr;
    }
};

struct TitleCase {
    const char* name;
    std::string page;
    int top;
};

class TitleTest : public SectionsTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TheTitleGoesUnderTheLowestCountedControl) {
    Open(GetParam().page, "");
    layout.DocumentSectionInsert(kTitle);
    reader::LabelBox* title = Titled("Extras");
    ASSERT_NE(title, nullptr);
    // 768 wide: 66 % is 506.88, the left edge 16.5 %.
    const auto& v = title->values;
    // Left and width are rounded to the nearest whole number: 126.72 becomes 127 and 506.88
    // becomes 507. The height of 36 and the 14 points are not in the title string; the layout
    // supplies them.
    EXPECT_EQ(std::make_tuple(v.Left, v.Top, v.Width, v.Height, reader::FontPoints(v)),
              std::make_tuple(127, GetParam().top, 507, 36, 14));
    const QFont font = title->vbControl->font();
    EXPECT_EQ(std::make_tuple(font.italic(), font.bold(), font.underline(), font.strikeOut()),
              std::make_tuple(true, false, true, false));
    EXPECT_EQ(title->vbControl->Alignment(), 2);
}

// A label is 20 high, so one at 280 ends at 300 and the title starts there. The label at 10 ends
// at 30, but the title goes no higher than 75, as on an empty page. Had the button at 600 counted,
// the title would stand below it.
INSTANTIATE_TEST_SUITE_P(Tops, TitleTest,
                         ::testing::Values(TitleCase{"EmptyPage", "", 75},
                                           TitleCase{"BelowTheLowestField", Label(1, "End", 280), 300},
                                           TitleCase{"ButtonsAndLinesDoNotCount", Button(1, 600, 0) + Label(1, "Top", 10), 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionsTest, ATitleWithAWrongValueOrTooFewItemsIsReportedAndNotPlaced) {
    Open("", "");
    common::DialogScript dialogs;
    // One answer for each bad call: in the first FontBold is neither True nor False, in the second
    // the Alignment item is missing.
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    layout.DocumentSectionInsert("Text=Extras^FName=Arial^FontItalic=True^FontBold=Maybe^FontUnderline=True^"
                                 "FontStrikethru=False^Alignment=2");
    layout.DocumentSectionInsert("Text=Extras^FName=Arial^FontItalic=True^FontBold=False^FontUnderline=True^"
                                 "FontStrikethru=False");
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].title, "DocumentSectionInsert command");
    EXPECT_EQ(window.logLines.size(), 2u);
    EXPECT_EQ(window.logLines[0].rfind("Error in the DocumentSectionInsert Procedure: ", 0), 0u);
    EXPECT_EQ(Titled("Extras"), nullptr);
}

// The band runs from the top label at 100 to the anchor label at 300 (20 high): 99 to 321, h = 222.
const std::string kBand =
    Label(1, "Start", 100) + Label(2, "End", 300) + TextBox(1, "Inside", "T", 20, 40, 150, 1) +
    TextBox(2, "OnEdge", "T", 20, 40, 99, 2) + With(TextBox(3, "Across", "T", 20, 300, 50, 3), {{"Height", "400"}}) +
    TextBox(4, "Below", "T", 20, 40, 400, 4) + Button(1, 200, 0, "", 1) + Button(2, 210, 0) + Button(3, 500, 1) +
    Grid(1, 40, 200) + Shape(1, 350) +
    ElementBlock("StraightLine_1", {{"Name", "lin"},   {"X1", "10"},          {"Y1", "50"},
                                    {"X2", "200"},     {"Y2", "160"},         {"BorderWidth", "1"},
                                    {"BorderStyle", "1"}, {"BorderColor", "0"}, {"IsVisible", "True"}}) +
    Label(3, "End", 600);

const std::string kDelete = "GroupName=Extras^GroupType=Parent^TopLabel=Start^Anchor=End^RaiseControls=False";

TEST_F(SectionsTest, DeletingASectionTakesWhatLiesInTheBandAndPullsTheRestUp) {
    Open(kBand, "");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the removal works on the log. Binary mode keeps each \r\n as written, which the
    // comparison with LogText() below relies on.
    std::ofstream(layout.LogPath(), std::ios::binary) << "1|0|0|0|0|0|End|0\r\n1|0|0|0|0|0|Other|0\r\n";
    layout.ControlGroupRemove(kDelete);
    std::vector<std::string> fields;
    // Inside at 150 is deleted, and so is OnEdge at 99, because the edge of the band counts as
    // part of it. Below goes from 400 to 178.
    for (auto& e : doc.Page().PageControls().TextBoxes())
        fields.push_back(common::ToAnsi(e->vbControl->FieldName()) + "@" + std::to_string(static_cast<int>(e->values.Top)));
    // A box that only crosses the band stays; what was at 300 or lower goes 222 up.
    EXPECT_EQ(fields, (std::vector<std::string>{"Across@50", "Below@178"}));
    auto& pc = doc.Page().PageControls();
    std::vector<std::string> buttons;
    for (auto& e : pc.PushButtons())
        buttons.push_back(std::to_string(e->values.ShouldHide) + "@" + std::to_string(static_cast<int>(e->values.Top)));
    // The hidden-when-asked button stays in the band; a fixed one below moves up too.
    EXPECT_EQ(buttons, (std::vector<std::string>{"1@200", "0@278"}));
    EXPECT_EQ(pc.GridBoxes().Count(), 1);
    // One end in the band is enough for a line: this one runs from 50 down to 160 and is removed,
    // unlike the text box that crosses the band.
    EXPECT_EQ(pc.StraightLines().Count(), 0);
    EXPECT_EQ(pc.ArtShapes().Item(1)->values.Top, 128);
    // The other "End" label goes up by h - 1 and then by h with everything below.
    ASSERT_EQ(pc.LabelBoxes().Count(), 1);
    // Both labels that bound the band are deleted with it, so the former third label is now item
    // 1, at 157.
    EXPECT_EQ(pc.LabelBoxes().Item(1)->values.Top, 600 - 221 - 222);
    EXPECT_EQ(LogText(), "1|0|0|0|0|0|Other|0\r\n");
    EXPECT_EQ(window.navigation.back(), true);
    SaveAndReopen();
    // The collection closes up after the deletion: item 2 is the box that the page listed as
    // number 4.
    EXPECT_EQ(doc.Page().PageControls().TextBoxes().Item(2)->values.Top, 178);
}

TEST_F(SectionsTest, ASectionWithoutBothLabelsInOrderIsLeftAlone) {
    // The first two name a label that is not on the page. The third differs from the caption Start
    // only in case, so captions must match exactly. In the last the top label, at 300, lies below
    // its anchor at 100.
    for (const std::string& p : {std::string("GroupName=X^GroupType=Parent^TopLabel=Gone^Anchor=End^RaiseControls=True"),
                                 std::string("GroupName=X^GroupType=Parent^TopLabel=Start^Anchor=Gone^RaiseControls=True"),
                                 std::string("GroupName=X^GroupType=Parent^TopLabel=start^Anchor=End^RaiseControls=True"),
                                 std::string("GroupName=X^GroupType=Parent^TopLabel=End^Anchor=Start^RaiseControls=True")}) {
        SCOPED_TRACE(p);
        Open(kBand, "");
        const std::string before = doc.Page().BuildPageText();
        layout.ControlGroupRemove(p);
        EXPECT_EQ(doc.Page().BuildPageText(), before);
        doc.CloseDocument();
    }
}

} // namespace

// Rows of a repeating control group added below an anchor label and taken away again on a compiled
// form, followed through the page save and a reopening of the saved file.
#include "LayoutFixture.h"

#include "reader/layout/Blocks.h"

#include "common/crypto/PageCompression.h"

#include <QTest>
#include <tuple>

using namespace layoutfixture;

namespace {

// Parts are joined with ^ and each is Name=value. PosType=3 puts the block below the label whose
// caption is AnchorCaption, so with More at 300 and Padding=10 the block starts at 310.
const std::string kInsert =
    "GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=5^AnchorCaption=More^PushControlsDown=True";
// Anchor has to carry the same caption as AnchorCaption in kInsert: the log line written by the
// insertion names the anchor, and a removal naming another one leaves the log and the controls
// below alone.
const std::string kRemove = "GroupName=Items^GroupType=Child^TopLabel=^Anchor=More^RaiseControls=True";

// The template spans Top 40 to 100, Left 40 to 481.
const std::string kItems = Footer("Items", ItemField(1, "Qty", 40, 40) + ItemField(2, "Item", 200, 40) +
                                               ItemField(3, "Price", 360, 40));

// Name above the anchor, Notes, a shape and two buttons below it; the first button keeps its place.
const std::string kPage = TextBox(1, "Name", "T", 20, 40, 20, 1) + TextBox(2, "Notes", "T", 20, 40, 400, 2) +
                          Label(1, "More", 300) + Shape(1, 450) + Button(1, 500, 1) + Button(2, 520, 0);

// One inserted field as the tests compare it: its place, the table row it is bound to, the block
// it was placed with and what it shows.
struct Row {
    std::string field;
    int top, row, block;
    std::string text;
    // Lets whole vectors of rows be compared in a single expectation, order included.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator when a comparison fails and prints the rows in readable form
// instead of as raw bytes.
std::ostream& operator<<(std::ostream& o, const Row& r) {
    return o << r.field << "@" << r.top << " row " << r.row << " block " << r.block << " '" << r.text << "'";
}

class GroupRowsTest : public LayoutTest {
protected:
    // Only fields placed by an insertion carry the block name, so a repeating field that came with
    // the form is left out even when it belongs to the table Items. The order is that of the
    // page's text box collection, not of the places on the page.
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (auto& e : doc.Page().PageControls().TextBoxes())
            if (e->values.BlockName == "Items")
                rows.push_back({common::ToAnsi(e->vbControl->FieldName()), static_cast<int>(e->values.Top),
                                e->vbControl->RowNumber(), static_cast<int>(e->values.BlockNum),
                                common::ToAnsi(e->vbControl->Text())});
        return rows;
    }
    // The empty block name keeps inserted fields out, so this finds the form's own controls. It
    // returns -1 when no such field exists.
    int TopOf(const std::string& field) {
        for (auto& e : doc.Page().PageControls().TextBoxes())
            if (common::ToAnsi(e->vbControl->FieldName()) == field && e->values.BlockName.empty())
                return static_cast<int>(e->values.Top);
        return -1;
    }
    // Takes label number 1, which is the anchor on kPage; pages built with other labels first
    // would give another control here.
    reader::LabelBox& More() { return *doc.Page().PageControls().LabelBoxes().Item(1); }
    int ShapeTop() { return static_cast<int>(doc.Page().PageControls().ArtShapes().Item(1)->values.Top); }
    int ButtonTop(int n) { return static_cast<int>(doc.Page().PageControls().PushButtons().Item(n)->values.Top); }
    // Keys go to the widget itself, as a user's typing would. Each text box with this field name
    // and row number receives them, whether or not it was inserted.
    void Type(const std::string& field, int row, const std::string& text) {
        for (auto& e : doc.Page().PageControls().TextBoxes())
            if (common::ToAnsi(e->vbControl->FieldName()) == field && e->vbControl->RowNumber() == row)
                QTest::keyClicks(e->vbControl->axText(), QString::fromStdString(text));
    }
};

// Follows one form through insert, insert, remove, insert and save. Each step starts from the
// places the one before left, so the expected numbers build on each other and the steps cannot be
// reordered.
TEST_F(GroupRowsTest, RowsAddedAndRemovedBelowTheAnchorStandAsTheyWereLeftAfterReopening) {
    Open(kPage, kItems);
    layout.ControlGroupInsert(kInsert);
    // The first block lands 10 below the anchor's place, the anchor below the block, all else 70 lower.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Qty", 310, 1, 1, ""}, {"Item", 310, 1, 1, ""}, {"Price", 310, 1, 1, ""}}));
    // 300 plus the template's height of 60 plus the padding of 10.
    EXPECT_EQ(More().values.Top, 370);
    // The distance the anchor moved is kept in the label's data field; the page save writes it as
    // AnchorPos, checked at the end.
    EXPECT_EQ(More().vbControl->DataField(), "70");
    // Name stands above the anchor and stays at 20. Notes goes from 400 to 470, the shape from 450
    // to 520 and the second button from 520 to 590, while the first button is fixed and stays at
    // 500.
    EXPECT_EQ(std::make_tuple(TopOf("Name"), TopOf("Notes"), ShapeTop(), ButtonTop(1), ButtonTop(2)),
              std::make_tuple(20, 470, 520, 500, 590));
    // After the leading 1 come the template's left and right edges, the anchor's top before and
    // after, the distance the controls below were pushed, the anchor's caption and the padding.
    EXPECT_EQ(LogText(), "1|40|481|300|370|70|More|10\r\n");
    // The insertion ends by making the first field of the new row active.
    EXPECT_EQ(window.focusedTable + "." + window.focusedField + "." + std::to_string(window.focusedRow), "Items.Qty.1");

    // The anchor now stands at 370, so the second block starts at 380 and the anchor goes on to
    // 440.
    layout.ControlGroupInsert(kInsert);
    Type("Qty", 2, "4");
    Type("Item", 2, "Bolt");
    EXPECT_EQ(More().values.Top, 440);
    EXPECT_EQ(TopOf("Notes"), 540);
    EXPECT_EQ(LogText(), "1|40|481|300|370|70|More|10\r\n1|40|481|370|440|70|More|10\r\n");

    // Takes the last block, row 2 with its typed texts, and drops the last log line with it. The
    // controls below rise by the 70 that line recorded.
    layout.ControlGroupRemove(kRemove);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Qty", 310, 1, 1, ""}, {"Item", 310, 1, 1, ""}, {"Price", 310, 1, 1, ""}}));
    // Everything below goes back to where the first row left it, not a padding lower.
    EXPECT_EQ(std::make_tuple(More().values.Top, TopOf("Notes"), ShapeTop(), ButtonTop(1), ButtonTop(2)),
              std::make_tuple(370, 470, 520, 500, 590));
    EXPECT_EQ(LogText(), "1|40|481|300|370|70|More|10\r\n");

    // The row added again is numbered 2 but starts empty: the 4 and Bolt typed before the removal
    // must not return, which the rows read after reopening show.
    layout.ControlGroupInsert(kInsert);
    Type("Qty", 1, "2");
    Type("Price", 2, "9");
    SaveAndReopen();

    EXPECT_EQ(Rows(), (std::vector<Row>{{"Qty", 310, 1, 1, "2"},
                                        {"Item", 310, 1, 1, ""},
                                        {"Price", 310, 1, 1, ""},
                                        {"Qty", 380, 2, 2, ""},
                                        {"Item", 380, 2, 2, ""},
                                        {"Price", 380, 2, 2, "9"}}));
    // Two rows are in place, so the pushed controls stand 140 below their designed places: Notes
    // 400 to 540, the shape 450 to 590, the second button 520 to 660.
    EXPECT_EQ(std::make_tuple(TopOf("Name"), More().values.Top, TopOf("Notes"), ShapeTop(), ButtonTop(1), ButtonTop(2)),
              std::make_tuple(20, 440, 540, 590, 500, 660));
    EXPECT_EQ(Value("LabelBox_1", "AnchorPos"), "70");
    // Text box 6 opens the second block: two fields of the form and three of the first block come
    // before it. Block name and number have to be saved, or a reopened form could not tell its
    // rows apart.
    EXPECT_EQ(Value("TextBox_6", "BlockName") + "/" + Value("TextBox_6", "BlockNum"), "Items/2");
    EXPECT_EQ(LogText(), "1|40|481|300|370|70|More|10\r\n1|40|481|370|440|70|More|10\r\n");
}

// The anchor still makes room for the block, 300 to 370, but nothing else moves. The sixth log
// value is then 270, the way from the template's top of 40 to the block's top of 310, instead of
// the push distance of 70.
TEST_F(GroupRowsTest, WithoutPushingTheControlsBelowStayAndTheLogTakesTheTemplateShift) {
    Open(kPage, kItems);
    layout.ControlGroupInsert(
        "GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=5^AnchorCaption=More^PushControlsDown=False");
    EXPECT_EQ(More().values.Top, 370);
    EXPECT_EQ(std::make_tuple(TopOf("Notes"), ShapeTop(), ButtonTop(2)), std::make_tuple(400, 450, 520));
    EXPECT_EQ(LogText(), "1|40|481|300|370|270|More|10\r\n");
}

// One insertion on a page of its own, with the top expected for the first placed field.
struct Placement {
    const char* name;
    std::string parameters;
    std::string page;
    int blockTop; // -1: nothing is placed
};

class PlacementTest : public GroupRowsTest, public ::testing::WithParamInterface<Placement> {};

// A placed block is judged by its first field's top. For a refusal the whole page text is
// compared, so a control that moved before the refusal would show up too.
TEST_P(PlacementTest, TheBlockLandsWhereItsPositionSays) {
    const Placement& c = GetParam();
    Open(c.page, kItems);
    common::DialogScript dialogs;
    // Does nothing with a message that has no scripted answer; the cases here look at placement,
    // and other tests check the wording.
    dialogs.onUnanswered = [](const common::DialogRequest&) {};
    const std::string before = doc.Page().BuildPageText();
    layout.ControlGroupInsert(c.parameters);
    if (c.blockTop < 0) {
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(doc.Page().BuildPageText(), before);
    } else {
        // Stops the test here when nothing was placed, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(Rows().empty());
        EXPECT_EQ(Rows().front().top, c.blockTop);
    }
}

// The lowest field ends at 520 (a 20 high label at 500); the grid-like, button and shape controls
// lower down do not count.
const std::string kLowField = Label(1, "Low", 500) + Button(1, 700, 0) + Shape(1, 650);

// PosType=1 adds the padding to the end of the lowest field, 520 + 80 = 600. PosType=2, and 7
// alike, take the padding itself as the top. The case names become part of the test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Positions, PlacementTest,
    ::testing::Values(
        Placement{"BelowTheLowestField",
                  "GroupName=Items^PosType=1^Padding=80^MaxNumOfGroups=5^AnchorCaption=^PushControlsDown=False",
                  kLowField, 600},
        Placement{"FromThePageTop",
                  "GroupName=Items^PosType=2^Padding=200^MaxNumOfGroups=5^AnchorCaption=^PushControlsDown=False",
                  kLowField, 200},
        Placement{"OtherPositionsLikeTheTop",
                  "GroupName=Items^PosType=7^Padding=50^MaxNumOfGroups=5^AnchorCaption=^PushControlsDown=False",
                  kLowField, 50},
        // 1024 high: 900 + 60 + 64 = 1024 fits, 65 does not.
        Placement{"PageJustLongEnough",
                  "GroupName=Items^PosType=2^Padding=64^MaxNumOfGroups=5^AnchorCaption=^PushControlsDown=False",
                  Label(1, "Low", 880) + Label(2, "X", 900), 64},
        Placement{"PageTooShort",
                  "GroupName=Items^PosType=3^Padding=65^MaxNumOfGroups=5^AnchorCaption=X^PushControlsDown=False",
                  Label(1, "X", 900), -1},
        Placement{"AnchorMissing",
                  "GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=5^AnchorCaption=Gone^PushControlsDown=True",
                  kPage, -1},
        Placement{"TemplateMissing",
                  "GroupName=Parts^PosType=3^Padding=10^MaxNumOfGroups=5^AnchorCaption=More^PushControlsDown=True",
                  kPage, -1},
        Placement{"RowLimitReached",
                  "GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=1^AnchorCaption=More^PushControlsDown=True",
                  kPage + ItemField(3, "Qty", 40, 700, 21, 1), -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The page holds a single field, but its row number is 5. The limit of 5 is therefore measured
// against the highest row number, not against how many rows are present. Unlike a group refused as
// already added, this refusal lets the remaining commands run.
TEST_F(GroupRowsTest, TheRowLimitIsToldAndTheAnchorStays) {
    Open(kPage + ItemField(3, "Qty", 40, 800, 21, 5), kItems);
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    layout.ControlGroupInsert(kInsert);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "Maximum number of rows reached.");
    EXPECT_EQ(More().vbControl->y(), 300);
    EXPECT_EQ(window.stops, 0);
}

// The block is moved by 100, so Second goes from 30 to 130, while a control whose template top is
// 0 keeps it. The second insertion lands on the same places and differs only in its block number.
TEST_F(GroupRowsTest, AGroupTemplateWithoutTablesIsNumberedButGetsNoRowsAndTopZeroStays) {
    const std::string footer = Footer("Note", Label(1, "Remark", 0) + Label(2, "Second", 30));
    Open(kPage, footer);
    const std::string p = "GroupName=Note^PosType=2^Padding=100^MaxNumOfGroups=0^AnchorCaption=More^PushControlsDown=False";
    layout.ControlGroupInsert(p);
    layout.ControlGroupInsert(p);
    std::vector<std::tuple<std::string, int, int>> labels;
    for (auto& e : doc.Page().PageControls().LabelBoxes())
        if (e->values.BlockName == "Note")
            labels.emplace_back(common::ToAnsi(e->vbControl->text()), static_cast<int>(e->values.Top),
                                static_cast<int>(e->values.BlockNum));
    EXPECT_EQ(labels, (std::vector<std::tuple<std::string, int, int>>{
                          {"Remark", 0, 1}, {"Second", 130, 1}, {"Remark", 0, 2}, {"Second", 130, 2}}));
}

// The template's one field, Name, is also among the form's own fields, and that is enough for the
// refusal without any earlier insertion. The count of 2 is Name and Notes alone.
TEST_F(GroupRowsTest, AGroupAlreadyOnThePageIsRefusedAndStopsTheCommandList) {
    const std::string footer = Footer("Person", TextBox(1, "Name", "T", 20, 40, 40, 1));
    Open(kPage, footer);
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    layout.ControlGroupInsert("GroupName=Person^PosType=2^Padding=10^MaxNumOfGroups=0^AnchorCaption=^PushControlsDown=False");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "This section has already been added.");
    EXPECT_EQ(window.stops, 1);
    EXPECT_EQ(doc.Page().PageControls().TextBoxes().Count(), 2);
}

// The string ends after Padding, so the row limit, the anchor caption and the push switch are
// missing, which gives the three messages.
TEST_F(GroupRowsTest, MissingParameterPartsAreEachReportedAndTheRowIsStillAdded) {
    // A row limit of 0 limits nothing once the table has a row, here on another page.
    Open(kPage, kItems, {PageText(ItemField(1, "Qty", 40, 40, 21, 1))});
    common::DialogScript dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.answer(common::MsgAnswer::OK);
    layout.ControlGroupInsert("GroupName=Items^PosType=2^Padding=30");
    ASSERT_EQ(dialogs.asked().size(), 3u);
    for (auto& asked : dialogs.asked()) {
        // The title is the error number; 9 is Visual Basic's Subscript out of range, the text that
        // is also logged.
        EXPECT_EQ(asked.title, "9");
        EXPECT_EQ(asked.icon, common::MsgIcon::Information);
    }
    EXPECT_EQ(window.logLines.front(), "Error in the AddRowOfRepeatingControls command: Subscript out of range");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows().front().top, 30);
    // The other page already holds row 1 of Items.
    EXPECT_EQ(Rows().front().row, 2);
    EXPECT_EQ(More().values.Top, 300); // no anchor caption: no label moves
}

// Notes was on the page before the row, yet comes after it in tab order, because the order is
// worked out again from the places after the push.
TEST_F(GroupRowsTest, AnInsertedRowTakesItsTabOrderByWhereItStands) {
    Open(kPage, kItems);
    layout.ControlGroupInsert(kInsert);
    // The numbers count the arrays' hidden templates first; the fields follow one by one from there.
    std::vector<std::pair<std::string, int>> tabs;
    const int first = surface.txt[1]->TabOrder();
    for (auto& e : doc.Page().PageControls().TextBoxes())
        tabs.emplace_back(common::ToAnsi(e->vbControl->FieldName()), e->vbControl->TabOrder() - first);
    // Name at 20, the row at 310 from left to right, Notes pushed to 470.
    EXPECT_EQ(tabs, (std::vector<std::pair<std::string, int>>{{"Name", 0}, {"Notes", 4}, {"Qty", 1}, {"Item", 2},
                                                               {"Price", 3}}));
    // The steps matter to the memory message, which quotes the percentage the bar last showed.
    EXPECT_EQ(window.bars, (std::vector<int>{60, 70, 80, 90, 100}));
}

// The failure is raised while the new field is being made active, when the bar stands at 90. By
// then the row is on the page, so it stays, and the bar still runs to 100.
TEST_F(GroupRowsTest, RunningOutOfMemorySaysHowFarTheInsertionGotAndGoesOn) {
    Open(kPage, kItems);
    window.onSetControl = [] { throw std::bad_alloc(); };
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    layout.ControlGroupInsert(kInsert);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "Memory issue at 90% through row addition process");
    EXPECT_TRUE(window.logLines.empty()); // not logged
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(window.bars.back(), 100);
}

// A removal must leave one row, whichever way that row got onto the page.
TEST_F(GroupRowsTest, TheOnlyRowIsNeverRemoved) {
    struct Case {
        const char* what;
        std::string page;
        bool insert; // the row comes from an insertion, not with the form
    };
    const Case cases[] = {
        {"a row inserted here", kPage, true},
        {"the row the form came with", kPage + ItemField(3, "Qty", 40, 600, 21, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.page, kItems);
        if (c.insert)
            layout.ControlGroupInsert(kInsert);
        // Drops what opening and inserting recorded, so that only the calls made by the removal
        // are compared.
        window.navigation.clear();
        const std::string before = doc.Page().BuildPageText();
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::OK);
        layout.ControlGroupRemove(kRemove);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].text, "There must always be a minimum of one child group in this section.");
        EXPECT_EQ(dialogs.asked()[0].title, "Cannot Delete");
        EXPECT_EQ(dialogs.asked()[0].icon, common::MsgIcon::Information);
        EXPECT_EQ(doc.Page().BuildPageText(), before);
        // Navigation is switched off during the removal and must come back on after a refusal as
        // well.
        EXPECT_EQ(window.navigation, (std::vector<bool>{false, true}));
        // Both cases share one document and window, so the form is closed before the next one is
        // opened.
        doc.CloseDocument();
    }
}

// The second block goes, leaving the three fields of the first, but without its log line there is
// no distance to raise by, so More stays at 440 and Notes at 540.
TEST_F(GroupRowsTest, ARemovalWhoseAnchorIsMissingTakesTheBlockButMovesNothingElse) {
    Open(kPage, kItems);
    layout.ControlGroupInsert(kInsert);
    layout.ControlGroupInsert(kInsert);
    layout.ControlGroupRemove("GroupName=Items^GroupType=Child^TopLabel=^Anchor=Gone^RaiseControls=True");
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(std::make_tuple(More().values.Top, TopOf("Notes")), std::make_tuple(440, 540));
    // No log line names that anchor: the log stays as it was.
    EXPECT_EQ(LogText(), "1|40|481|300|370|70|More|10\r\n1|40|481|370|440|70|More|10\r\n");
}

// Items reaches row 3 on the second page, so the new row is 4. Row 4 there belongs to the table
// Other; counting it would give 5.
TEST_F(GroupRowsTest, RowsOnOtherPagesCountTowardsTheNextRowNumber) {
    Open(kPage, kItems, {PageText(ItemField(1, "Qty", 40, 40, 21, 3) + ItemField(2, "Qty", 40, 80, 21, 4, "Other"))});
    layout.ControlGroupInsert(kInsert);
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front().row, 4);
}

} // namespace

namespace {

// The highest row of a table counts the other pages as they are stored now: a page stored again
// after an earlier count is read afresh, and the other tables' rows on it never count.
TEST_F(GroupRowsTest, TheHighestRowFollowsAStoredPageThatChanged) {
    Open(kPage, kItems, {PageText(ItemField(1, "Qty", 40, 40, 21, 4) + ItemField(2, "Code", 40, 100, 21, 9, "Other"))});
    // These first calls read the stored second page, so a result kept from them would show up as
    // stale once that page is replaced.
    EXPECT_EQ(layout.GetHighestChildTableRow("Items"), 4);
    EXPECT_EQ(layout.GetHighestChildTableRow("Other"), 9);
    // A table without any row gives 0, which makes its first row number 1.
    EXPECT_EQ(layout.GetHighestChildTableRow("None"), 0);

    reader::StoredPage& second = doc.Pages().Item(2);
    const std::string text = PageText(ItemField(1, "Qty", 40, 40, 21, 7) + ItemField(2, "Qty", 40, 100, 21, 2));
    second.SetCompressedText(common::CompressPage(text));
    // The length of the uncompressed text is held beside the compressed text and is set together
    // with it.
    second.DecompressedSize = static_cast<long long>(text.size());
    // Row 7 comes before row 2 in the new text: the highest number counts, not the last one read.
    EXPECT_EQ(layout.GetHighestChildTableRow("Items"), 7);
    // The new text has no field of Other, so the 9 found earlier must be gone.
    EXPECT_EQ(layout.GetHighestChildTableRow("Other"), 0);
}

} // namespace

// The fields of the page being edited, their sorting and the selection a row click makes.
#include "tests/designer/properties/DialogFixture.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/frmFieldsOnPage.h"
#include "tests/designer/elements/PagePopulate.h"

#include <QHeaderView>
#include <QTest>

using designer::frmFieldsOnPage;
using pagetest::GridList;

namespace {

// Opens the field list window over a small page and checks its rows, its sorting, the picks its
// row clicks make and how long one window lives. SetUp puts one element of each kind on the page
// and swaps the session's select handlers for ones that write to picks, so a click can be read
// back as text. The tests open the window through ShowFieldsOnPage and read its tree widget
// directly. The open window is shared between calls, so TearDown has to close it.
designer::GridBoxValues ThreeCellGrid() {
    designer::GridBoxValues g;
    g.Left = 30;
    g.Top = 200;
    g.Width = 300;
    g.Height = 30;
    g.NumberOfColumns = 3;
    g.NumberOfRows = 1;
    g.GridFontNames = GridList({"Arial", "Arial", "Arial"});
    g.GridFontSizes = GridList({"8", "8", "8"});
    g.GridFontBolds = GridList({"False", "False", "False"});
    g.GridFontItalics = GridList({"False", "False", "False"});
    g.GridName = "Lines";
    g.CellFieldNames = GridList({"QTY", "", "PRICE"});
    g.CellDataType = GridList({"I", "T", "D"});
    g.ColCharWidth = GridList({"5", "", "12"});
    g.CellWidths = GridList({"1000", "1000", "1000"});
    g.CellLefts = GridList({"0", "1000", "2000"});
    g.CellHeights = GridList({"300", "300", "300"});
    g.CellValues = GridList({"", "", ""});
    g.CellTops = GridList({"0", "0", "0"});
    g.CellAlignments = GridList({"0", "0", "0"});
    g.CellsAreMandatory = GridList({"0", "0", "0"});
    g.CellBackColors = GridList({"16777215", "16777215", "16777215"});
    g.CellsAreLocked = GridList({"0", "0", "0"});
    g.CellsAreExcluded = GridList({"0", "0", "0"});
    g.CellTip = GridList({"", "", ""});
    g.CellTag = GridList({"1~1", "1~2", "1~3"});
    return g;
}

class FieldsOnPage : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Taken before any element is added, so that Load(blank) can bring back an empty page
        // later.
        blank = page().PageText();
        pc().DropDownBoxes().Add(0, {.Left = 10, .Top = 10, .Width = 90, .Height = 22, .FieldName = "City",
                                     .RowNumber = 0, .TableName = "Main"});
        // Has no field name, so it must not show up in the list.
        pc().TextBoxes().Add(0, {.Left = 10, .Top = 50, .Width = 90, .Height = 22});
        pc().CheckBoxes().Add(0, {.Left = 10, .Top = 90, .Width = 15, .Height = 15, .FieldName = "Agree",
                                  .TableName = "Items", .RowNumber = 2});
        pc().GridBoxes().Add(0, ThreeCellGrid());
        // The handlers are filled in by position: drop-down, text box, check box, grid.
        designer::CurrentDialogSession().select = {
            [this](int i) { return Picked("cbo", i); },
            [this](int i, float, float) { return Picked("txt", i); },
            [this](int i) { return Picked("chk", i); },
            [this](int i) { return Picked("grd", i); },
        };
        owner.resize(800, 1000);
    }
    void TearDown() override {
        // While a window is open ShowFieldsOnPage hands out that same one, so one left open would
        // carry its old rows into the next test.
        designer::CloseFieldsOnPage();
        DialogFixture::TearDown();
    }
    bool Picked(const std::string& kind, int index) {
        picks.push_back(kind + "|" + std::to_string(index));
        return true;
    }
    // Reads the rows in the order shown, so comparing the result also checks the sorting.
    static std::vector<std::pair<QString, QString>> RowsOf(const frmFieldsOnPage& w) {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i)
            rows.emplace_back(w.lvFields->topLevelItem(i)->text(0), w.lvFields->topLevelItem(i)->text(1));
        return rows;
    }
    // Sends a real click to the header's viewport, 5 pixels into the column, so the test goes
    // through the window's own click handling.
    static void ClickHeader(frmFieldsOnPage& w, int column) {
        QHeaderView* header = w.lvFields->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    QWidget owner;
    std::string blank;
    std::vector<std::string> picks;
};

using Rows = std::vector<std::pair<QString, QString>>;

TEST_F(FieldsOnPage, ListsNamedFieldsThenEveryGridCellAndSortsAscending) {
    frmFieldsOnPage* w = designer::ShowFieldsOnPage(&owner);
    EXPECT_EQ(w->windowTitle(), "Field List");
    EXPECT_EQ(w->lblTop->text(), "Click on a field item to see where it is located on the screen.");
    EXPECT_EQ(w->lvFields->headerItem()->text(0), "Field and Row");
    EXPECT_EQ(w->lvFields->headerItem()->text(1), "Table");
    const std::string r = std::to_string(surface.grd()(pc().GridBoxes().Item(1)->vbIndex()).GetRow(1));
    const QString cellRow = QString::fromStdString(" (" + r + ")");
    // Names come out in upper case with the row number in brackets. The unnamed text box is left
    // out, while the unnamed grid cell still gets a row; a cell's table is the grid's name.
    EXPECT_EQ(RowsOf(*w), (Rows{{"CITY (0)", "Main"},
                              {"AGREE (2)", "Items"},
                              {"QTY" + cellRow, "Lines"},
                              {cellRow, "Lines"},
                              {"PRICE" + cellRow, "Lines"}}));
    EXPECT_EQ(w->geometry().top(), 100);
    EXPECT_EQ(w->geometry().height(), 800);

    ClickHeader(*w, 1);
    // The three "Lines" rows tie, so only the first and last row are pinned.
    const Rows byTable = RowsOf(*w);
    EXPECT_EQ(byTable.front(), (std::pair<QString, QString>{"AGREE (2)", "Items"}));
    EXPECT_EQ(byTable.back(), (std::pair<QString, QString>{"CITY (0)", "Main"}));
    // Qt's built-in header sorting would flip the order on a second click; this list must not.
    ClickHeader(*w, 1); // still ascending
    EXPECT_EQ(RowsOf(*w), byTable);
    ClickHeader(*w, 0);
    // The unnamed cell's text begins with a space, which sorts before the letters.
    EXPECT_EQ(RowsOf(*w).front().first, cellRow);
    EXPECT_EQ(RowsOf(*w).back().first, "QTY" + cellRow);
}

TEST_F(FieldsOnPage, ARowClickSelectsItsElementThroughTheCanvas) {
    frmFieldsOnPage* w = designer::ShowFieldsOnPage(&owner);
    for (int i = 0; i < w->lvFields->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = w->lvFields->topLevelItem(i);
        QTest::mouseClick(w->lvFields->viewport(), Qt::LeftButton, {}, w->lvFields->visualItemRect(item).center());
    }
    const auto index = [](const auto& coll) { return std::to_string(coll.Item(1)->vbIndex()); };
    // Five rows give five picks. The three cells name the same grid, because a pick goes to the
    // element and not to the cell.
    EXPECT_EQ(picks, (std::vector<std::string>{"cbo|" + index(pc().DropDownBoxes()), "chk|" + index(pc().CheckBoxes()),
                                               "grd|" + index(pc().GridBoxes()), "grd|" + index(pc().GridBoxes()),
                                               "grd|" + index(pc().GridBoxes())}));
}

TEST_F(FieldsOnPage, OneWindowBroughtForwardUntilThePageButtonsCloseIt) {
    frmFieldsOnPage* first = designer::ShowFieldsOnPage(&owner);
    // Added while the window is open: it shows up only in the window built after the close, as the
    // sixth row.
    pc().TextBoxes().Add(0, {.Left = 10, .Top = 130, .Width = 90, .Height = 22, .FieldName = "Zip"});
    EXPECT_EQ(designer::ShowFieldsOnPage(&owner), first);
    EXPECT_EQ(first->lvFields->topLevelItemCount(), 5); // not rebuilt while open
    designer::CloseFieldsOnPage();
    frmFieldsOnPage* again = designer::ShowFieldsOnPage(&owner);
    EXPECT_EQ(again->lvFields->topLevelItemCount(), 6);
    again->close(); // the close box
    EXPECT_EQ(designer::ShowFieldsOnPage(&owner)->lvFields->topLevelItemCount(), 6);
}

TEST_F(FieldsOnPage, APageWithoutNamedFieldsGivesAnEmptyList) {
    // Drops everything SetUp placed, so the unnamed text box is the only element left.
    Load(blank);
    pc().TextBoxes().Add(0, {.Left = 10, .Top = 50, .Width = 90, .Height = 22}); // no field name
    EXPECT_EQ(designer::ShowFieldsOnPage(&owner)->lvFields->topLevelItemCount(), 0);
}

} // namespace

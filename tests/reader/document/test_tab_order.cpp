// The page's tab order: tab indexes and the first focus from the tab list, numbering by position,
// and the view of the tab numbers, which never costs a field its text.
#include "tests/reader/document/FormFixture.h"

#include "reader/document/ActivePage.h"

#include <QApplication>
#include <QTest>

using namespace fixture;

namespace {

class BarShell : public RecordingShell {
public:
    std::vector<int> bars;
    void setBar(int v) override { bars.push_back(v); }
};

class TabOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSuiteKeys();
        common::SetWorkingFolder(folder.str() + "/");
        window.resize(800, 1000);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void Open(const std::vector<std::string>& pages) {
        ASSERT_TRUE(doc.DocumentSetUp(CompileForm(pages)));
        surface.show(); // as the main window shows a built page
    }
    reader::ActivePage& page() { return doc.Page(); }

    testsupport::TempFolder folder;
    BarShell shell;
    QWidget window; // the main window that holds the surface
    reader::frmDesign& surface = *new reader::frmDesign(&window);
    reader::ActiveDocument doc{shell, surface};
};

TEST_F(TabOrderTest, DoTabsSetsTabIndexesAndFocusesTheLowestNumber) {
    Open({PageText(TextBox(1, "First", "L", 20, 40, 40, 5) + DropDown(1, "A|B") + CheckBox(1, "Yes", "", 40))});
    page().DoTabs();
    // Tab numbers 5, 2 and 3: the window's tab index is the number + 8.
    EXPECT_EQ(surface.txt[1]->property("TabIndex").toInt(), 13);
    EXPECT_EQ(surface.cbo[1]->property("TabIndex").toInt(), 10);
    EXPECT_EQ(surface.chk[1]->property("TabIndex").toInt(), 11);
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    EXPECT_TRUE(f && (f == surface.cbo[1] || surface.cbo[1]->isAncestorOf(f)))
        << (f ? f->objectName().toStdString() : "none");
    EXPECT_EQ(shell.bars, std::vector<int>{100});
}

TEST_F(TabOrderTest, SetTabsNumbersTopToBottomAndLeftToRightWithinARow) {
    struct Field {
        int left, top;
    };
    struct Case {
        std::vector<Field> fields;
        std::vector<int> rank; // the place each field gets, from 0
    };
    const Case cases[] = {
        {{{300, 100}, {50, 103}}, {1, 0}},               // one row: the left one first
        {{{300, 100}, {200, 104}, {100, 108}}, {1, 0, 2}}, // the tolerance holds between neighbours only
        {{{40, 300}, {40, 100}, {400, 200}}, {2, 0, 1}},
        // a row written right to left, and the next row below it
        {{{400, 100}, {300, 101}, {200, 100}, {100, 102}, {60, 140}, {30, 141}}, {3, 2, 1, 0, 5, 4}},
        // a slope of neighbours each within the tolerance of the next: a swap moves a box away from the
        // one it was near, which ends its way left there
        {{{500, 100}, {400, 104}, {300, 108}, {200, 112}, {100, 116}}, {1, 0, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        std::string controls;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            controls += TextBox(static_cast<int>(i + 1), "F" + std::to_string(i), "L", 20, c.fields[i].left,
                                c.fields[i].top, static_cast<int>(i + 1));
        Open({PageText(controls)});
        page().SetIsDirty(false);
        page().SetTabs();
        EXPECT_TRUE(page().IsDirty());
        const int base = surface.txt[1]->TabOrder() - c.rank[0];
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(surface.txt[static_cast<int>(i + 1)]->TabOrder(), base + c.rank[i]) << i;
        doc.CloseDocument();
    }
}

TEST_F(TabOrderTest, SetTabsGivesAPushButtonATabIndexAndKeepsItsElementsNumber) {
    Open({PageText(TextBox(1, "First", "L", 20, 40, 100, 1))});
    common::page::PushButtonValues p;
    p.Left = 10;
    p.Top = 100;
    p.Width = 80;
    p.Height = 24;
    p.TabIndex = 7;
    auto button = page().PageControls().PushButtons().Add(1, p);
    page().SetTabs();
    EXPECT_EQ(button->values.TabIndex, 7);
    EXPECT_EQ(button->vbControl->property("TabIndex").toInt() + 1, surface.txt[1]->TabOrder());
}

TEST_F(TabOrderTest, TheTabViewNeverCostsAFieldItsText) {
    Open({PageText(TextBox(1, "First", "L", 20, 40, 40, 4, "abc") + DropDown(1, "Red|Blue")),
          PageText(TextBox(1, "Other", "L", 20, 40, 40, 1))});
    surface.cbo[1]->SetText("Red");
    page().ShowTabs();
    EXPECT_TRUE(page().TabsShown());
    EXPECT_EQ(surface.txt[1]->Text().toStdString(), "4");
    EXPECT_EQ(surface.cbo[1]->Text().toStdString(), "2");

    // Saved while the view is on: the page text holds the fields' own texts, the view stays.
    const std::string text = page().BuildPageText();
    EXPECT_NE(text.find("<Text>abc</Text>"), std::string::npos);
    EXPECT_NE(text.find("<Text>Red</Text>"), std::string::npos);
    EXPECT_EQ(surface.txt[1]->Text().toStdString(), "4");

    page().ShowTabs();
    EXPECT_EQ(surface.txt[1]->Text().toStdString(), "abc");
    EXPECT_EQ(surface.cbo[1]->Text().toStdString(), "Red");

    // Left for another page while on: coming back shows the own texts.
    page().ShowTabs();
    page().SetIsDirty(true);
    doc.GoToPage(2);
    doc.GoToPage(1);
    EXPECT_FALSE(page().TabsShown());
    EXPECT_EQ(surface.txt[1]->Text().toStdString(), "abc");
    EXPECT_EQ(surface.cbo[1]->Text().toStdString(), "Red");
}

} // namespace

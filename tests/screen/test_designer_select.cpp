// Plotwright's multiple selection as a person reaches it: "Select Multiple Controls" and a band dragged
// with the mouse around two check boxes and a push button show the handles of all three; the Edit
// menu's alignment then lines them up on the leftmost left edge, and the tab order command numbers them
// from top to bottom; the saved design keeps what was done.
#include "tests/screen/Designs.h"
#include "tests/screen/Screen.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <utility>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

struct Element {
    const char* block; // its block in the page text
    QRect rect;        // on the page
};

// Two check boxes and a push button, each further right than the one above it, numbered against
// their order on the page.
const std::array<Element, 3> kElements{{
    {"CheckBox_1", {100, 100, 120, 20}},
    {"CheckBox_2", {160, 160, 120, 20}},
    {"PushButton_1", {130, 220, 100, 30}},
}};

std::string Block(const Element& e, const std::string& name, int tab, const std::string& more) {
    const std::string block = e.block;
    return "\t<" + block + ">\r\n" + Tag("Name", name) + Tag("Left", std::to_string(e.rect.x())) +
           Tag("Top", std::to_string(e.rect.y())) + Tag("Width", std::to_string(e.rect.width())) +
           Tag("Height", std::to_string(e.rect.height())) + Tag("TabIndex", std::to_string(tab)) +
           Tag("IsVisible", "True") + more + "\t</" + block + ">\r\n";
}

std::string CheckBox(const Element& e, const std::string& field, int tab) {
    return Block(e, "chk", tab,
                 Tag("Appearance", "0") + Tag("BackColor", "16777215") + Tag("Value", "0") + Tag("IsMandatory", "0") +
                     Tag("FieldName", field) + Tag("OptionGroup", "") + Tag("IsRepeatingField", "0") +
                     Tag("TableName", "Main") + Tag("RowNumber", "0") + Tag("Sec508Refs", "") + Tag("FieldType", "L"));
}

std::string ThreeElements() {
    return LetterPage(CheckBox(kElements[0], "AGREE", 3) + CheckBox(kElements[1], "OPTIN", 2) +
                      Block(kElements[2], "cmd", 1,
                            Tag("Purpose", "") + Tag("BackColor", "12632256") + Tag("Appearance", "1") +
                                Tag("FontName", "Arial") + Tag("FontSize", "10") + Tag("FontBold", "False") +
                                Tag("FontItalic", "False") + Tag("FontStrikethrough", "False") +
                                Tag("FontUnderline", "False") + Tag("Text", "Send") + Tag("Formula", "") +
                                Tag("FixedPosition", "0") + Tag("ShouldHide", "0")));
}

// The value of `tag` in the block of `e` in the stored page.
double Stored(const std::string& page, const Element& e, const char* tag) {
    return common::Val(common::GetValue(tag, common::GetValue(e.block, page)));
}

// The pixels of `region` dark enough to be a handle's outline.
int DarkPixels(const QImage& shot, const QRect& region) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) < 80 ? 1 : 0;
        }
    return n;
}

// The rows of the Edit menu as they lie below its top-left corner.
constexpr QPoint kEditMenu(56, 8);       // its title in the menu bar, from the window's corner
constexpr QPoint kSelectMultiple(80, 100);
constexpr QPoint kTabs(80, 146);         // opens its submenu beside it, "&SetTabs" first
constexpr QPoint kAlignLeft(80, 212);

// The designer on the three elements, its window wide enough for the page, the three selected by a
// band and the Edit menu opened with the mouse.
struct BandSelection : ::testing::Test {
    XServer x;
    testsupport::TempFolder home, designs;
    std::string design;
    std::unique_ptr<Program> plotwright;
    std::optional<Window> main;
    QPoint origin; // the page's top-left corner on the screen

    // False, with the failure reported, when the design never showed.
    bool Open() {
        design = WriteDesign(designs.path(), "Select", ThreeElements());
        plotwright = std::make_unique<Program>(x, PLOTWRIGHT_PATH, QStringList{QString::fromStdString(design)},
                                               home.path());
        const std::optional<QPoint> shown = ShownPage(x, main, "Select");
        if (!shown) {
            ADD_FAILURE() << "no page in its colour\n" << SaveShot(x) << "\n" << x.Tree().toStdString()
                          << plotwright->output().toStdString();
            return false;
        }
        origin = *shown; // and the keys go to the designer from now on
        return true;
    }

    // A popup of the program that opens at the click on `at`: the highest window that was not there.
    std::optional<Window> Popup(QPoint at) {
        std::vector<std::uint32_t> there;
        for (const Window& w : x.Windows())
            there.push_back(w.id);
        x.Click(at);
        std::optional<Window> popup;
        WaitUntil([&] {
            for (const Window& w : x.Windows())
                if (std::find(there.begin(), there.end(), w.id) == there.end())
                    popup = w;
            return popup.has_value();
        }, 10000);
        EXPECT_TRUE(popup) << "no menu opened\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
        return popup;
    }
    // The Edit menu opened with the mouse; true when it came.
    std::optional<Window> EditMenu() { return Popup(main->rect.topLeft() + kEditMenu); }

    // "Select Multiple Controls" from the Edit menu, then a band from above the left of the first
    // element to below the right of the last; true when the handles of all three came.
    bool BandSelect() {
        const QImage before = x.Shot();
        const auto menu = EditMenu();
        if (!menu)
            return false;
        x.Click(menu->rect.topLeft() + kSelectMultiple);
        WaitForNoWindowId(menu->id);
        x.Drag(origin + QPoint(60, 60), origin + QPoint(400, 300));
        bool all = false;
        WaitUntil([&] {
            const QImage after = x.Shot();
            all = true;
            for (const Element& e : kElements) {
                // The handles' outlines straddle the element's edges.
                const QRect ring = e.rect.adjusted(-5, -5, 5, 5).translated(origin);
                all = all && DarkPixels(after, ring) - DarkPixels(before, ring) > 40;
            }
            return all;
        }, 10000);
        EXPECT_TRUE(all) << "the band's selection shows no handles\n" << SaveShot(x);
        return all;
    }

    void WaitForNoWindowId(std::uint32_t id) {
        WaitUntil([&] {
            for (const Window& w : x.Windows())
                if (w.id == id)
                    return false;
            return true;
        }, 10000);
    }

    // The page text once saved.
    std::string Saved() {
        const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
        x.Click(origin + QPoint(700, 700)); // the keys go to the designer again after the boxes
        x.Key("alt+f s");
        WaitUntil([&] {
            return QFileInfo(QString::fromStdString(design)).lastModified() != written;
        });
        return StoredPage(design);
    }

    std::optional<Window> menu;

    void SetUp() override {
        SCREEN_OR_SKIP(x);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(BandSelect());
        menu = EditMenu();
        ASSERT_TRUE(menu);
    }

    void TearDown() override {
        if (main && plotwright) {
            CloseWithoutSaving(x, *main, *plotwright);
            EXPECT_TRUE(plotwright->WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
        }
    }
};

} // namespace

TEST_F(BandSelection, IsAlignedByTheLeftEdgeThroughTheEditMenu) {
    x.Click(menu->rect.topLeft() + kAlignLeft);
    WaitForNoWindowId(menu->id);
    // The elements stand one under the other at the leftmost left edge.
    const std::string page = Saved();
    ASSERT_FALSE(page.empty()) << SaveShot(x);
    for (const Element& e : kElements) {
        SCOPED_TRACE(e.block);
        EXPECT_EQ(Stored(page, e, "Left"), 100) << SaveShot(x);
        EXPECT_EQ(Stored(page, e, "Top"), e.rect.y());
    }
}

TEST_F(BandSelection, TakesItsTabOrderFromTopToBottom) {
    // Tabs, then "&SetTabs", the first of the submenu beside it.
    const auto tabs = Popup(menu->rect.topLeft() + kTabs);
    ASSERT_TRUE(tabs);
    x.Click(tabs->rect.topLeft() + QPoint(40, 10));
    Answer(x, "Tab Indexing Feature", "Return"); // begins with the offered 1
    Answer(x, "Tabs Set", "Return");
    const std::string page = Saved();
    ASSERT_FALSE(page.empty()) << SaveShot(x);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kElements[i].block);
        EXPECT_EQ(Stored(page, kElements[i], "TabIndex"), i + 1);
        EXPECT_EQ(Stored(page, kElements[i], "Left"), kElements[i].rect.x()) << "nothing moved";
    }
}

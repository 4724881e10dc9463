// Blocked menu codes: the main window's entries they hide and the buttons they disable, unknown or
// miswritten codes, lists that add up, and unblocking when the document closes.
#include "tests/reader/document/FormFixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <set>

using namespace fixture;

namespace {

const char* const kMenus[] = {"mnuFileOpen",    "mnuFileClose",     "mnuFileSave",  "mnuFileSaveAs",
                              "mnuFileProperties", "mnuFilePrinterSetup", "mnuFilePrint", "mnuFileSend",
                              "mnuFileExit",    "mnuPopulate",      "mnuClear",     "mnuZoom",
                              "mnuEmail",       "mnuHomePage",      "mnuLog",       "mnuEmailMethod",
                              "mnuBackup",      "mnuKeyboard",      "mnuHideButtons", "mnuURL",
                              "mnuHelpContents", "mnuHelpAbout",    "mnu508",       "mnuViewPageTitles"};
const char* const kButtons[] = {"cmdFile_Open",  "bttnClose",     "cmdFile_Save", "cmdFile_SaveAs",
                                "cmdFile_Print", "cmdFile_Email", "bttnGetForm"};

// A main window with every entry the codes name: menu entries, ten recent files, the address bar.
class MenuShell : public RecordingShell {
public:
    MenuShell() {
        auto* menu = new QMenu(&window);
        for (const char* name : kMenus)
            menu->addAction(name)->setObjectName(name);
        for (int i = 1; i <= 10; ++i) {
            QAction* mru = menu->addAction("recent");
            mru->setObjectName("mnuFileMMRU");
            mru->setProperty("Index", i);
        }
        auto* bar = new QWidget(&window);
        bar->setObjectName("pctAddress");
        for (const char* name : kButtons)
            (new QPushButton(name, bar))->setObjectName(name);
    }
    QWidget* mainWindow() override { return &window; }

    // The names hidden (a recent-file entry once for all ten) and disabled now.
    std::set<std::string> Hidden() const {
        std::set<std::string> names;
        for (QAction* a : window.findChildren<QAction*>())
            if (!a->isVisible())
                names.insert(a->objectName().toStdString());
        if (window.findChild<QWidget*>("pctAddress")->isHidden())
            names.insert("pctAddress");
        return names;
    }
    std::set<std::string> Disabled() const {
        std::set<std::string> names;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (!b->isEnabled())
                names.insert(b->objectName().toStdString());
        return names;
    }
    QWidget window;
};

class BlockedMenuTest : public ::testing::Test {
protected:
    MenuShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc{shell, surface};
};

TEST_F(BlockedMenuTest, CodesHideEntriesAndDisableButtonsExactlyAsWritten) {
    struct Case {
        const char* codes;
        std::set<std::string> hidden, disabled;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"FO|XX|FC", {"mnuFileOpen", "mnuFileClose"}, {"cmdFile_Open", "bttnClose"}},
        {"fo| FO|FO ", {}, {}},
        {"BB", {"pctAddress", "mnuURL"}, {}},
        {"INB", {"pctAddress"}, {}},
        {"EP|BGF", {"mnuPopulate"}, {"bttnGetForm"}},
        {"FMRU", {"mnuFileMMRU"}, {}},
        {"FO|FC|FS|FSA|FMRU|FFEA",
         {"mnuFileOpen", "mnuFileClose", "mnuFileSave", "mnuFileSaveAs", "mnuFileMMRU", "mnuEmail"},
         {"cmdFile_Open", "bttnClose", "cmdFile_Save", "cmdFile_SaveAs", "cmdFile_Email"}},
    };
    for (const Case& c : cases) {
        MenuShell fresh;
        reader::ActiveDocument d(fresh, surface);
        d.SetBlockedMenuItems(c.codes);
        EXPECT_EQ(d.BlockedMenuItems, c.codes);
        EXPECT_EQ(fresh.Hidden(), c.hidden) << c.codes;
        EXPECT_EQ(fresh.Disabled(), c.disabled) << c.codes;
    }
}

TEST_F(BlockedMenuTest, ListsAddUpAndUnblockingShowsAllButThePageTitleEntry) {
    doc.SetBlockedMenuItems("FDP|FC");
    doc.SetBlockedMenuItems("FO|FS|FSA|FMRU|FFEA|OBI|OUTP");
    EXPECT_EQ(doc.BlockedMenuItems, "FO|FS|FSA|FMRU|FFEA|OBI|OUTP");
    EXPECT_TRUE(shell.Hidden().count("mnuFileProperties"));
    EXPECT_TRUE(shell.Hidden().count("mnuFileOpen"));

    doc.UnblockMenuItems();
    EXPECT_EQ(shell.Hidden(), std::set<std::string>{"mnuViewPageTitles"});
    // The close button comes back with the next document's navigation, not here.
    EXPECT_EQ(shell.Disabled(), std::set<std::string>{"bttnClose"});
    EXPECT_EQ(doc.BlockedMenuItems, "FO|FS|FSA|FMRU|FFEA|OBI|OUTP");
}

// The main window's zoom, home-page and e-mail-method entries are submenus: the menu and its entry in
// the parent menu carry the same name.
TEST_F(BlockedMenuTest, SubmenuIsHiddenAndShownThroughItsEntryWithoutPoppingUp) {
    MenuShell withSubmenus;
    auto* bar = new QMenu(&withSubmenus.window);
    QMenu* zoom = bar->addMenu("Zoom");
    zoom->setObjectName("mnuZoom");
    zoom->menuAction()->setObjectName("mnuZoom");
    reader::ActiveDocument d(withSubmenus, surface);

    d.SetBlockedMenuItems("VZ");
    EXPECT_FALSE(zoom->menuAction()->isVisible());
    d.UnblockMenuItems();
    EXPECT_TRUE(zoom->menuAction()->isVisible());
    EXPECT_FALSE(zoom->isVisible()) << "unblocking popped the submenu up as a window";
}

} // namespace

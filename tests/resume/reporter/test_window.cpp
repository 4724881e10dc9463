// The main window: the menu strip's geometry, the dispatch of its buttons, the list modes and the
// help list with its check for a wrong database.
#include "tests/resume/reporter/ReporterFixture.h"

#include <QHeaderView>
#include <QTextBrowser>

using namespace resume;
using testreporter::Reporter;

// The expected numbers follow one rule: the strip of 18600 twips is divided by the number of
// slots, each button is 100 twips narrower than its slot, and the first starts at 90. Two slots
// give 9300 each, so the width is 9200 and the second button starts at 90 + 9300 = 9390. Seven
// slots give 2657.14 and a width of 2557.14.
TEST_F(Reporter, MenuButtonsShareTheStripOfListAndPages) {
    // The width is fixed here because the expected positions below are worked out from it; at
    // another width every row would fail.
    window->SSTab1->resize(1000, window->SSTab1->height()); // 3600 + 15000 twips
    struct Case {
        const char* captions;
        std::vector<std::pair<double, double>> leftWidth; // per shown button
        // The Index property expected of each shown button, which is its slot in the caption
        // string and not its place among the shown ones: "A||C" gives 0 and 2. The "|" that ends
        // the second row's captions adds no slot.
        std::vector<int> indexes;
    } cases[] = {
        {kMainMenu,
         {{90, 2557.14}, {2747.14, 2557.14}, {5404.29, 2557.14}, {8061.43, 2557.14}, {10718.57, 2557.14},
          {13375.71, 2557.14}, {16032.86, 2557.14}},
         {0, 1, 2, 3, 4, 5, 6}},
        {"Get Resumes|View Resumes|Queries|Reports|Graphs|Options|Raw Data|",
         {{90, 2557.14}, {2747.14, 2557.14}, {5404.29, 2557.14}, {8061.43, 2557.14}, {10718.57, 2557.14},
          {13375.71, 2557.14}, {16032.86, 2557.14}},
         {0, 1, 2, 3, 4, 5, 6}},
        {kReportsMenu, {{90, 9200}, {9390, 9200}}, {0, 1}},
        // An empty entry keeps its slot free.
        {"A||C", {{90, 6100}, {12490, 6100}}, {0, 2}},
    };
    for (const Case& c : cases) {
        window->BuildMenu(c.captions);
        std::vector<QPushButton*> shown;
        // Unused buttons stay in cmdMenu but are hidden. isVisibleTo asks whether a button would
        // show if the window did, so the result doesn't depend on the window being on screen.
        for (QPushButton* b : window->cmdMenu)
            if (b->isVisibleTo(window.get()))
                shown.push_back(b);
        // Must stop the test on a mismatch, since the loop below indexes leftWidth and indexes by
        // the position in shown.
        ASSERT_EQ(shown.size(), c.leftWidth.size()) << c.captions;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The expected values are rounded to two decimals, hence the tolerance: the seventh
            // button starts at 90 + 6 * 18600 / 7 = 16032.857, written as 16032.86.
            EXPECT_NEAR(shown[i]->property("LeftTwips").toDouble(), c.leftWidth[i].first, 0.01) << c.captions;
            EXPECT_NEAR(shown[i]->property("WidthTwips").toDouble(), c.leftWidth[i].second, 0.01) << c.captions;
            EXPECT_EQ(shown[i]->property("Index").toInt(), c.indexes[i]) << c.captions;
            EXPECT_EQ(shown[i]->y(), 3); // 45 twips
        }
    }
}

// Checks the colour in the menu of the help list, which has no button back, and then in the resume
// list, which has one.
TEST_F(Reporter, OnlyTheButtonBackToTheMenuIsGreen) {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Get Resumes", "View Resumes", "Queries", "Reports", "Graphs",
                                                    "Options", "Raw Data"}));
    for (QPushButton* b : window->cmdMenu)
        EXPECT_EQ(b->styleSheet(), "") << b->text().toStdString();
    Click("View Resumes");
    EXPECT_EQ(Menu("Return to Menu")->styleSheet(), "background: #00ff00");
    EXPECT_EQ(Menu("Print Resume")->styleSheet(), "");
}

// Each row starts from the main menu, presses one button and compares the list mode, the captions,
// the page and the list's header, then goes back. The mode is what the window remembers; the other
// values follow from it.
TEST_F(Reporter, EachCommandSetsItsModeMenuAndPage) {
    struct Case {
        const char* button;
        const char* mode;
        const char* menu;
        int page;
        const char* header;
    } cases[] = {
        {"View Resumes", "browse", kBrowseMenu, 0, "Please Select a Resume"},
        {"Queries", "queries", kQueriesMenu, 1, ""},
        {"Reports", "reports", kReportsMenu, 0, "Please Select a Report"},
        {"Graphs", "graphs", kGraphsMenu, 2, "Please Select a Graph"},
        {"Raw Data", "tables", kTablesMenu, 4, "Please Select a Table"},
    };
    for (const Case& c : cases) {
        Click(c.button);
        EXPECT_EQ(window->ListMode(), c.mode) << c.button;
        EXPECT_EQ(Joined(), c.menu) << c.button;
        EXPECT_EQ(window->SSTab1->currentIndex(), c.page) << c.button;
        EXPECT_EQ(window->LstMain->headerItem()->text(0).toStdString(), c.header) << c.button;
        // Several entries at once only in the resume list.
        EXPECT_EQ(window->LstMain->selectionMode() == QAbstractItemView::ExtendedSelection,
                  std::string(c.mode) == "browse")
            << c.button;
        // A resize brings back the set of the mode.
        window->BuildMenu("X");
        // The width has to change for Qt to send a resize event. The handler then replaces the "X"
        // put in just before with the menu that belongs to the current mode.
        window->resize(window->width() + 10, window->height());
        EXPECT_EQ(Joined(), c.menu) << c.button;
        // Also prepares the next row, whose button exists only in the main menu.
        Click("Return to Menu");
        EXPECT_EQ(window->ListMode(), "help");
        EXPECT_EQ(window->SSTab1->currentIndex(), 3);
    }
}

// The button's caption only says "print"; what is printed depends on the list mode. The test swaps
// in the caption of the other mode with BuildMenu, which changes the buttons but leaves the mode
// alone.
TEST_F(Reporter, BothPrintCaptionsRunThePrintOfTheMode) {
    // "Print Report" in the resume list prints the resume; "Print Resume" in the reports prints the report.
    Click("View Resumes");
    window->BuildMenu("Return to Menu|Print Report");
    Click("Print Report");
    // The preview is looked up by the report's name, so finding RptResume shows that the resume
    // was printed in spite of the caption "Print Report".
    ASSERT_NE(window->Preview("RptResume"), nullptr);
    Click("Return to Menu");
    Click("Reports");
    // Picks the report to print; the preview expected below, RptAwards, is the one of this entry.
    ClickEntry("Awards");
    window->BuildMenu("Return to Menu|Print Resume");
    Click("Print Resume");
    EXPECT_NE(window->Preview("RptAwards"), nullptr);
    // In the help list there is nothing to print.
    Click("Return to Menu");
    window->BuildMenu("Print Resume");
    Click("Print Resume");
    EXPECT_TRUE(dialogs.asked().empty());
}

// The rows are inserted out of order, with a NULL indent and a page named twice, so that one
// refill of the list shows the sorting by the last column, the indent and the handling of a
// duplicate.
TEST_F(Reporter, TheHelpListIndentsItsTopicsAndShowsTheFirst) {
    // Clears the table so that the four rows below are the whole help list and the expected texts
    // can be exact.
    Exec("DELETE FROM HelpFiles");
    Exec("INSERT INTO HelpFiles VALUES ('Welcome.htm', 'Welcome', NULL, 1), ('Queries.htm', 'Finding', 2, 3), "
         "('Graphs.htm', 'Graphs', 1, 2), ('Graphs.htm', 'Twice', 0, 4)");
    dialogs.answer(common::MsgAnswer::OK); // the second row of one page
    // Changing the table doesn't touch the list on screen. Leaving the help list and coming back
    // makes the window read the rows again.
    Click("View Resumes");
    Click("Return to Menu");
    // Each indent level adds three spaces, and NULL counts as level 0: "Graphs" with 1 gets three
    // and "Finding" with 2 gets six. "Twice" is missing because its page, Graphs.htm, is already
    // in the list.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Welcome", "   Graphs", "      Finding"}));
    EXPECT_EQ(window->LstMain->headerItem()->text(0), "Need Help? Click on an Item below.");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "35602");
    // No entry has been clicked yet: filling the list opens the page of its first topic.
    EXPECT_EQ(frmReporter::Location(window->wb_rtb).toStdString(), program + "Help/Welcome.htm");
    EXPECT_TRUE(window->wb_rtb->toPlainText().contains("Welcome to Tallywright"));
    // The entry is found by its full text, leading spaces included.
    ClickEntry("      Finding");
    EXPECT_EQ(frmReporter::Location(window->wb_rtb).toStdString(), program + "Help/Queries.htm");
}

// A missing HelpFiles table is taken as the sign of a wrong database. Refusing to look for another
// one, or cancelling the file box, ends the program; choosing a file stores a new connection
// string and goes on.
TEST_F(Reporter, AWrongDatabaseOffersToFindTheRightOne) {
    struct Case {
        std::vector<common::DialogAnswer> answers;
        bool ended;
        // The connection string expected in config.ini afterwards; empty means that it must be
        // unchanged.
        std::string stored;
    } cases[] = {
        {{common::MsgAnswer::No, common::MsgAnswer::OK}, true, ""},
        {{common::MsgAnswer::Yes, std::optional<QString>(), common::MsgAnswer::OK}, true, ""},
        {{common::MsgAnswer::Yes, std::optional<QString>("/data/Right.db")}, false,
         "Driver={SQLite3};Database=/data/Right.db;"},
    };
    // Dropped once for all rows, since no row brings the table back.
    Exec("DROP TABLE HelpFiles");
    for (const Case& c : cases) {
        const std::string before = common::ReadProfileString(data + "config.ini", "Database", "ConnectString");
        bool ended = false;
        // Stands in for the end of the program, so that the test survives the two rows that abort
        // and can record that they did.
        window->onAbort = [&] { ended = true; };
        // A fresh script for each row, so that front() and back() below refer to the boxes of this
        // row alone.
        common::DialogScript script;
        for (const auto& a : c.answers)
            script.answer(a);
        window->ReturnToMenuCommand();
        EXPECT_EQ(ended, c.ended);
        // The first box is the same in every row; only the answers decide whether the abort
        // message follows as the last one.
        EXPECT_EQ(script.asked().front().title, "ABORTING");
        if (c.ended) {
            EXPECT_EQ(script.asked().back().title, "This program must abort");
        }
        EXPECT_EQ(common::ReadProfileString(data + "config.ini", "Database", "ConnectString"),
                  c.stored.empty() ? before : c.stored);
    }
}

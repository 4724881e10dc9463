// Report.htm as exact bytes: a parent without rows, a flat report with a sum footer, and a nested report
// with two child tables joined on a value that holds an apostrophe.
#include "ReportFixture.h"
#include "tests/support/UrlCatcher.h"

#include "console/webreports/ReportPreview.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <QDesktopServices>
#include <algorithm>
#include <QUrl>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// Pins the HTML that ReportPreview writes for a flat report, a nested one and failing queries,
// mostly by comparing the whole page as text. Tests fill an SQLite target, adjust the field lists
// if needed, and then call Run, which writes the page, checks that it was opened once and that
// progress ended at 100, and returns its contents. Expected pages are put together from Head and
// Lines, which end each line with CR LF as the page does, so a missing blank line fails too.
// Dialog answers have to be scripted before Run.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// The ampersand is already escaped here, in the title and in the heading, while the tests pass it
// plain as Orders & Co. Empty strings are the page's blank lines.
const char* kHead[] = {"<html><head>", "", "<title>Orders &amp; Co</title>", "", "</head>", "", "<body>", "",
                       "<center><h2><font face=Arial>Orders &amp; Co</font></h2>", ""};

class Preview : public ReportTest {
protected:
    testsupport::UrlCatcher catcher;
    rp::ReportLists lists;
    std::string path;
    void SetUp() override {
        ReportTest::SetUp();
        // Stays in place for the whole test, because Run may be called more than once; TearDown
        // removes it while the catcher is still alive.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        path = tmp.str() + "/Report.htm";
        Target("CREATE TABLE ORDERS (sw_Name_of_Returned_Form TEXT, NAME TEXT, AMOUNT REAL, NOTE TEXT)");
        Target("CREATE TABLE ITEMS (sw_Name_of_Returned_Form TEXT, ITEM TEXT, PRICE REAL)");
        // The second column is called TEXT and also has the type TEXT.
        Target("CREATE TABLE NOTES (sw_Name_of_Returned_Form TEXT, TEXT TEXT)");
        // A field entry gives table, column, header, visibility and, where there is one, the
        // footer. Show is written in three ways on purpose of the check: AMOUNT and PRICE appear
        // in the pages below, so its case does not matter. The second ITEM entry is hidden and
        // adds neither a column nor a Count to the nested page.
        lists.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}, {"NOTES", "Notes"}},
                  {{"ORDERS", "NAME", "Order Name", "Show"},
                   {"ORDERS", "AMOUNT", "AMOUNT", "show", "Sum"},
                   {"ORDERS", "NOTE", "Note", "Hide"},
                   {"ITEMS", "ITEM", "Item", "Show"},
                   {"ITEMS", "PRICE", "Price", "SHOW", "Sum"},
                   {"ITEMS", "ITEM", "Second", "Hide", "Count"},
                   {"NOTES", "TEXT", "Text", "Show"}});
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        ReportTest::TearDown();
    }
    // The prompt filter and the preview are built anew on each call, so a test can change lists
    // beforehand. The check of the opened addresses expects exactly one, so a test that calls Run
    // again has to clear the catcher first.
    std::string Run(const rp::ReportTexts& texts) {
        rp::PromptFilter prompts(lists, "SQLite");
        rp::ReportPreview preview(target, lists, prompts, "SQLite");
        EXPECT_TRUE(preview.Write(texts, path));
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path))});
        EXPECT_EQ(preview.progress(), 100);
        return common::GetFileData(path);
    }
    // Fits only pages whose title is Orders & Co, as the heading is fixed text.
    std::string Head() const {
        std::string out;
        for (const char* l : kHead)
            out += std::string(l) + "\r\n";
        return out;
    }
};

TEST_F(Preview, ParentWithoutRowsKeepsItsFooter) {
    // The texts are the parent's query, then three lists that belong together by position (child
    // queries, linking columns, child tables), then the parent table, its caption and the title.
    // Three empty lists make a flat report. With no rows the table is left out, headings included,
    // but the sum still appears as 0.
    const std::string page = Run({"SELECT NAME, AMOUNT FROM ORDERS ;", {}, {}, {}, "ORDERS", "Orders", "Orders & Co"});
    EXPECT_EQ(page, Head() + Lines({"</center></body>", "", "<br>", "Sum of AMOUNT = 0<p>", "", "</html>"}));
}

TEST_F(Preview, FlatReportEscapesValuesAndSums) {
    // The markup in the first column has to come out escaped. The Null in NOTE does no harm,
    // because that column is hidden and has no footer.
    Target("INSERT INTO ORDERS (NAME, AMOUNT, NOTE) VALUES ('Ann', 5, 'n1'), ('<b>Bob</b> & \"co\"', 7.5, NULL)");
    // Bob's row comes first because SQLite compares the bytes by default, and the character < (60)
    // sorts before A (65).
    const std::string page =
        Run({"SELECT NAME, AMOUNT, NOTE FROM ORDERS  ORDER BY NAME ASC;", {}, {}, {}, "ORDERS", "Orders", "Orders & Co"});
    EXPECT_EQ(page,
              Head() + Lines({
                           "<table border=1 cellspacing=0 cellpadding=0>",
                           "<tr>",
                           "<td bgcolor= \"#CCCCCC\"><font face=Arial size=2>&nbsp;&nbsp;&nbsp;&nbsp;<b>Order&nbsp;Name</b>"
                           "&nbsp;&nbsp;&nbsp;&nbsp;</font></td>",
                           "<td bgcolor= \"#CCCCCC\"><font face=Arial size=2>&nbsp;&nbsp;&nbsp;&nbsp;<b>AMOUNT</b>"
                           "&nbsp;&nbsp;&nbsp;&nbsp;</font></td>",
                           "</tr>",
                           "",
                           "<tr>",
                           "<td><font face=Arial size=2>&nbsp;&lt;b&gt;Bob&lt;/b&gt; &amp; &quot;co&quot;&nbsp;</font></td>",
                           "<td><font face=Arial size=2>&nbsp;7.5&nbsp;</font></td>",
                           "</tr>",
                           "",
                           "<tr>",
                           "<td><font face=Arial size=2>&nbsp;Ann&nbsp;</font></td>",
                           "<td><font face=Arial size=2>&nbsp;5&nbsp;</font></td>",
                           "</tr>",
                           "",
                           "</table>",
                           "",
                           "</center></body>",
                           "",
                           "<br>",
                           "Sum of AMOUNT = 12.5<p>",
                           "",
                           "</html>",
                       }));
}

TEST_F(Preview, NestedReportListsEachChildUnderItsParentRow) {
    // The key holds an apostrophe, and the child queries put it between quotes in place of the
    // marker, so it has to be doubled there for the statement to stay valid. Smith has no name and
    // no child rows.
    Target("INSERT INTO ORDERS (sw_Name_of_Returned_Form, NAME) VALUES ('O''Hara', 'Hara order'), ('Smith', NULL)");
    // The cap belongs to no order, so its 9 must not appear in a sum: the footer under O'Hara is 2
    // + 3 = 5.
    Target("INSERT INTO ITEMS VALUES ('O''Hara', 'pen', 2), ('O''Hara', 'ink', 3), ('Other', 'cap', 9)");
    Target("INSERT INTO NOTES VALUES ('O''Hara', 'rush')");
    // The parent's summed column is not among its rows: that footer is reported and left out.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // The parent's query leaves AMOUNT out although the lists ask for its sum, which brings up the
    // one message answered above. The first child query, linking column and table belong to ITEMS,
    // the second ones to NOTES.
    const std::string page = Run(
        {"SELECT sw_Name_of_Returned_Form, NAME FROM ORDERS  ORDER BY NAME ASC;",
         {"SELECT ITEM, PRICE FROM ITEMS  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}' ORDER BY ITEM ASC;",
          "SELECT TEXT FROM NOTES  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}';"},
         {"sw_Name_of_Returned_Form", "sw_Name_of_Returned_Form"},
         {"ITEMS", "NOTES"},
         "ORDERS",
         "Orders",
         "Orders & Co"});
    // The caption spans the shown columns and the indenting cell: Item and Price give 2 + 1 = 3,
    // while Notes below has 1 + 1 = 2.
    const char* itemsStart[] = {
        "",
        "<table border=0 cellspacing=1 cellpadding=0>",
        "",
        ("<tr><td bordercolor=\"#FFFFFF\" colspan = 3><font face=Arial size=3 bordercolor=\"#FFFFFF\"><i>&nbsp;Items</i>"
         "</font></td></tr>"),
        "",
    };
    std::string items;
    for (const char* l : itemsStart)
        items += std::string(l) + "\r\n";
    // Ink comes before pen through the child's own ORDER BY. The sum follows its table directly,
    // and NOTES, which has no footer, goes from its table straight to the end of the cell.
    items += Lines({
        "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
        "<td bgcolor= \"#CCCCCC\"><font face=Arial size=2>&nbsp;<b>Item&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</b></font></td>",
        "<td bgcolor= \"#CCCCCC\"><font face=Arial size=2>&nbsp;<b>Price&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</b></font></td>",
        "</tr>",
        "",
        "<tr>",
        "<td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
        "<td><font face=Arial size=2>&nbsp;ink&nbsp;</font></td>",
        "<td><font face=Arial size=2>&nbsp;3&nbsp;</font></td>",
        "</tr>",
        "",
        "<tr>",
        "<td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
        "<td><font face=Arial size=2>&nbsp;pen&nbsp;</font></td>",
        "<td><font face=Arial size=2>&nbsp;2&nbsp;</font></td>",
        "</tr>",
        "",
        "</table>",
        "",
        "",
        "<br>",
        "Sum of PRICE = 5<p>",
        "",
        "",
        "<table border=0 cellspacing=1 cellpadding=0>",
        "",
        "<tr><td bordercolor=\"#FFFFFF\" colspan = 2><font face=Arial size=3 bordercolor=\"#FFFFFF\"><i>&nbsp;Notes</i>"
        "</font></td></tr>",
        "",
        "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
        "<td bgcolor= \"#CCCCCC\"><font face=Arial size=2>&nbsp;<b>Text&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</b></font></td>",
        "</tr>",
        "",
        "<tr>",
        "<td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
        "<td><font face=Arial size=2>&nbsp;rush&nbsp;</font></td>",
        "</tr>",
        "",
        "</table>",
        "",
    });
    // The linking column is selected but not shown, as it has no entry in the lists, so the parent
    // has one shown column and its caption spans 2. Without a parent footer the page ends in two
    // lines, with no break or sum between them.
    const std::string expected =
        Head() +
        Lines({
            "<table border=1 cellspacing=0 cellpadding=0>",
            "<tr><td colspan = 2><font face=Arial size=4 bordercolor=\"#FFFFFF\"><i>&nbsp;Orders</i></font></td></tr>",
            "",
            "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>",
            "<td bgcolor= \"#CCCCCC\"><font face=Arial size=2>&nbsp;&nbsp;&nbsp;&nbsp;<b>Order&nbsp;Name</b>"
            "&nbsp;&nbsp;&nbsp;&nbsp;</font></td>",
            "</tr>",
            "",
            // NULL sorts first: Smith's row, with no child rows but the items footer
            "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
            "<td bgcolor= \"#FFFFCC\"><font face=Arial size=2>&nbsp;&nbsp;</font></td>",
            "</tr>",
            "",
            "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td><td colspan = 1>",
            "",
            "<br>",
            "Sum of PRICE = 0<p>",
            "",
            "</td></tr>",
            "",
            "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td>",
            "<td bgcolor= \"#FFFFCC\"><font face=Arial size=2>&nbsp;Hara order&nbsp;</font></td>",
            "</tr>",
            "",
            "<tr><td bordercolor=\"#FFFFFF\">&nbsp;&nbsp;&nbsp;&nbsp;</td><td colspan = 1>",
        }) +
        items +
        Lines({
            "</td></tr>",
            "",
            "</table>",
            "",
            "</center></body>",
            "</html>",
        });
    EXPECT_EQ(page, expected);
    // One message shows that the missing column is reported once for the report, not once for each
    // of the two parent rows.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "The column AMOUNT is not among the rows of ORDERS.");
}

TEST_F(Preview, ManyParentRowsHoldTheBarInsteadOfMovingItBack) {
    // 300 rows leave a per-row step below zero: the bar stays where it was until the page is done.
    Target("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO ORDERS (sw_Name_of_Returned_Form, NAME) SELECT 'f' || i, 'n' || i FROM n");
    // With no summed column left there is no footer to fail, so this test needs no scripted
    // dialog.
    lists.Set({{"ORDERS", "Orders"}}, {{"ORDERS", "NAME", "Name", "Show"}});
    rp::PromptFilter prompts(lists, "SQLite");
    // Built here and not through Run, because the starting point and the callback have to be set
    // before Write is called.
    rp::ReportPreview preview(target, lists, prompts, "SQLite");
    // The bar enters at 20, so 80 points are left for 300 rows, which is less than one whole point
    // for a row.
    preview.StartAt(20);
    std::vector<int> bar;
    preview.onProgress = [&](int v) { bar.push_back(v); };
    ASSERT_TRUE(preview.Write({"SELECT sw_Name_of_Returned_Form, NAME FROM ORDERS ;",
                               {"SELECT ITEM FROM ITEMS  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}';"},
                               {"sw_Name_of_Returned_Form"},
                               {"NOTES_NONE"},
                               "ORDERS",
                               "Orders",
                               "T"},
                              path));
    // Checked first, as front and back of an empty vector are undefined.
    ASSERT_FALSE(bar.empty());
    // is_sorted accepts equal neighbours, so a bar that stands still passes and one that falls
    // back does not.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    // The first value must not drop below the starting point given to the preview.
    EXPECT_GE(bar.front(), 20);
    EXPECT_EQ(bar.back(), 100);
}

TEST_F(Preview, FailingStepsAreShownAndThePageStillEnds) {
    Target("INSERT INTO ORDERS (NAME, AMOUNT) VALUES ('Ann', NULL)");
    // AMOUNT is hidden but asks for an average. The second half of the test depends on this: a
    // hidden column still has its footer worked out.
    lists.Set({{"ORDERS", "Orders"}}, {{"ORDERS", "NAME", "Name", "Show"}, {"ORDERS", "AMOUNT", "A", "Hide", "Average"}});
    common::DialogScript script;
    // Two messages are expected from the one page, and each needs its answer.
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    // The table does not exist, so the query fails. Run still expects Write to return true, the
    // page to be opened and the bar to reach 100.
    const std::string page = Run({"SELECT NAME, AMOUNT FROM MISSING ;", {}, {}, {}, "ORDERS", "Orders", "Orders & Co"});
    // Neither a table nor a footer is written, but the closing tags are, so the page stays
    // complete.
    EXPECT_EQ(page, Head() + Lines({"</center></body>", "</html>"}));
    ASSERT_EQ(script.asked().size(), 2u);
    for (const auto& r : script.asked())
        EXPECT_EQ(r.title, "Error in ReportPreview");
    // Only the first message is tied to its cause, by the name of the table that could not be
    // read.
    EXPECT_TRUE(script.asked()[0].text.contains("MISSING"));

    // A Null among the averaged values leaves the footer out with its message.
    common::DialogScript nulls;
    nulls.answer(common::MsgAnswer::OK);
    // The first Run left its address here, and the next one expects a list of exactly one.
    catcher.opened.clear();
    // The same file is written again, this time from a query that works; Ann's row has the Null
    // amount.
    const std::string second = Run({"SELECT NAME, AMOUNT FROM ORDERS ;", {}, {}, {}, "ORDERS", "Orders", "Orders & Co"});
    EXPECT_NE(second.find("&nbsp;Ann&nbsp;"), std::string::npos);
    // The failed average costs only its footer: the row is still in the page, and one message
    // tells of the Null.
    EXPECT_EQ(second.find("Average of"), std::string::npos);
    ASSERT_EQ(nulls.asked().size(), 1u);
    EXPECT_EQ(nulls.asked()[0].text, "Invalid use of Null");
}

} // namespace


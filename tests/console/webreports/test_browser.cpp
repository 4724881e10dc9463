// Report.htm and the published parameter page in headless Chromium: the text a reader sees (title,
// headers, values, each child table under its parent row, footers) and the parameter form's rows, inputs
// and the post that opens the report page in a new window.
#include "ReportFixture.h"
#include "tests/support/UrlCatcher.h"

#include "console/webreports/ReportPreview.h"
#include "console/webreports/ReportPublisher.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "tests/support/HttpReceiver.h"
#include "tests/support/WebDriver.h"
#include "tests/support/Waits.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// Reports are built from lists filled in memory, written as pages under the test's temporary
// folder and read back through the browser. The three target tables start empty, and a test
// inserts the rows it needs.
class Browser : public ReportTest {
protected:
    // One browser serves the whole suite, so a test that opens a further window has to close it
    // and return to the first, or the next test starts in the wrong place.
    static inline std::unique_ptr<testsupport::WebDriver> browser;
    static void SetUpTestSuite() { browser = std::make_unique<testsupport::WebDriver>(); }
    static void TearDownTestSuite() { browser.reset(); }

    testsupport::UrlCatcher catcher;
    rp::ReportLists lists;
    void SetUp() override {
        // The base part comes first because Target needs the open target connection.
        ReportTest::SetUp();
        ASSERT_TRUE(browser->started()) << browser->log();
        // While this handler is set, file addresses passed to QDesktopServices go to the catcher
        // instead of a desktop program.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        Target("CREATE TABLE ORDERS (sw_Name_of_Returned_Form TEXT, NAME TEXT, AMOUNT REAL)");
        Target("CREATE TABLE ITEMS (sw_Name_of_Returned_Form TEXT, ITEM TEXT, PRICE REAL)");
        Target("CREATE TABLE NOTES (sw_Name_of_Returned_Form TEXT, TEXT TEXT)");
        // These entries are set directly, without rows in the workflow database. PRICE has the
        // header Price while its footer is expected as "Sum of PRICE", which shows that footers
        // use the column name.
        lists.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}, {"NOTES", "Notes"}},
                  {{"ORDERS", "NAME", "Order Name", "Show"},
                   {"ORDERS", "AMOUNT", "AMOUNT", "Show", "Sum"},
                   {"ITEMS", "ITEM", "Item", "Show"},
                   {"ITEMS", "PRICE", "Price", "Show", "Sum"},
                   {"NOTES", "TEXT", "Text", "Show"}});
    }
    void TearDown() override {
        // The handler points at a member of this fixture, so it is withdrawn before the member is
        // destroyed.
        QDesktopServices::unsetUrlHandler("file");
        ReportTest::TearDown();
    }
    // The page's text as shown, one line per rendered line, blanks collapsed, empty lines dropped.
    std::string Shown(const std::string& path) { return ShownAt(QUrl::fromLocalFile(QString::fromStdString(path)).toString()); }
    // The document title is put before the body text, so a page that also prints its title yields
    // that line twice. Rendered table cells are separated by tabs, which simplified() turns into
    // single blanks: a row of Ann and 5 becomes "Ann 5".
    std::string ShownAt(const QString& url) {
        EXPECT_TRUE(browser->Open(url)) << browser->log();
        const QString text = browser->Execute("return document.title + '\\n' + document.body.innerText;").toString();
        std::string out;
        for (QString line : text.split('\n')) {
            line = line.replace(QChar(0xa0), ' ').simplified();
            if (!line.isEmpty())
                out += line.toStdString() + "\n";
        }
        return out;
    }
    // A failed write is recorded without stopping the test, and the path is returned either way.
    std::string Preview(const rp::ReportTexts& texts) {
        const std::string path = tmp.str() + "/Report.htm";
        rp::PromptFilter prompts(lists, "SQLite");
        rp::ReportPreview preview(target, lists, prompts, "SQLite");
        EXPECT_TRUE(preview.Write(texts, path));
        return path;
    }
};

TEST_F(Browser, FlatReportShowsEscapedValuesAndItsFooter) {
    // Bob's row sorts ahead of Ann's because its value starts with '<', which precedes 'A' in
    // SQLite's default byte order. The footer adds 5 and 7.5 to 12.5.
    Target("INSERT INTO ORDERS (NAME, AMOUNT) VALUES ('Ann', 5), ('<b>Bob</b> & \"co\"', 7.5)");
    // With the three child lists empty the report is flat, and the expected text has no "Orders"
    // line above the headers, unlike the nested report.
    const std::string path =
        Preview({"SELECT NAME, AMOUNT FROM ORDERS  ORDER BY NAME ASC;", {}, {}, {}, "ORDERS", "Orders", "Orders & Co"});
    EXPECT_EQ(Shown(path), "Orders & Co\n"
                           "Orders & Co\n"
                           "Order Name AMOUNT\n"
                           "<b>Bob</b> & \"co\" 7.5\n"
                           "Ann 5\n"
                           "Sum of AMOUNT = 12.5\n");
    // Data shows as text: no element was made from a value.
    EXPECT_EQ(browser->Execute("return document.getElementsByTagName('b').length;").toInt(), 2); // the two headers
}

TEST_F(Browser, NestedReportShowsEachChildTableUnderItsParentRow) {
    // The apostrophe is in the join value itself. The child statements put that value between
    // single quotes, so it has to be escaped when it replaces the token, or O'Hara's child queries
    // would break.
    Target("INSERT INTO ORDERS (sw_Name_of_Returned_Form, NAME, AMOUNT) VALUES ('O''Hara', 'Hara order', 1), "
           "('Smith', 'Smith order', 2)");
    Target("INSERT INTO ITEMS VALUES ('O''Hara', 'pen', 2), ('O''Hara', 'ink', 3), ('Smith', 'cap', 9)");
    // Smith gets no note, which covers a parent row with an empty child result.
    Target("INSERT INTO NOTES VALUES ('O''Hara', 'rush')");
    // The second, third and fourth lists run in parallel: entry 0 is the statement, join column
    // and table of ITEMS, entry 1 those of NOTES. The parent statement selects the join column as
    // well, since its value fills the token for each row.
    const std::string path = Preview(
        {"SELECT sw_Name_of_Returned_Form, NAME, AMOUNT FROM ORDERS  ORDER BY NAME ASC;",
         {"SELECT ITEM, PRICE FROM ITEMS  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}' ORDER BY ITEM ASC;",
          "SELECT TEXT FROM NOTES  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}';"},
         {"sw_Name_of_Returned_Form", "sw_Name_of_Returned_Form"},
         {"ITEMS", "NOTES"},
         "ORDERS",
         "Orders",
         "Orders by customer"});
    // Child sums restart under each parent: 2 + 3 = 5 for O'Hara and 9 for Smith, while the
    // parent's 1 + 2 = 3 comes after the last row. Smith has no Notes block at all, not even a
    // heading, and the join column's values appear nowhere.
    EXPECT_EQ(Shown(path), "Orders by customer\n"
                           "Orders by customer\n"
                           "Orders\n"
                           "Order Name AMOUNT\n"
                           "Hara order 1\n"
                           "Items\n"
                           "Item Price\n"
                           "ink 3\n"
                           "pen 2\n"
                           "Sum of PRICE = 5\n"
                           "Notes\n"
                           "Text\n"
                           "rush\n"
                           "Smith order 2\n"
                           "Items\n"
                           "Item Price\n"
                           "cap 9\n"
                           "Sum of PRICE = 9\n"
                           "Sum of AMOUNT = 3\n");
    // Each child table stands inside the parent table, between its row and the next parent row.
    const QJsonArray tops = browser->Execute(R"(
        const top = t => [...document.querySelectorAll('td')].find(td => td.textContent.trim() === t)
                             .getBoundingClientRect().top;
        const nested = [...document.querySelectorAll('table table')].length;
        return [top('Hara order'), top('ink'), top('rush'), top('Smith order'), top('cap'), nested];)")
                                .toArray();
    // The script matches a cell by its entire trimmed text, so an outer cell that wraps a nested
    // table is not mistaken for the value inside it. The size check guards the indexing below.
    ASSERT_EQ(tops.size(), 6);
    // The first five entries are vertical positions, giving four neighbouring pairs; the sixth is
    // a count and stays out of the comparison.
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_LT(tops[i].toDouble(), tops[i + 1].toDouble()) << i;
    // Items and Notes under O'Hara, and Items under Smith.
    EXPECT_EQ(tops[5].toInt(), 3);
}

TEST_F(Browser, ParameterPageNumbersItsRowsAndPostsIntoANewWindow) {
    const std::string site = tmp.str() + "/site";
    QDir().mkpath(QString::fromStdString(site));
    console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, IsParentTable) "
                         "VALUES (1, 'Orders', -1)");
    // Unlike FieldSpec, these entries give both filter values before both operators: AMOUNT pairs
    // {Prompt02} with ">" and {Prompt03} with "<".
    lists.Set({{"ORDERS", "Orders"}},
              {{"ORDERS", "NAME", "Customer", "Show", "", "", "", "{Prompt01}", "", "like", ""},
               {"ORDERS", "AMOUNT", "Amount <&>", "Show", "", "", "", "{Prompt02}", "{Prompt03}", ">", "<"}});
    common::DialogScript quiet;
    rp::PublishReport({"SELECT NAME, AMOUNT FROM ORDERS WHERE  NAME LIKE '{Prompt01}' AND AMOUNT >{Prompt02} AND "
                       "AMOUNT <{Prompt03};",
                       {}, {}, {}, "ORDERS", "Orders", "Big orders"},
                      lists, "ASP", {site, CONSOLE_DATA_DIR, 1});
    // Publishing must finish without raising a dialog.
    ASSERT_TRUE(quiet.asked().empty());
    // The title "Big orders" goes into the file name with its blank turned into an underscore. The
    // page the form posts to, checked below, starts with rpb where this one starts with rpt.
    const std::string page = common::GetFileData(site + "/rptBig_orders_ASP_with_parameters.asp");
    ASSERT_FALSE(page.empty());
    // Served as the web server would send it, so that its form really posts.
    testservers::HttpReceiver server(QString::fromStdString(tmp.str() + "/http"));
    ASSERT_TRUE(server.started());
    server.SetReply(testsupport::WithoutScriptBlocks(page));
    const std::string text = ShownAt(QString::fromStdString(server.url("/params.htm")));
    // Rows are numbered by parameter, not by field, so AMOUNT with its two filters takes rows 2
    // and 3. Its header <&> must come through as text.
    EXPECT_NE(text.find("1) Customer like\n2) Amount <&> >\n3) Amount <&> <\n"), std::string::npos) << text;
    const QJsonObject form = browser->Execute(R"(
        const f = document.forms[0];
        return {method: f.method, target: f.target, action: f.getAttribute('action'),
                inputs: [...f.querySelectorAll('input[type=text]')].map(i => i.name)};)")
                                 .toObject();
    EXPECT_EQ(form.value("method").toString(), "post");
    EXPECT_EQ(form.value("target").toString(), "_blank");
    EXPECT_EQ(form.value("action").toString(), "rpbBig_orders_ASP.asp");
    // Input names are the prompt tokens without their braces, in row order.
    EXPECT_EQ(form.value("inputs").toArray(), (QJsonArray{"Prompt01", "Prompt02", "Prompt03"}));

    // Submitting posts the answers into a window of its own; this one stays on the form.
    browser->Execute("document.forms[0].Prompt01.value = \"Ann's\"; document.forms[0].bttnSubmit.click();");
    // Each look is a round trip to the browser; the deadlines are guards only.
    QStringList windows;
    // The condition fetches the window list anew on each pass, so windows holds the latest answer
    // when the loop ends, whether by a second window or by the deadline.
    for (const QDeadlineTimer deadline(testsupport::kGuardMs);
         (windows = browser->Windows()).size() < 2 && !deadline.hasExpired();)
        QThread::msleep(100);
    // Fatal, because windows[1] is used below.
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(browser->Execute("return location.href;").toString().endsWith("/params.htm"));
    browser->SwitchTo(windows[1]);
    QString opened;
    // A new window can exist before its navigation has taken effect, so the address is polled
    // until it is the report page's.
    for (const QDeadlineTimer deadline(testsupport::kGuardMs);
         !(opened = browser->Execute("return location.href;").toString()).endsWith("rpbBig_orders_ASP.asp") &&
         !deadline.hasExpired();)
        QThread::msleep(100);
    EXPECT_TRUE(opened.endsWith("/rpbBig_orders_ASP.asp")) << opened.toStdString();
    // The apostrophe is sent as %27, and inputs left blank are still posted with empty values. The
    // button's own pair is there because the form was submitted by a click on it; a scripted
    // submit() would leave it out.
    EXPECT_EQ(server.Request(2), "Prompt01=Ann%27s&Prompt02=&Prompt03=&bttnSubmit=Submit");
    // Closing the window leaves the session without a current one, so the switch back is needed
    // before the shared browser can be used again.
    browser->Execute("window.close();");
    browser->SwitchTo(windows[0]);
}

} // namespace

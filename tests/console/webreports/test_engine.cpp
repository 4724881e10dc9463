// A report's run: the checks that refuse it, then the preview end to end on an SQLite and on a MariaDB
// target, with a prompt answered through the dialog seam and the page caught as it is opened.
#include "ReportFixture.h"
#include "tests/support/UrlCatcher.h"
#include "Targets.h"

#include "console/core/TargetDatabase.h"
#include "console/webreports/ReportEngine.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// Runs the report engine against real databases: first the refusals, where a faulty definition in
// the console's tables yields one message and no page, then whole previews. The definitions go in
// through the fixture's Table and Field helpers and console::RunWorkflow, while the reported rows
// live in a separate target database. The target servers are started once for the suite, and
// TearDown releases the open target before the base fixture is torn down. Questions to the user
// are answered by a DialogScript that has to exist before Preview is called, and the finished page
// is read back from the temporary folder.
class Engine : public ReportTest {
protected:
    static void SetUpTestSuite() { Targets::Start(); }
    static void TearDownTestSuite() { Targets::Stop(); }
    void TearDown() override {
        console::ReleaseTarget();
        ReportTest::TearDown();
    }
};

TEST_F(Engine, ChecksRefuseAnIncompleteReport) {
    struct Case {
        const char* what;
        std::function<void()> define;
        const char* message;
    };
    // The first two cases have no fields at all, yet one message is expected, so the check of the
    // tables has to come before those of the fields and end the run.
    const Case cases[] = {
        {"no parent", [this] { Table("ORDERS", "Child"); },
         "Every report needs a primary table. Please set one."},
        {"three parents",
         [this] {
             // One parent may stay, so the message counts 3 - 1 = 2 tables to delete.
             for (const char* t : {"A", "B", "C"})
                 Table(t, "Parent");
         },
         "This report cannot have more than one primary table. Please delete the other 2 from the tree view. You can "
         "create other reports to use what you are deleting."},
        {"nothing chosen",
         [this] {
             const long t = Table("ORDERS", "Parent");
             Field(t, {"NAME", "", "001"});
             // The field already has the order 001, so only the cleared selection can refuse the
             // report here.
             console::RunWorkflow("UPDATE ReportTableFields SET RTF_IS_SELECTED = 0");
         },
         "No fields have been selected. Please select the fields."},
        {"nothing ordered", [this] { Field(Table("ORDERS", "Parent"), {"NAME", "", ""}); },
         "None of the Report's fields have been ordered. Please make sure to set the ''Field Display Order'' property "
         "for each field that you have selected. A field will not appear in the report if that property is blank."},
    };
    for (const Case& c : cases) {
        // The cases share one report, so the rows of the case before are removed first, fields
        // before their tables.
        console::RunWorkflow("DELETE FROM ReportTableFields");
        console::RunWorkflow("DELETE FROM ReportTables");
        c.define();
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        rp::ReportEngine engine(target, "SQLite");
        // Starts at -1 so that the 0 expected below proves the callback ran and left the bar
        // empty.
        int bar = -1;
        engine.onProgress = [&](int v) { bar = v; };
        EXPECT_FALSE(engine.Preview(report, "T", tmp.str() + "/Report.htm")) << c.what;
        ASSERT_EQ(script.asked().size(), 1u) << c.what;
        EXPECT_EQ(script.asked()[0].title, "Not so fast...");
        // The doubled apostrophes in the expected text are literal: C++ does not fold them as SQL
        // does.
        EXPECT_EQ(script.asked()[0].text, c.message);
        EXPECT_EQ(bar, 0);
        EXPECT_FALSE(QFile::exists(tmp.file("Report.htm")));
    }
    // The last case left ORDERS as the single parent; X and Y then bring the count to three.
    EXPECT_TRUE(rp::ReportHasMoreThanOneParent(report) == false);
    Table("X", "Parent");
    Table("Y", "Parent");
    EXPECT_TRUE(rp::ReportHasMoreThanOneParent(report));
}

TEST_F(Engine, PreviewRunsEndToEndOnBothTargets) {
    ASSERT_TRUE(Targets::maria->started()) << Targets::maria->log();
    // The report: orders above their items, a sum footer, a number prompt and a sort.
    const long orders = Table("ORDERS", "Parent", "Orders");
    Field(orders, {"NAME", "Name", "001", "Show", "", "Ascending"});
    // A Sum footer, no sort, and a condition whose right side is asked for when the preview runs.
    Field(orders, {"AMOUNT", "Amount", "002", "Show", "Sum", "", ">", "{Prompt01}"});
    const long items = Table("ITEMS", "Child", "Items", "FORM", "FORM");
    Field(items, {"ITEM", "Item", "001", "Show"});
    // Differs from the title passed to Preview, which shows which of the two heads the page.
    console::RunWorkflow("UPDATE Reports SET REPORT_TITLE = ? WHERE REPORT_ID = ?",
                         {QString("Saved title"), QVariant(static_cast<qlonglong>(report))});
    for (const char* dsn : {"Lite", "Maria"}) {
        SCOPED_TRACE(dsn);
        std::string error;
        ASSERT_TRUE(console::OpenTarget(dsn, "root", "", &error)) << error;
        {
        // This is a handle on the shared connection, which the queries and the engine use too; the
        // block ends them before ReleaseTarget is called.
        QSqlDatabase db = console::TargetConnection();
        for (const char* sql : {"DROP TABLE IF EXISTS ORDERS", "DROP TABLE IF EXISTS ITEMS",
                                "CREATE TABLE ORDERS (FORM VARCHAR(40), NAME VARCHAR(40), AMOUNT DOUBLE)",
                                "CREATE TABLE ITEMS (FORM VARCHAR(40), ITEM VARCHAR(40))",
                                "INSERT INTO ORDERS VALUES ('f1', 'Ann', 5), ('O''Hara', 'O''Hara & Sons', 7.5), "
                                "('f3', 'Zed', 0.5)",
                                "INSERT INTO ITEMS VALUES ('O''Hara', 'pen'), ('f1', 'ink'), ('O''Hara', '<script>')"}) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
        }
        testsupport::UrlCatcher catcher;
        // Qt calls the catcher's slot by this name for file addresses, so no browser starts.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        common::DialogScript script;
        // The first answer is refused and the question comes again; with 1 the filter keeps 5 and
        // 7.5 and drops 0.5.
        script.answer(std::optional<QString>("many")).answer(std::optional<QString>("1"));
        rp::ReportEngine engine(db, std::string(dsn) == "Lite" ? "SQLite" : "MySQL");
        const std::string path = tmp.str() + "/Report.htm";
        // The title as typed, saved or not, heads the page.
        ASSERT_TRUE(engine.Preview(report, "Typed title", path));
        // Taken back while the catcher still exists, as Qt holds only a pointer to it.
        QDesktopServices::unsetUrlHandler("file");
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path))});
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].text, "1) Please enter a value for Amount");
        EXPECT_EQ(script.asked()[1].text, "1) Please enter a value for Amount"); // "many" is no number
        const std::string page = common::GetFileData(path);
        auto at = [&](const std::string& s) { return page.find(s); };
        EXPECT_NE(at("<title>Typed title</title>"), std::string::npos);
        // Ann's and O'Hara's rows in name order, each with its own items; Zed's 0.5 is filtered out.
        const std::size_t ann = at("&nbsp;Ann&nbsp;"), hara = at("&nbsp;O'Hara &amp; Sons&nbsp;");
        ASSERT_NE(ann, std::string::npos);
        ASSERT_NE(hara, std::string::npos);
        // The items were inserted as pen, ink, script, so this order in the page comes from the
        // join on FORM.
        EXPECT_LT(ann, at("&nbsp;ink&nbsp;"));
        EXPECT_LT(at("&nbsp;ink&nbsp;"), hara);
        EXPECT_LT(hara, at("&nbsp;pen&nbsp;"));
        EXPECT_NE(at("&nbsp;&lt;script&gt;&nbsp;"), std::string::npos);
        EXPECT_EQ(at("Zed"), std::string::npos);
        // 5 + 7.5 = 12.5; the sum would be 13 if the filtered row were counted.
        EXPECT_NE(at("</center></body>\r\n\r\n<br>\r\nSum of AMOUNT = 12.5<p>\r\n\r\n</html>\r\n"), std::string::npos);
        }
        console::ReleaseTarget();
    }
}

} // namespace


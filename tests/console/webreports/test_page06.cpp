// Page 6 in a real window: a mapped configuration with its site, "Add New Report", field nodes clicked
// by key and edited by picks, the editor's refusals, and the preview on an SQLite and a MariaDB target.
#include "ReportFixture.h"
#include "tests/support/UrlCatcher.h"
#include "Targets.h"

#include "console/core/PageFrame.h"
#include "console/core/TargetDatabase.h"
#include "console/webreports/frmPage06.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/Waits.h"
#include "tests/support/WindowCheck.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// A user's pick from a fixed list: the text chosen and `activated` sent, as a click in the list does.
void Pick(QComboBox* box, const QString& text) {
    // findText matches the whole text with its case and gives -1 when the list lacks it, which the
    // next check turns into a failure naming the text.
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    // Setting the index in code does not send activated, which Qt keeps for the user's own choice,
    // so the signal is sent by hand afterwards.
    box->setCurrentIndex(at);
    emit box->activated(at);
}

// Gives the page tests a configuration that is ready to use: an empty report list, a working
// folder, a site folder with a start page, and the matched tables and columns that a new report is
// built from. The target servers are shared by the suite; the folders and the rows are made anew
// for each test. Click and FieldId let a test reach a tree node through the database id in its
// key.
class Page06 : public ReportTest {
protected:
    static void SetUpTestSuite() { Targets::Start(); }
    static void TearDownTestSuite() { Targets::Stop(); }
    std::string site;
    void SetUp() override {
        ReportTest::SetUp();
        // With no reports left, the first one added by the page gets the name Orders_1.
        console::RunWorkflow("DELETE FROM Reports");
        // The trailing slash belongs to the folder: the preview test appends Report.htm straight
        // to WorkingFolder().
        common::SetWorkingFolder(tmp.str() + "/work/");
        QDir().mkpath(tmp.file("work"));
        site = tmp.str() + "/site";
        QDir().mkpath(QString::fromStdString(site));
        QFile intro(QString::fromStdString(site + "/DataIntro.asp"));
        intro.open(QIODevice::WriteOnly);
        // This start page already holds SelectReport. Its exact bytes, line end included, are
        // compared after publishing to show that it was left alone.
        intro.write("<%' SelectReport %>\r\n");
        intro.close();
        console::RunWorkflow("UPDATE Configurations SET FrontEndTargetDirectory = ?, FrontEndDomain = 'http://127.0.0.1/site'",
                             {QString::fromStdString(site)});
        // The last value marks the parent table with -1 and the child with 0. The insert below
        // writes it as IsParentTable and derives FormRow from it: ORDERS gets row 0, ITEMS row 1.
        const char* rows[][4] = {{"ORDERS", "NAME", "L", "-1"},   {"ORDERS", "AMOUNT", "D", "-1"},
                                 {"ORDERS", "sw_Name_of_Returned_Form", "L", "-1"},
                                 {"ITEMS", "ITEM", "L", "0"},     {"ITEMS", "sw_Name_of_Returned_Form", "L", "0"}};
        for (const auto& r : rows)
            console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, DB_Table, DB_FieldName, DB_FieldType, "
                                 "FormRow, IsParentTable, IsMatched) VALUES (1, ?, ?, ?, ?, ?, -1)",
                                 {r[0], r[1], r[2], std::string(r[3]) == "-1" ? 0 : 1, QString(r[3]).toInt()});
    }
    void TearDown() override {
        console::ReleaseTarget();
        ReportTest::TearDown();
    }
    // Looks a field up by table and column, since sw_Name_of_Returned_Form exists in both tables.
    // It returns 0 when there is no such field, which makes the key RTF0. The ids are asked for
    // afresh because the rows are deleted and made again for each target.
    long FieldId(const char* table, const char* column) {
        QSqlQuery q = console::RunWorkflow("SELECT REPORT_TABLE_FIELD_ID FROM qReportTableFields WHERE RT_TABLE_NAME = ? "
                                           "AND RTF_COL_NAME = ?",
                                           {table, column});
        return q.next() ? static_cast<long>(q.value(0).toLongLong()) : 0;
    }
    // Clicks a node by its key: RTF with a field's id, or RPT with a report's id. A missing node
    // ends only this helper, not the calling test, as a fatal check returns from the function it
    // stands in.
    void Click(rp::frmPage06* page, const QString& key) {
        QTreeWidgetItem* node = page->FindNode(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        const QRect r = page->tvReports->visualItemRect(node);
        page->tvReports->scrollToItem(node);
        // The rectangle is read again after scrolling, because visualItemRect gives viewport
        // coordinates that move with the scroll position.
        QTest::mouseClick(page->tvReports->viewport(), Qt::LeftButton, {}, page->tvReports->visualItemRect(node).center());
        if (page->tvReports->currentItem() != node) // an item scrolled out of reach is clicked through the tree's signal
            emit page->tvReports->itemClicked(node, 0);
        (void)r;
    }
};

// A new report's boxes in the page's fixed size: the target folder and domain, long as they are, show
// whole, or from their start with the whole in the box's tip; every caption and button shows whole.
TEST_F(Page06, TheReportBoxesShowTheirPathsReadably) {
    // Registration has to come before CreatePage(6), whose result is cast to frmPage06 without a
    // check at run time.
    rp::RegisterPage06();
    // Long and with spaces in it, so that the folder box has a text that may not fit.
    const std::string folder = tmp.str() + "/Documents/VelmoraVeruz/Routewright/Sites/North Survey Orders";
    QDir().mkpath(QString::fromStdString(folder));
    QFile::copy(QString::fromStdString(site + "/DataIntro.asp"), QString::fromStdString(folder + "/DataIntro.asp"));
    console::RunWorkflow("UPDATE Configurations SET ODBC_DSN = 'Lite', ODBC_Brand = 'SQLite', FrontEndTargetDirectory = ?, "
                         "FrontEndDomain = 'http://127.0.0.1/sites/north-survey-orders/reports'",
                         {QString::fromStdString(folder)});
    std::unique_ptr<rp::frmPage06> page(static_cast<rp::frmPage06*>(console::CreatePage(6)));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // The page loads on a timer after it is shown, so the test waits for it before clicking.
    EXPECT_TRUE(testsupport::TimerFired(page->tmrLoad));
    QTest::mouseClick(page->cmdAddNew, Qt::LeftButton);
    QApplication::processEvents();
    // The new report takes its folder from the configuration; without this the checks below could
    // pass on an empty box.
    ASSERT_EQ(page->txtReportTargetDir->text(), QString::fromStdString(folder));
    for (QLineEdit* box : {page->txtReportName, page->txtReportTitle, page->txtReportTargetDir, page->txtReportTargetDom}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_GE(box->width(), page->SSTab1->width() / 2) << "a box too narrow for a path";
        // Eight pixels are set aside for the inner margins. With 300 pixels of contents, a text
        // 293 wide counts as cut, since 293 > 292, and then needs the tip and the cursor at the
        // start.
        if (box->fontMetrics().horizontalAdvance(box->text()) > box->contentsRect().width() - 8) {
            EXPECT_EQ(box->toolTip(), box->text());
            EXPECT_EQ(box->cursorPosition(), 0) << "the path shows from its start";
        }
    }
    // Compared with an empty list instead of a count, so a failure prints the findings themselves.
    EXPECT_EQ(testsupport::WindowFindings(page.get()), std::vector<std::string>{});
}

// Walks one report from creation to publishing, once for each target. The steps build on each
// other: Add New makes the report and its nodes, the saved fields decide the query, and the typed
// title goes into both the preview and the published file names.
TEST_F(Page06, ReportMadeEditedAndPreviewedOnBothTargets) {
    rp::RegisterPage06();
    for (const char* dsn : {"Lite", "Maria"}) {
        SCOPED_TRACE(dsn);
        // Asked only in the second pass, so a server that did not start still leaves the SQLite
        // pass to run.
        if (std::string(dsn) == "Maria")
            ASSERT_TRUE(Targets::maria->started()) << Targets::maria->log();
        console::RunWorkflow("UPDATE Configurations SET ODBC_DSN = ?, ODBC_Logon = 'root', ODBC_Brand = ?",
                             {QString(dsn), QString(std::string(dsn) == "Lite" ? "SQLite" : "MySQL")});
        {
            std::string error;
            ASSERT_TRUE(console::OpenTarget(dsn, "root", "", &error)) << error;
            // The target is filled through the console's connection; the handle and its queries
            // end with this block, before the release below.
            QSqlDatabase db = console::TargetConnection();
            for (const char* sql : {"DROP TABLE IF EXISTS ORDERS", "DROP TABLE IF EXISTS ITEMS",
                                    "CREATE TABLE ORDERS (sw_Name_of_Returned_Form VARCHAR(40), NAME VARCHAR(40), AMOUNT DOUBLE)",
                                    "CREATE TABLE ITEMS (sw_Name_of_Returned_Form VARCHAR(40), ITEM VARCHAR(40))",
                                    "INSERT INTO ORDERS VALUES ('f1', 'Harper', 5), ('f2', 'O''Hara', 7.5), ('f3', 'Zed', 1)",
                                    "INSERT INTO ITEMS VALUES ('f2', 'pen'), ('f1', 'ink')"}) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
            }
        }
        // The page should not find a connection that the test left open; the configuration row
        // above names the target.
        console::ReleaseTarget();
        // Clears what the first pass made, from fields up to reports, so the second pass again
        // starts from Orders_1 and finds one row for each field.
        console::RunWorkflow("DELETE FROM ReportTableFields");
        console::RunWorkflow("DELETE FROM ReportTables");
        console::RunWorkflow("DELETE FROM Reports");

        std::unique_ptr<rp::frmPage06> page(static_cast<rp::frmPage06*>(console::CreatePage(6)));
        page->show();
        EXPECT_TRUE(testsupport::TimerFired(page->tmrLoad)); // the load timer fills the tree
        ASSERT_EQ(page->tvReports->topLevelItemCount(), 1);
        EXPECT_EQ(page->lblMessage->text(), "Database reports for the Orders configuration");
        QTest::mouseClick(page->cmdAddNew, Qt::LeftButton);
        EXPECT_EQ(page->SSTab1->currentIndex(), 1);
        EXPECT_EQ(page->txtReportName->text(), "Orders_1");
        EXPECT_EQ(page->txtReportTargetDir->text(), QString::fromStdString(site));
        // The id is needed later to find the report's own node, whose key is RPT followed by this
        // number.
        ASSERT_NE(page->lngReportIndex, 0);
        // The order can only be picked from its list, while a value can also be typed. The
        // refusals below depend on that, since setCurrentText on a box that is not editable takes
        // only texts from the list.
        EXPECT_TRUE(page->cboColOrder->isEditable() == false && page->cboParamValue1->isEditable());

        // NAME: first in order, sorted, filtered by a prompt.
        Click(page.get(), "RTF" + QString::number(FieldId("ORDERS", "NAME")));
        EXPECT_EQ(page->SSTab1->currentIndex(), 3);
        EXPECT_EQ(page->txtColName->text(), "NAME");
        Pick(page->cboColOrder, "001");
        Pick(page->cboSQLOrder, "Ascending");
        Pick(page->cboParamType1, "like");
        // Picking this entry makes the page replace it with a numbered marker, 01 for the report's
        // first prompt.
        Pick(page->cboParamValue1, "<GET PROMPT>");
        EXPECT_EQ(page->cboParamValue1->currentText(), "{Prompt01}");
        page->txtColHeader->setText("Customer");
        QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);
        // The saved node shows the order and the header in place of the column's name.
        EXPECT_EQ(page->FindNode("RTF" + QString::number(FieldId("ORDERS", "NAME")))->text(0), "001) Customer");

        // AMOUNT: its refusals first, then the sum.
        Click(page.get(), "RTF" + QString::number(FieldId("ORDERS", "AMOUNT")));
        Pick(page->cboColOrder, "002");
        Pick(page->cboSumOptions, "Sum");
        Pick(page->cboParamType1, ">");
        struct Refusal {
            QString header, value, text, title;
        };
        // Each entry has one fault, so the message can have no other cause: the first has a good
        // header with a value that is no number, the second a number with a reserved character in
        // the header.
        const Refusal refusals[] = {
            {"Amount", "0 OR 1=1", "The value of AMOUNT must be a number.", "Field Not Saved"},
            {"Am|ount", "0", "The character, ''|'',  is reserved. Please substitute it with another one.",
             "Reserved Character."},
        };
        for (const Refusal& r : refusals) {
            page->txtColHeader->setText(r.header);
            page->cboParamValue1->setCurrentText(r.value);
            common::DialogScript script;
            script.answer(common::MsgAnswer::OK);
            QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);
            ASSERT_EQ(script.asked().size(), 1u);
            EXPECT_EQ(script.asked()[0].text, r.text);
            EXPECT_EQ(script.asked()[0].title, r.title);
            // The order 002 was picked before the refused save, so an empty order in the table
            // shows that no part of the field was written.
            QSqlQuery q = console::RunWorkflow("SELECT RTF_COL_ORDER FROM ReportTableFields WHERE REPORT_TABLE_FIELD_ID = ?",
                                               {QVariant(static_cast<qlonglong>(FieldId("ORDERS", "AMOUNT")))});
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), ""); // nothing saved
        }
        // The order, the Sum and the comparison picked above still stand in their boxes after the
        // refusals; only the header and the value are replaced.
        page->txtColHeader->setText("Amount");
        page->cboParamValue1->setCurrentText("2");
        QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);

        Click(page.get(), "RTF" + QString::number(FieldId("ITEMS", "ITEM")));
        // The order counts within a table: ITEM is 001 of ITEMS just as NAME is 001 of ORDERS.
        Pick(page->cboColOrder, "001");
        QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);

        // Going back to the report's node brings its tab to the front again, where the title is
        // typed.
        Click(page.get(), "RPT" + QString::number(page->lngReportIndex));
        EXPECT_EQ(page->SSTab1->currentIndex(), 1);
        page->txtReportTitle->setText("Big orders"); // typed, not saved
        testsupport::UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        common::DialogScript script;
        // One answer is enough, as AMOUNT is compared with the fixed 2. The like filter finds Har
        // anywhere in the name, so it keeps Harper and O'Hara; Zed fails it and also has only 1.
        script.answer(std::optional<QString>("Har"));
        QTest::mouseClick(page->cmdPreview, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("file");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "1) Please enter a value for Customer");
        const std::string path = common::WorkingFolder() + "Report.htm";
        // Equality with a list of one address also shows that the page was opened once, not twice.
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path))});
        const std::string html = common::GetFileData(path);
        EXPECT_NE(html.find("<title>Big orders</title>"), std::string::npos);
        const std::size_t harper = html.find("&nbsp;Harper&nbsp;"), hara = html.find("&nbsp;O'Hara&nbsp;");
        ASSERT_NE(harper, std::string::npos) << html;
        ASSERT_NE(hara, std::string::npos);
        // Each item has to follow its own order, although pen was inserted before ink.
        EXPECT_LT(harper, html.find("&nbsp;ink&nbsp;"));
        EXPECT_LT(html.find("&nbsp;ink&nbsp;"), hara);
        EXPECT_LT(hara, html.find("&nbsp;pen&nbsp;"));
        EXPECT_EQ(html.find("Zed"), std::string::npos);
        // 5 + 7.5 = 12.5, the amounts of the two rows that pass both filters.
        EXPECT_NE(html.find("Sum of AMOUNT = 12.5"), std::string::npos);
        EXPECT_FALSE(page->pgBuildProgress->isVisible());

        // Publish: both kinds with their parameter pages; the start page that offers reports is kept.
        QDir().mkpath(tmp.file("work/WebFrontEnds/Reports"));
        // The templates are copied to where publishing looks for them, under the working folder.
        // QFile::copy does not replace an existing file, so the second pass goes on using the
        // copies of the first.
        for (const char* t : {"ASP_Reporter.asp", "XLS_Reporter.asp", "ReportsDataIntro.asp"})
            QFile::copy(QString(CONSOLE_DATA_DIR) + "/WebFrontEnds/Reports/" + t, tmp.file("work/WebFrontEnds/Reports/") + t);
        common::DialogScript publish;
        // No declines the visit to the site; the question itself shows that publishing came to its
        // end.
        publish.answer(common::MsgAnswer::No);
        QTest::mouseClick(page->cmdPublish, Qt::LeftButton);
        ASSERT_EQ(publish.asked().size(), 1u);
        EXPECT_EQ(publish.asked()[0].text, "Would you like to go to http://127.0.0.1/site?");
        EXPECT_EQ(publish.asked()[0].title, "Report file created.");
        for (const char* kind : {"ASP", "XLS"}) {
            // The stem comes from the typed title with its space turned into an underscore, not
            // from the name Orders_1. For ASP this gives rptBig_orders_ASP_with_parameters.asp and
            // rpbBig_orders_ASP.asp.
            const std::string stem = std::string("Big_orders_") + kind;
            // The two files have to agree on the prompt's name: the parameter page has an input
            // called Prompt01, and the report page reads the same name from the request.
            EXPECT_NE(common::GetFileData(site + "/rpt" + stem + "_with_parameters.asp").find("name=\"Prompt01\""),
                      std::string::npos);
            EXPECT_NE(common::GetFileData(site + "/rpb" + stem + ".asp").find("Request(\"Prompt01\")"), std::string::npos);
        }
        EXPECT_EQ(common::GetFileData(site + "/DataIntro.asp"), "<%' SelectReport %>\r\n");
        page->close();
    }
}

} // namespace


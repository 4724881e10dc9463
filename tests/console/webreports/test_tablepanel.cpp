// Page 6's Table and Field panels in a real window on an SQLite target: the table editor's checks and
// saves, the placeholder table, the field picker, deletes from the tree, the order of entry in the Field
// panel and the numbering check when the fields are done.
#include "ReportFixture.h"

#include "console/core/PageFrame.h"
#include "console/core/TargetDatabase.h"
#include "console/webreports/frmPage06.h"
#include "console/webreports/frmSelectFields.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"
#include "tests/console/core/MariaDb.h"
#include "tests/support/WhenModal.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// A user's pick from a list: the entry chosen and `activated` sent, as a click in the list does.
void Pick(QComboBox* box, const QString& text) {
    // findText matches the whole text and letter case and gives -1 when the list lacks the entry.
    // The assertion then leaves only this helper, not the calling test, so the box keeps its old
    // choice and the caller's later checks fail as well.
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    // setCurrentIndex sends no `activated` signal, which Qt keeps for user actions, so a page
    // handler on that signal runs only because of the emit after it. Tests that call
    // setCurrentIndex directly change a box without that reaction.
    box->setCurrentIndex(at);
    emit box->activated(at);
}

// Keeps the order of the list, so comparing the result checks the order of the entries as well as
// their presence.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The initializers give the text first and the title second, the reverse of how Asked and Says
// print them. Both are strings, so a swap would compile and only show as a failed comparison.
struct Message {
    QString text, title;
};

// What the dialog seam was asked, one "title: text" a line, to compare with the expected messages.
std::string Asked(const common::DialogScript& script) {
    // The dialogs are joined in the order they were asked, each ended by a newline, so one string
    // comparison catches a missing, extra or reordered dialog. No dialog at all gives an empty
    // string.
    std::string out;
    for (const auto& r : script.asked())
        out += (r.title + ": " + r.text + "\n").toStdString();
    return out;
}

// Must keep exactly the format of Asked, since the tests compare the two strings directly.
std::string Says(const std::vector<Message>& messages) {
    std::string out;
    for (const Message& m : messages)
        out += (m.title + ": " + m.text + "\n").toStdString();
    return out;
}

// Each test starts with a fresh SQLite target, a mapping with ORDERS as the parent and ITEMS as
// the child, and one report made through the page's own button. Tests then act on the page's
// widgets and check both the stored rows and what the page shows.
class TablePanel : public ReportTest {
protected:
    // The driver manager reads its data sources once a program, so "Lite" names one file for every test.
    static inline std::unique_ptr<QTemporaryDir> sources;
    // Runs once before the first test of the suite. The directory has to last until the last test,
    // because the "Lite" data source keeps naming a file in it; that is why it is static and freed
    // only in TearDownTestSuite.
    static void SetUpTestSuite() {
        sources = std::make_unique<QTemporaryDir>();
        consoletest::UseTestDataSources(sources->path(), 0);
    }
    static void TearDownTestSuite() { sources.reset(); }
    std::unique_ptr<rp::frmPage06> page;
    // The test's own connection to the target file, apart from the one the program opens through
    // the "Lite" data source. It builds the tables and later looks at them without going through
    // the page.
    QSqlDatabase lite;

    // A failing statement ends only this helper, so SetUp would go on; the message carries the SQL
    // and the driver's error to show which statement it was.
    void Lite(const char* sql) {
        QSqlQuery q(lite);
        ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
    }
    void SetUp() override {
        ReportTest::SetUp();
        // This variable lives outside the page and so outlasts it; without the reset a test would
        // start with the table selected by the one before.
        rp::SelectedReportTable = 0;
        // All tests share this path, so the file goes before the connection is opened; otherwise
        // the CREATE statements below would fail on tables left by an earlier test.
        QFile::remove(sources->path() + "/target.db");
        lite = QSqlDatabase::addDatabase("QSQLITE", "lite");
        lite.setDatabaseName(sources->path() + "/target.db");
        ASSERT_TRUE(lite.open());
        Lite("CREATE TABLE ORDERS (sw_Name_of_Returned_Form TEXT, NAME TEXT, AMOUNT DOUBLE)");
        Lite("CREATE TABLE ITEMS (sw_Name_of_Returned_Form TEXT, ITEM TEXT, UNIT_PRICE DOUBLE, QTY INTEGER)");
        Lite("CREATE VIEW ITEM_VIEW AS SELECT ITEM, QTY FROM ITEMS");
        // Leaves the report made at the end of SetUp as the only one, which the delete test needs
        // when it expects no reports to be left.
        console::RunWorkflow("DELETE FROM Reports");
        common::SetWorkingFolder(tmp.str() + "/work/");
        QDir().mkpath(tmp.file("work"));
        QDir().mkpath(tmp.file("site"));
        QFile intro(tmp.file("site/DataIntro.asp"));
        ASSERT_TRUE(intro.open(QIODevice::WriteOnly));
        intro.close();
        // There is no WHERE, so each configuration row gets the site directory and the "Lite"
        // source. Through that source the page reaches the tables created above.
        console::RunWorkflow("UPDATE Configurations SET FrontEndTargetDirectory = ?, ODBC_DSN = 'Lite'",
                             {tmp.file("site")});
        // Table, column and parent flag, where "-1" marks the parent and "0" the child. Only two
        // of the four ITEMS columns are mapped, so a test can tell a list read from the target
        // (four columns) from the rows made for the report (two fields).
        const char* rows[][3] = {{"ORDERS", "NAME", "-1"}, {"ORDERS", "AMOUNT", "-1"},
                                 {"ORDERS", "sw_Name_of_Returned_Form", "-1"}, {"ITEMS", "ITEM", "0"},
                                 {"ITEMS", "sw_Name_of_Returned_Form", "0"}};
        // FormRow follows from the parent flag: "-1" gives row 0 for ORDERS and "0" gives row 1
        // for ITEMS. The flag itself is stored as a number, -1 or 0.
        for (const auto& r : rows)
            console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, DB_Table, DB_FieldName, DB_FieldType, "
                                 "FormRow, IsParentTable, IsMatched) VALUES (1, ?, ?, 'L', ?, ?, -1)",
                                 {r[0], r[1], QString(r[2]) == "-1" ? 0 : 1, QString(r[2]).toInt()});
        rp::RegisterPage06();
        // CreatePage returns a more general type; the static_cast is right only as long as number
        // 6 is registered to frmPage06, and nothing checks it at run time. The unique_ptr then
        // owns the page.
        page.reset(static_cast<rp::frmPage06*>(console::CreatePage(6)));
        page->show();
        // The page's load timer has to fire before the button is clicked, so that the click meets
        // a loaded page.
        EXPECT_TRUE(testsupport::TimerFired(page->tmrLoad));
        // This click creates the report, and its ReportTables and ReportTableFields rows come from
        // the mapping inserted above. Tests rely on those rows and never insert them by hand.
        QTest::mouseClick(page->cmdAddNew, Qt::LeftButton);
        // A fatal failure here makes googletest skip the test body, so no test runs against a
        // report index of 0.
        ASSERT_NE(page->lngReportIndex, 0);
    }
    // The order matters: the page goes first, then the program's target connection, then the
    // test's own. `lite` must be overwritten with an empty handle before removeDatabase, because
    // Qt warns that a connection is still in use while any QSqlDatabase copy of it exists.
    void TearDown() override {
        page.reset();
        console::ReleaseTarget();
        lite.close();
        lite = QSqlDatabase();
        QSqlDatabase::removeDatabase("lite");
        ReportTest::TearDown();
    }
    // Gives 0 when no row has the name, which callers test with ASSERT_NE. If two rows share a
    // name it takes whichever comes first, so a test that renames a table should hold on to the id
    // it got earlier.
    long TableId(const char* name) {
        QSqlQuery q = console::RunWorkflow("SELECT REPORT_TABLE_ID FROM ReportTables WHERE RT_TABLE_NAME = ?", {name});
        return q.next() ? static_cast<long>(q.value(0).toLongLong()) : 0;
    }
    // Gives 0 when the table has no such column. The id is cast to qlonglong because a plain long
    // is ambiguous among QVariant's integer constructors.
    long FieldId(long table, const char* column) {
        QSqlQuery q = console::RunWorkflow("SELECT REPORT_TABLE_FIELD_ID FROM ReportTableFields WHERE RTF_TABLE_ID = ? "
                                           "AND RTF_COL_NAME = ?",
                                           {QVariant(static_cast<qlonglong>(table)), column});
        return q.next() ? static_cast<long>(q.value(0).toLongLong()) : 0;
    }
    // Keys are a prefix and a row id: "RTB" for a table, "RTF" for a field, "RPT" for a report.
    // Making the node current does not send itemClicked, so the signal is emitted by hand to bring
    // up the node's panel.
    void Click(const QString& key) {
        QTreeWidgetItem* node = page->FindNode(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        page->tvReports->setCurrentItem(node);
        emit page->tvReports->itemClicked(node, 0);
    }
    void ClickTable(const char* name) { Click("RTB" + QString::number(TableId(name))); }
    // column -> selected, order, header
    std::map<std::string, std::string> Fields(long table) {
        // A value reads like "on 002 Qty". A blank order leaves two spaces, as in "off  Qty", so
        // the expected strings need both. The map sorts by column name, which makes the result
        // independent of the order in which the rows come back.
        std::map<std::string, std::string> out;
        QSqlQuery q = console::RunWorkflow("SELECT RTF_COL_NAME, RTF_IS_SELECTED, RTF_COL_ORDER, RTF_COL_HEADER "
                                           "FROM ReportTableFields WHERE RTF_TABLE_ID = ?",
                                           {QVariant(static_cast<qlonglong>(table))});
        while (q.next())
            out[q.value(0).toString().toStdString()] = (q.value(1).toInt() ? "on " : "off ") +
                                                       q.value(2).toString().toStdString() + " " +
                                                       q.value(3).toString().toStdString();
        return out;
    }
    // Six values, each followed by a bar. Null and empty both print as nothing, so a parent
    // without a join ends in "Parent||||": one bar for the type and three for the empty columns. A
    // missing row gives an empty string, which is how the delete test knows the row is gone.
    std::string TableRow(long id) {
        QSqlQuery q = console::RunWorkflow("SELECT RT_TABLE_NAME, RT_TABLE_TITLE, RT_TYPE, RT_RELATED_TABLE, "
                                           "RT_LOCAL_JOIN_FIELD, RT_FOREIGN_JOIN_FIELD FROM ReportTables "
                                           "WHERE REPORT_TABLE_ID = ?",
                                           {QVariant(static_cast<qlonglong>(id))});
        std::string row;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                row += q.value(i).toString().toStdString() + "|";
        return row;
    }
};

TEST_F(TablePanel, ChildTableShowsItsJoinAndOffersTheMappedParent) {
    ClickTable("ITEMS");
    // The tab numbers used throughout are 0 for the intro, 1 for the report, 2 for the table and 3
    // for the field panel.
    EXPECT_EQ(page->SSTab1->currentIndex(), 2);
    EXPECT_EQ(rp::SelectedReportTable, TableId("ITEMS"));
    EXPECT_TRUE(page->cmdSaveTable->isEnabled() && page->cmdSelectFields->isEnabled());
    EXPECT_EQ(page->cboTableType->currentText(), "Child");
    EXPECT_EQ(page->cboRelatedTable->currentText(), "ORDERS");
    // All four columns appear in the order of CREATE TABLE, though only two of them are mapped, so
    // the join list is read from the target and not from the report's field rows.
    EXPECT_EQ(Items(page->cboLocalJoin), QStringList({"sw_Name_of_Returned_Form", "ITEM", "UNIT_PRICE", "QTY"}));
    EXPECT_EQ(Items(page->cboForeignJoin), QStringList({"sw_Name_of_Returned_Form", "NAME", "AMOUNT"}));
    EXPECT_EQ(page->cboLocalJoin->currentText(), "sw_Name_of_Returned_Form");
    EXPECT_FALSE(page->cboLocalJoin->isEditable() || page->cboTableType->isEditable());

    // Choosing the type again offers the one parent; picking it fills both join fields.
    Pick(page->cboTableType, "Child");
    EXPECT_EQ(Items(page->cboRelatedTable), QStringList{"ORDERS"});
    EXPECT_EQ(page->cboRelatedTable->currentText(), "");
    // Moves both join boxes off the shared column, to ITEM and NAME, so the checks after the pick
    // can only pass if the pick itself sets them back.
    page->cboLocalJoin->setCurrentIndex(1);
    page->cboForeignJoin->setCurrentIndex(1);
    Pick(page->cboRelatedTable, "ORDERS");
    EXPECT_EQ(page->cboLocalJoin->currentText(), "sw_Name_of_Returned_Form");
    EXPECT_EQ(page->cboForeignJoin->currentText(), "sw_Name_of_Returned_Form");

    // A parent's join boxes are shut.
    ClickTable("ORDERS");
    EXPECT_FALSE(page->cboRelatedTable->isEnabled() || page->cboLocalJoin->isEnabled());
}

TEST_F(TablePanel, SaveRefusesWhatCannotBeUsedAndWritesNothing) {
    const long items = TableId("ITEMS");
    // Taken before the first case and compared after each one, so a partial write by any refused
    // save is noticed, in the table row or in its fields.
    const std::string before = TableRow(items);
    const auto fieldsBefore = Fields(items);
    const Message noRelated{"Child tables require the selection of a related table.", "No action taken."};
    const Message oneJoin{"Before you can save, you must select the fields that your child (local) table has in "
                          "common with the parent (foreign) table.",
                          "No action taken."};
    const Message placeholder{"''NEW_TABLE_NAME'' is not the name of an actual table. It is merely a placeholder. In "
                              "this area, you need to enter and save the name of a real table from the database in "
                              "place of ''NEW_TABLE_NAME''.",
                              "Not so fast..."};
    // In the two cases with an unusable name this message follows a more specific one, so those
    // cases expect two dialogs, in that order.
    auto missing = [](const QString& name) {
        return Message{"The table or view, " + name + " currently does not exist in the database.", "No action taken."};
    };
    // One refused save: what is put in the panel and which dialogs must appear, in order. A
    // localJoin of 0 picks sw_Name_of_Returned_Form, the first entry of the ITEMS list.
    struct Case {
        const char* what;
        QString name, title, related;
        int localJoin; // index to pick, -1 for none
        std::vector<Message> says;
    };
    const Case cases[] = {
        {"child without related table", "ITEMS", "Items", "", 0, {noRelated}},
        {"child with one join field", "ITEMS", "Items", "ORDERS", -1, {oneJoin}},
        {"the placeholder's name", "NEW_TABLE_NAME", "Items", "ORDERS", 0, {placeholder, missing("NEW_TABLE_NAME")}},
        {"a table the target lacks", "NOPE; DROP TABLE ORDERS", "Items", "ORDERS", 0,
         {{"The table, NOPE; DROP TABLE ORDERS, cannot be reached via your Lite database connection. Please enter "
           "another table or view in the same database.",
           "Not so fast..."},
          missing("NOPE; DROP TABLE ORDERS")}},
        {"a reserved character in the title", "ITEMS", "It|ems", "ORDERS", 0,
         {{"The character, ''|'',  is reserved. Please substitute it with another one.", "Reserved Character."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases do not set the table type; it comes from this click, which shows the stored
        // Child row again. The child-only checks depend on that.
        ClickTable("ITEMS");
        page->txtTableName->setText(c.name);
        page->txtTableTitle->setText(c.title);
        page->cboRelatedTable->setCurrentText(c.related);
        page->cboLocalJoin->setCurrentIndex(c.localJoin);
        common::DialogScript script;
        // Queues one OK for each expected message; the comparison with Asked then proves that
        // number and order.
        for (std::size_t i = 0; i < c.says.size(); ++i)
            script.answer(common::MsgAnswer::OK);
        QTest::mouseClick(page->cmdSaveTable, Qt::LeftButton);
        EXPECT_EQ(Asked(script), Says(c.says));
        EXPECT_EQ(TableRow(items), before);
        EXPECT_EQ(Fields(items), fieldsBefore);
    }
    // Asked over the test's own connection. Only the success of the query counts, not the number
    // it returns: it would fail if ORDERS had been dropped.
    QSqlQuery t(lite);
    EXPECT_TRUE(t.exec("SELECT COUNT(*) FROM ORDERS")); // the typed statement never ran
}

TEST_F(TablePanel, SavedNameKeepsOrDropsTheFieldsAndASecondParentIsWarnedOf) {
    const long items = TableId("ITEMS");
    // A lookup needs neither related table nor join fields; the same name keeps the fields.
    ClickTable("ITEMS");
    Pick(page->cboTableType, "Lookup");
    page->txtTableTitle->setText("Things");
    page->cboRelatedTable->setCurrentText("");
    {
        common::DialogScript none;
        QTest::mouseClick(page->cmdSaveTable, Qt::LeftButton);
        EXPECT_TRUE(none.asked().empty());
    }
    // The related table is stored empty while both join fields keep their values, so saving a
    // Lookup does not clear them. Compare the save as Parent below, which empties all three.
    EXPECT_EQ(TableRow(items), "ITEMS|Things|Lookup||sw_Name_of_Returned_Form|sw_Name_of_Returned_Form|");
    EXPECT_EQ(page->FindNode("RTB" + QString::number(items))->text(0), "Things");
    EXPECT_EQ(Fields(items).size(), 2u);

    // Another name (in any letter case the target knows) drops them: they were the old table's.
    page->txtTableName->setText("item_view");
    QTest::mouseClick(page->cmdSaveTable, Qt::LeftButton);
    EXPECT_TRUE(Fields(items).empty());

    // A second parent is saved, then warned of; the report then refuses its own SAVE.
    Pick(page->cboTableType, "Parent");
    common::DialogScript script;
    // One script covers both saves: the first OK answers the warning after the table save, the
    // second the refusal of the report save.
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    QTest::mouseClick(page->cmdSaveTable, Qt::LeftButton);
    EXPECT_EQ(TableRow(items), "item_view|Things|Parent||||");
    Click("RPT" + QString::number(page->lngReportIndex));
    page->txtReportTitle->setText("Renamed");
    QTest::mouseClick(page->cmdSaveReport, Qt::LeftButton);
    // Both dialogs carry this same text, so only their titles tell a save that was done and warned
    // of from one that was refused.
    const std::string warning = "This report cannot have more than one parent table or view. You will need to adjust "
                                "this before using the report.";
    EXPECT_EQ(Asked(script), Says(std::vector<Message>{{warning.c_str(), "This report was saved, but..."},
                                                        {warning.c_str(), "Cannot Continue."}}));
}

TEST_F(TablePanel, PlaceholderTableIsAddedOnceAndItsFieldsArePicked) {
    ClickTable("ORDERS");
    QTest::mouseClick(page->cmdNewTable, Qt::LeftButton);
    const long added = TableId("NEW_TABLE_NAME");
    ASSERT_NE(added, 0);
    EXPECT_EQ(TableRow(added), "NEW_TABLE_NAME|New Table Title|Parent||||");
    ASSERT_NE(page->FindNode("RTB" + QString::number(added)), nullptr);
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        QTest::mouseClick(page->cmdNewTable, Qt::LeftButton);
        EXPECT_EQ(Asked(script), Says(std::vector<Message>{
                                       {"Please edit the ''NEW_TABLE_NAME'' record first.", "Not so fast..."}}));
    }
    QSqlQuery n = console::RunWorkflow("SELECT COUNT(*) FROM ReportTables WHERE RT_TABLE_NAME = 'NEW_TABLE_NAME'");
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.value(0).toInt(), 1);

    // Named as a child table of the target and its fields picked: one row per column, headed in proper case.
    Click("RTB" + QString::number(added));
    page->txtTableName->setText("ITEMS");
    page->txtTableTitle->setText("Items again");
    Pick(page->cboTableType, "");
    std::vector<QString> listed;
    QString label;
    // Has to be set up before the click on cmdSelectFields: that click does not return while the
    // modal dialog is open, so this callback does the user's part inside it. The values it
    // captures are checked after the click returns.
    testsupport::WhenModal("frmSelectFields", [&](QWidget* w) {
        auto* list = testsupport::Child<QListWidget>(w, "lstFields");
        for (int i = 0; i < list->count(); ++i)
            listed.push_back(list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " on" : " off"));
        label = testsupport::Child<QLabel>(w, "lblFields")->text();
        // Clears the ticks that a newly listed table starts with, so that exactly the two set
        // below remain.
        QTest::mouseClick(testsupport::Child<QPushButton>(w, "cmdSelectNone"), Qt::LeftButton);
        list->item(0)->setCheckState(Qt::Checked); // ITEM
        list->item(3)->setCheckState(Qt::Checked); // sw_Name_of_Returned_Form
        QTest::mouseClick(testsupport::Child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
    });
    // The table has not been saved since its name was typed, yet the picker lists the columns of
    // ITEMS: it works from the name in the text box, not from the stored NEW_TABLE_NAME.
    QTest::mouseClick(page->cmdSelectFields, Qt::LeftButton);
    // The list is sorted with capitals before small letters, not in the table's column order. That
    // puts sw_Name_of_Returned_Form last, at index 3, which the callback relies on.
    EXPECT_EQ(listed, (std::vector<QString>{"ITEM on", "QTY on", "UNIT_PRICE on", "sw_Name_of_Returned_Form on"}));
    EXPECT_EQ(label, "Check the fields to be used from the table, ITEMS. You will still need to select the fields' "
                     "order properties before they will appear in the report.");
    // Only ticked fields are numbered, without gaps: ITEM gets 001 and sw_Name_of_Returned_Form
    // 002, though two unticked columns stand between them. The unticked ones still get a row, with
    // a blank order. Headers turn underscores into spaces and capitalize each word, so UNIT_PRICE
    // becomes "Unit Price".
    EXPECT_EQ(Fields(added), (std::map<std::string, std::string>{{"ITEM", "on 001 Item"},
                                                                 {"QTY", "off  Qty"},
                                                                 {"UNIT_PRICE", "off  Unit Price"},
                                                                 {"sw_Name_of_Returned_Form", "on 002 Sw Name Of Returned Form"}}));
    EXPECT_TRUE(page->lblTableMsg->isVisible());
    QTreeWidgetItem* node = page->FindNode("RTB" + QString::number(added));
    ASSERT_NE(node, nullptr);
    // Four rows are stored but only the two selected fields have nodes in the tree.
    ASSERT_EQ(node->childCount(), 2);
    EXPECT_EQ(node->child(0)->text(0), "001) Item");

    // Closed without saving: nothing changes, and no rows are imported twice.
    Click("RTB" + QString::number(added));
    testsupport::WhenModal("frmSelectFields", [](QWidget* w) {
        QTest::mouseClick(testsupport::Child<QPushButton>(w, "cmdSelectAll"), Qt::LeftButton);
        w->close();
    });
    QTest::mouseClick(page->cmdSelectFields, Qt::LeftButton);
    EXPECT_EQ(Fields(added).at("QTY"), "off  Qty");
    EXPECT_EQ(Fields(added).size(), 4u);
}

TEST_F(TablePanel, PickerMakesThePanelsTableWhenNoneWasShown) {
    // With the report node clicked no table is selected, so the picker has no row to attach its
    // fields to. The tab is then switched directly, without a click on a table node.
    Click("RPT" + QString::number(page->lngReportIndex));
    ASSERT_EQ(rp::SelectedReportTable, 0);
    page->SSTab1->setCurrentIndex(2);
    page->txtTableName->setText("ITEM_VIEW");
    // This title is not used: the new row gets one made from the name, where the underscore is
    // dropped, so ITEM_VIEW becomes "Itemview". Column headers differ, as there it becomes a
    // space.
    page->txtTableTitle->setText("ignored");
    testsupport::WhenModal("frmSelectFields", [](QWidget* w) {
        QTest::mouseClick(testsupport::Child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
    });
    QTest::mouseClick(page->cmdSelectFields, Qt::LeftButton);
    const long made = TableId("ITEM_VIEW");
    ASSERT_NE(made, 0);
    EXPECT_EQ(rp::SelectedReportTable, made);
    EXPECT_EQ(TableRow(made), "ITEM_VIEW|Itemview|Parent||||");
    // Nothing was unticked in the dialog, so both columns of the view are selected and numbered in
    // list order.
    EXPECT_EQ(Fields(made), (std::map<std::string, std::string>{{"ITEM", "on 001 Item"}, {"QTY", "on 002 Qty"}}));
}

TEST_F(TablePanel, DeletesAskThenTakeTheRowsAndShowTheNodeBefore) {
    const long orders = TableId("ORDERS"), items = TableId("ITEMS");
    // `before` is the field expected to stand just above NAME in the tree once NAME is the only
    // one of the three with an order.
    const long name = FieldId(orders, "NAME"), before = FieldId(orders, "sw_Name_of_Returned_Form");

    // A field: No changes nothing; Yes keeps the row, unselected and without order, and shows the field before
    // it (fields without an order come first).
    console::RunWorkflow("UPDATE ReportTableFields SET RTF_COL_ORDER = '002', RTF_SQL_ORDER = 'Ascending' "
                         "WHERE REPORT_TABLE_FIELD_ID = ?",
                         {QVariant(static_cast<qlonglong>(name))});
    // The order was changed directly in the database, so the tree must be rebuilt for the nodes to
    // stand in their new order.
    page->SetTree(1);
    Click("RTF" + QString::number(name));
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        QTest::mouseClick(page->cmdDeleteField, Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "Are you sure?");
        EXPECT_EQ(script.asked()[0].title, "Delete request for Orders_1");
    }
    EXPECT_EQ(Fields(orders).at("NAME"), "on 002 NAME");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        QTest::mouseClick(page->cmdDeleteField, Qt::LeftButton);
    }
    EXPECT_EQ(Fields(orders).at("NAME"), "off  NAME");
    // Deleting a field clears its selection and display order only; the sorting order set above
    // must still be in the row.
    QSqlQuery kept = console::RunWorkflow("SELECT RTF_SQL_ORDER FROM ReportTableFields WHERE REPORT_TABLE_FIELD_ID = ?",
                                          {QVariant(static_cast<qlonglong>(name))});
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toString(), "Ascending");
    EXPECT_EQ(page->FindNode("RTF" + QString::number(name)), nullptr);
    EXPECT_EQ(page->tvReports->currentItem(), page->FindNode("RTF" + QString::number(before)));
    EXPECT_EQ(page->SSTab1->currentIndex(), 3);

    // The second table: its fields go with it, the table before it is shown.
    ClickTable("ITEMS");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        QTest::mouseClick(page->cmdDeleteTable, Qt::LeftButton);
        EXPECT_EQ(script.asked().at(0).title, "Delete request for ITEMS");
    }
    EXPECT_EQ(TableRow(items), "");
    EXPECT_TRUE(Fields(items).empty());
    EXPECT_EQ(page->tvReports->currentItem(), page->FindNode("RTB" + QString::number(orders)));
    EXPECT_EQ(page->SSTab1->currentIndex(), 2);

    // The first table: the report is shown; the only report: the Welcome node and the Intro panel.
    {
        // No node is clicked first: deleting ITEMS left ORDERS current, so the button acts on
        // ORDERS. The report delete below likewise relies on the report having become current.
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        QTest::mouseClick(page->cmdDeleteTable, Qt::LeftButton);
    }
    EXPECT_TRUE(Fields(orders).empty());
    EXPECT_EQ(page->SSTab1->currentIndex(), 1);
    EXPECT_TRUE(page->cmdNewTable2->isVisibleTo(page.get()));
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        QTest::mouseClick(page->cmdDeleteReport, Qt::LeftButton);
    }
    EXPECT_EQ(page->tvReports->currentItem(), page->FindNode("INT1"));
    EXPECT_EQ(page->SSTab1->currentIndex(), 0);
    // Neither count can be negative, so a sum of 0 proves both tables empty.
    QSqlQuery left = console::RunWorkflow("SELECT (SELECT COUNT(*) FROM Reports) + (SELECT COUNT(*) FROM ReportTables)");
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toInt(), 0);
}

TEST_F(TablePanel, FieldBoxesKeepTheirOrderOfEntry) {
    const long name = FieldId(TableId("ORDERS"), "NAME");
    const QString order = "Please select the field display order before selecting ";
    const QString visible = "Please select whether this field is visible before selecting ";
    // One pick and its expected outcome. The box is held as a pointer to member and resolved
    // against the page inside the loop. A refused pick leaves the box blank, so `after` is empty
    // there.
    struct Step {
        QComboBox* rp::frmPage06::*box;
        QString pick;
        QStringList says; // "Not so fast..." texts
        QString after;    // the box's text afterwards
    };
    // The steps build on each other and cannot be reordered. The first five are refused because
    // something earlier is not filled in; choosing order and visibility then lets the same boxes
    // accept a pick. Each "<GET PROMPT>" is replaced by the next numbered prompt, {Prompt01} and
    // then {Prompt02}. Picking the blank second operator without And/Or brings no message, while
    // "<>" does.
    const Step steps[] = {
        {&rp::frmPage06::cboSQLOrder, "Ascending", {order + "the sorting order.", visible + "the sorting order."}, ""},
        {&rp::frmPage06::cboSumOptions, "Sum", {order + "any summary options.", visible + "any summary options."}, ""},
        {&rp::frmPage06::cboParamType1, "=", {order + "this parameter.", visible + "this parameter."}, ""},
        {&rp::frmPage06::cboConjunction, "And", {"Please complete the first parameter selections before selecting AND or OR."}, ""},
        {&rp::frmPage06::cboParamValue1, "<GET PROMPT>", {"Please select the comparative operator before selecting the value."}, ""},
        {&rp::frmPage06::cboColOrder, "001", {}, "001"},
        {&rp::frmPage06::cboVisible, "Hide", {}, "Hide"},
        {&rp::frmPage06::cboSQLOrder, "Descending", {}, "Descending"},
        {&rp::frmPage06::cboParamType1, "like", {}, "like"},
        {&rp::frmPage06::cboParamValue1, "<GET PROMPT>", {}, "{Prompt01}"},
        {&rp::frmPage06::cboParamType2, "<>", {"Please make the AND/OR selection above before selecting this parameter type."}, ""},
        {&rp::frmPage06::cboParamType2, "", {}, ""},
        {&rp::frmPage06::cboConjunction, "Or", {}, "Or"},
        {&rp::frmPage06::cboParamType2, "<>", {}, "<>"},
        {&rp::frmPage06::cboParamValue2, "<GET PROMPT>", {}, "{Prompt02}"},
    };
    // Emptied so that the panel opens with no visibility chosen; the first three steps expect a
    // message about it besides the one about the display order.
    console::RunWorkflow("UPDATE ReportTableFields SET RTF_VISIBLE = '' WHERE REPORT_TABLE_FIELD_ID = ?",
                         {QVariant(static_cast<qlonglong>(name))});
    Click("RTF" + QString::number(name));
    EXPECT_EQ(page->cboVisible->currentText().toStdString(), ""); // shown, not picked
    for (const Step& s : steps) {
        QComboBox* box = page.get()->*s.box;
        SCOPED_TRACE(box->objectName().toStdString() + " " + s.pick.toStdString());
        common::DialogScript script;
        for (int i = 0; i < s.says.size(); ++i)
            script.answer(common::MsgAnswer::OK);
        Pick(box, s.pick);
        QStringList said;
        for (const auto& r : script.asked()) {
            said << r.text;
            EXPECT_EQ(r.title, "Not so fast...");
        }
        EXPECT_EQ(said.join("\n").toStdString(), s.says.join("\n").toStdString());
        EXPECT_EQ(box->currentText().toStdString(), s.after.toStdString());
        // Choosing a display order also sets the visibility to "Show", which is why the later
        // picks are no longer refused for it. The next step changes it to "Hide".
        if (s.box == &rp::frmPage06::cboColOrder)
            EXPECT_EQ(page->cboVisible->currentText(), "Show");
    }

    // Both operators without And/Or are not saved; with it the node reads order and header.
    page->cboConjunction->setCurrentIndex(0);
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);
        EXPECT_EQ(Asked(script), Says(std::vector<Message>{
                                       {"Please make the AND/OR selection above before selecting this parameter type.",
                                        "Field Not Saved"}}));
        // The order box already shows 001, but the stored order is still blank: the refused save
        // wrote none of the panel.
        EXPECT_EQ(Fields(TableId("ORDERS")).at("NAME"), "on  NAME");
    }
    page->cboConjunction->setCurrentIndex(2);
    QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);
    EXPECT_EQ(Fields(TableId("ORDERS")).at("NAME"), "on 001 NAME");
    EXPECT_EQ(page->FindNode("RTF" + QString::number(name))->text(0), "001) NAME");
}

TEST_F(TablePanel, AStoredOrderPastTheOfferedOnesIsShownAndKeptOnSave) {
    // Three chosen fields offer "001" to "004"; a field stored with "009" must not lose it when saved.
    const long name = FieldId(TableId("ORDERS"), "NAME");
    console::RunWorkflow("UPDATE ReportTableFields SET RTF_COL_ORDER = '009' WHERE REPORT_TABLE_FIELD_ID = ?",
                         {QVariant(static_cast<qlonglong>(name))});
    page->SetTree(1);
    Click("RTF" + QString::number(name));
    // Were the box to come up blank because 009 is not among the offered orders, the save below
    // would have no order to write back.
    EXPECT_EQ(page->cboColOrder->currentText().toStdString(), "009");
    page->txtColHeader->setText("Customer");
    QTest::mouseClick(page->cmdSaveField, Qt::LeftButton);
    // The header changes and the order stays, so the save did run and did not renumber the field.
    EXPECT_EQ(Fields(TableId("ORDERS")).at("NAME"), "on 009 Customer");
}

TEST_F(TablePanel, FinishedAddingFieldsChecksTheNumberingOfEveryTable) {
    const long orders = TableId("ORDERS");
    // Stores one order for each of the three ORDERS columns, matched by position, then rebuilds
    // the tree because the page did not make the change itself. The ITEMS fields are left alone.
    auto orderFields = [&](const char* a, const char* b, const char* c) {
        const char* columns[] = {"NAME", "AMOUNT", "sw_Name_of_Returned_Form"};
        const char* orders_[] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            console::RunWorkflow("UPDATE ReportTableFields SET RTF_COL_ORDER = ? WHERE REPORT_TABLE_FIELD_ID = ?",
                                 {orders_[i], QVariant(static_cast<qlonglong>(FieldId(orders, columns[i])))});
        page->SetTree(1);
    };
    // 003 is missing, so the numbers do not run without a gap. The message must name the table,
    // and the field panel must stay open.
    orderFields("001", "002", "004");
    Click("RTF" + QString::number(FieldId(orders, "NAME")));
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        QTest::mouseClick(page->cmdFinishedAddingFields, Qt::LeftButton);
        EXPECT_EQ(Asked(script), Says(std::vector<Message>{
                                       {"There is a problem with the numbering of the reporting fields in table ORDERS. "
                                        "Please fix the order.",
                                        "Not so fast..."}}));
    }
    EXPECT_EQ(page->SSTab1->currentIndex(), 3);

    // 001, 003, 002 is accepted: the numbers need only be complete from 1 to 3, not follow the
    // order of the columns.
    orderFields("001", "003", "002");
    Click("RTF" + QString::number(FieldId(orders, "NAME")));
    {
        common::DialogScript none;
        QTest::mouseClick(page->cmdFinishedAddingFields, Qt::LeftButton);
        EXPECT_TRUE(none.asked().empty());
    }
    // With the numbering in order the page leaves the field panel and returns to the report, both
    // in the tab and in the tree.
    EXPECT_EQ(page->SSTab1->currentIndex(), 1);
    EXPECT_EQ(page->tvReports->currentItem(), page->FindNode("RPT" + QString::number(page->lngReportIndex)));
}

} // namespace

// Page 3's states and refusals: no data source, a data source this machine lacks, and a section whose
// field name repeats.
#include "ConfigurationsFixture.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "tests/support/Waits.h"
#include "tests/support/WindowCheck.h"

#include <QHeaderView>
#include <QScrollBar>

#include <QSqlQuery>
#include <QTreeWidget>

using namespace consoletest;
using Page3 = console::configs::frmPage03;

namespace {

// Walks the console from page 1 to page 3 the way a person would. A test first stores a
// configuration with Configuration(), maps fields to the ID it returns where it needs any, and
// only then calls Open(), since the page shows what the workflow database holds by then.
class Page3Test : public ConfigurationsTest {
protected:
    // Reads the new ID back as the largest ConfigID, so it is the new row's only while no row has
    // a higher one.
    long Configuration(const char* dsn) {
        console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_DSN, ODBC_Brand) VALUES ('my survey', ?, 'SQLite')",
                             {dsn});
        QSqlQuery q = console::RunWorkflow("SELECT MAX(ConfigID) FROM Configurations");
        // A QSqlQuery stands before its first row until next() is called, so value() would have
        // nothing to read.
        q.next();
        return q.value(0).toLongLong();
    }
    // Picks row 0 on page 2, so exactly one configuration may exist when this is called. The
    // result can be null, which is why callers assert on it before they use it.
    Page3* Open() {
        console::modContainer::GoNextPage(console::modContainer::FindPage(1));
        Flush();
        auto* p2 = PageShown<console::configs::frmPage02>(2);
        EXPECT_TRUE(testsupport::TimerFired(p2 ? p2->Timer1 : nullptr));
        p2->LstConfiguration->setCurrentRow(0); // the one configuration, chosen as a click would
        p2->SelectCurrentConfiguration();
        console::modContainer::GoNextPage(p2);
        Flush();
        Page3* p3 = PageShown<Page3>(3);
        EXPECT_TRUE(testsupport::TimerFired(p3 ? p3->tmr : nullptr));
        return p3;
    }
};

} // namespace

// A DSN of "(None)" and one of a single space both count as no data source.
TEST_F(Page3Test, WithoutADataSourceThePageIsDeactivated) {
    for (const char* dsn : {"(None)", " "}) {
        SCOPED_TRACE(dsn);
        // Open() takes the first configuration listed, so the one from the previous round has to
        // go first.
        console::RunWorkflow("DELETE FROM Configurations");
        Configuration(dsn);
        Page3* p = Open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->lblMessage->text(), "This page is deactivated because no ODBC DSN was selected on Page 1");
        EXPECT_TRUE(p->lblODBC->isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{p->cmdLink, p->cmdUnlink, p->cmdMakeTable, p->lvFormFields})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // The next round's Open() starts from page 1 again; Flush() carries out the deferred
        // deletions and pending events in between.
        console::modContainer::GoFirstPage(p);
        Flush();
    }
}

// The section list is filled from the mapped fields and so shows Main, while the list of database
// tables stays empty.
TEST_F(Page3Test, ADataSourceThisMachineLacksListsSectionsButMakesNothing) {
    const long config = Configuration("Gone");
    console::MapFields(config, {{"Title", "Main", "0", "L", "30"}});
    Page3* p = Open();
    ASSERT_NE(p, nullptr);
    // The configuration is stored as "my survey"; the message shows it with capitals and ends in a
    // space.
    EXPECT_EQ(p->lblMessage->text(), "Form-database links in the My Survey configuration ");
    EXPECT_TRUE(p->lblODBC->isVisible());
    EXPECT_EQ(p->cboFormTables->currentText(), "Main");
    EXPECT_EQ(p->lvFormFields->topLevelItemCount(), 1);
    EXPECT_EQ(p->cboDatabaseTables->count(), 0);
    // The answer is queued before the click because click() runs the button's handler at once,
    // dialog included.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    p->cmdMakeTable->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Not so fast...");
    EXPECT_EQ(script.asked()[0].text, "First you need to set the ODBC driver.");
}

// The refusal has to leave no trace: no table in the target database and no mapped row marked as
// matched.
TEST_F(Page3Test, ARepeatedFieldNameMakesNoTable) {
    const long config = Configuration("Lite");
    // Title twice in rows 0 and 1 of one section; names differing in case only are no repetition.
    console::MapFields(config, {{"Title", "Main", "0", "L", "30"}, {"title", "Main", "0", "L", "30"},
                                {"Title", "Main", "1", "L", "30"}});
    Page3* p = Open();
    ASSERT_NE(p, nullptr);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    p->cmdMakeTable->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Not so fast . . .");
    EXPECT_TRUE(script.asked()[0].text.startsWith("Before you can automatically make the table, Main,\r\n"));
    EXPECT_TRUE(script.asked()[0].text.contains("Main, is currently repeating the field, Title, and this program \r\n"));
    EXPECT_TRUE(console::ListTargetTablesFor(console::TargetConnection(), "SQLite", "").empty());
    for (const auto& r : console::MatchRows(config))
        EXPECT_FALSE(r.isMatched);
}

// The linked fields of a made table, system fields with their long names too, show whole in the page's
// fixed size: every column as wide as its entries, all of them within the list's reach.
TEST_F(Page3Test, TheLinkedFieldsShowWholeInThePage) {
    const long config = Configuration("Lite");
    // Two fields of the form's own; the system fields added below bring in the long names that put
    // the column widths to the test.
    console::Catalogue fields = {{"Title", "Main", "0", "L", "30"}, {"Count", "Main", "0", "I", "0"}};
    for (auto& e : console::SystemFields("Main"))
        fields.push_back(e);
    console::MapFields(config, fields);
    Page3* p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    {
        // A script without answers: its empty record shows that making the table raised no dialog.
        common::DialogScript none;
        p->cmdMakeTable->click();
        EXPECT_TRUE(none.asked().empty());
    }
    QApplication::processEvents();
    QTreeWidget* linked = p->lvLinked;
    // The two fields above account for two of these rows, the system fields for the other four.
    ASSERT_EQ(linked->topLevelItemCount(), 6);
    int total = 0;
    for (int column = 0; column < linked->columnCount(); ++column) {
        // The heading is measured in the header's font and the entries in the list's, as the two
        // may differ.
        int widest = linked->header()->fontMetrics().horizontalAdvance(linked->headerItem()->text(column));
        for (int i = 0; i < linked->topLevelItemCount(); ++i)
            widest = std::max(widest, linked->fontMetrics().horizontalAdvance(linked->topLevelItem(i)->text(column)));
        // Six pixels are kept as a margin: a widest text of 80 needs a column of at least 86.
        EXPECT_GE(linked->columnWidth(column), widest + 6) << linked->headerItem()->text(column).toStdString();
        total += linked->columnWidth(column);
    }
    // What does not fit beside the rest is reached by scrolling sideways.
    EXPECT_LE(total, linked->viewport()->width() + linked->horizontalScrollBar()->maximum())
        << "a column lies past the list's reach";
    // Comparing with an empty list, not just its size, makes a failure print the findings
    // themselves.
    EXPECT_EQ(testsupport::WindowFindings(p), std::vector<std::string>{});
}

// Page 3's states and refusals: no data source, a data source this machine lacks, and a section whose
// field name repeats.
#include "ConfigurationsFixture.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "tests/support/Waits.h"

#include <QSqlQuery>

using namespace consoletest;
using Page3 = console::configs::frmPage03;

namespace {

class Page3Test : public ConfigurationsTest {
protected:
    long Configuration(const char* dsn) {
        console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_DSN, ODBC_Brand) VALUES ('my survey', ?, 'SQLite')",
                             {dsn});
        QSqlQuery q = console::RunWorkflow("SELECT MAX(ConfigID) FROM Configurations");
        q.next();
        return q.value(0).toLongLong();
    }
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

TEST_F(Page3Test, WithoutADataSourceThePageIsDeactivated) {
    for (const char* dsn : {"(None)", " "}) {
        SCOPED_TRACE(dsn);
        console::RunWorkflow("DELETE FROM Configurations");
        Configuration(dsn);
        Page3* p = Open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->lblMessage->text(), "This page is deactivated because no ODBC DSN was selected on Page 1");
        EXPECT_TRUE(p->lblODBC->isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{p->cmdLink, p->cmdUnlink, p->cmdMakeTable, p->lvFormFields})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        console::modContainer::GoFirstPage(p);
        Flush();
    }
}

TEST_F(Page3Test, ADataSourceThisMachineLacksListsSectionsButMakesNothing) {
    const long config = Configuration("Gone");
    console::MapFields(config, {{"Title", "Main", "0", "L", "30"}});
    Page3* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblMessage->text(), "Form-database links in the My Survey configuration ");
    EXPECT_TRUE(p->lblODBC->isVisible());
    EXPECT_EQ(p->cboFormTables->currentText(), "Main");
    EXPECT_EQ(p->lvFormFields->topLevelItemCount(), 1);
    EXPECT_EQ(p->cboDatabaseTables->count(), 0);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    p->cmdMakeTable->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Not so fast...");
    EXPECT_EQ(script.asked()[0].text, "First you need to set the ODBC driver.");
}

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

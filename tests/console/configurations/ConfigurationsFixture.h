#pragma once
// A console started on fresh folders with the configuration pages, and two target data sources: an
// SQLite3 file and a real MariaDB (one server for the test program).
#include "ConsoleFixture.h"
#include "MariaDb.h"

#include "console/configurations/frmPage02.h"
#include "console/configurations/frmPage03.h"

#include "tests/processor/FormDocuments.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace consoletest {

inline std::unique_ptr<QTemporaryDir>& SharedFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
inline std::unique_ptr<MariaDbServer>& Maria() {
    static std::unique_ptr<MariaDbServer> server;
    return server;
}

// The survey form: table Main of single fields, grid table Items in rows 1 to 3.
inline std::string SurveyForm(const std::string& extraMain = {}) {
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.pages = {testdocs::PageText(
        testdocs::TextBox(1, "FullName", "Main", "", "L", "0", "30") + testdocs::TextBox(2, "Age", "Main", "", "I") +
        testdocs::TextBox(3, "Notes", "Main", "", "U") + extraMain +
        testdocs::Block("GridBox", 1,
                        {{"CellFieldNames", "|Item|Qty|Item|Qty|Item|Qty|"},
                         {"CellTableNames", "|Items|Items|Items|Items|Items|Items|"},
                         {"CellRowNums", "|1|1|2|2|3|3|"},
                         {"CellDataType", "|L|I|L|I|L|I|"},
                         {"ColCharWidth", "|20|0|20|0|20|0|"},
                         {"CellValues", "|||||||"}}))};
    return testdocs::Document(plan);
}

// A form of one page of single fields: (field, table, type) each.
inline std::string SimpleForm(const std::vector<std::tuple<std::string, std::string, std::string>>& fields,
                              const std::string& workflow = "Survey") {
    testdocs::DocumentPlan plan;
    plan.workflow = workflow;
    std::string controls;
    int i = 0;
    for (const auto& [field, table, type] : fields)
        controls += testdocs::TextBox(++i, field, table, "", type, "0", "20");
    plan.pages = {testdocs::PageText(controls)};
    return testdocs::Document(plan);
}

struct SharedTargets : ::testing::Environment {
    void TearDown() override {
        Maria().reset();
        SharedFolder().reset();
    }
};
inline ::testing::Environment* const kSharedTargets = ::testing::AddGlobalTestEnvironment(new SharedTargets);

// Whether the test program starts a MariaDB server (only the programs that use one do).
inline bool& UsesMaria() {
    static bool uses = false;
    return uses;
}

class ConfigurationsTest : public ConsoleTest {
protected:
    // The folder and the server are made once for the test program and go when it ends.
    static void SetUpTestSuite() {
        if (SharedFolder())
            return;
        SharedFolder() = std::make_unique<QTemporaryDir>();
        const QString root = SharedFolder()->path();
        if (UsesMaria())
            Maria() = std::make_unique<MariaDbServer>(root + "/maria");
        QFile ini(root + "/odbc.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write((MariaSourceSection(Maria() ? Maria()->port() : 0) +
                   QString("[Lite]\nDriver=SQLite3\nDatabase=%1/target.db\n\n"
                           "[Returned]\nDriver=SQLite3\nDatabase=%1/processor/Survey.db\n\n"
                           "[Personal]\nDriver=SQLite3\nDatabase=%1/\\Users\\me\\Documents.db\n")
                       .arg(root))
                      .toUtf8());
        ini.close();
        setenv("ODBCINI", (root + "/odbc.ini").toLocal8Bit().constData(), 1);
    }
    void SetUp() override {
        ConsoleTest::SetUp();
        // Every test starts from empty targets.
        QFile::remove(SharedFolder()->path() + "/target.db");
        if (Maria()) {
            ASSERT_TRUE(Maria()->started()) << Maria()->log();
            ASSERT_TRUE(Maria()->Sql("DROP DATABASE IF EXISTS target; CREATE DATABASE target"));
        }
        testdocs::UseSuiteKeys();
        console::configs::RegisterConfigurationPages();
        ASSERT_EQ(StartWithDatabase(), 0);
    }
    std::string shared() const { return SharedFolder()->path().toStdString(); }
    std::string templates() const { return server + "/Templates/"; }

    console::configs::frmPage02* OpenPage2() {
        console::modContainer::GoNextPage(console::modContainer::FindPage(1));
        Flush();
        auto* page = PageShown<console::configs::frmPage02>(2);
        EXPECT_NE(page, nullptr);
        // the page's one tick selects the remembered configuration
        EXPECT_TRUE(testsupport::TimerFired(page ? page->Timer1 : nullptr));
        return page;
    }
    console::configs::frmPage03* OpenPage3(console::configs::frmPage02* from) {
        from->bttnNext->click();
        Flush();
        auto* page = PageShown<console::configs::frmPage03>(3);
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(testsupport::TimerFired(page ? page->tmr : nullptr));
        return page;
    }
    // Add Configuration on Page 2 up to the log-table answer, with the form at `formPath`.
    void FillNewConfiguration(console::configs::frmPage02* p, const std::string& formPath, const std::string& dsn,
                              const std::string& user = {}) {
        p->cmdConfigAdd->click();
        common::DialogScript script;
        script.answer(std::optional<QString>(QString::fromStdString(formPath)));
        p->cmdGetForm->click();
        p->cboDocHasPassword->setCurrentText("No");
        p->cboDocHasPassword_Click();
        p->cboDSNList->setCurrentText(QString::fromStdString(dsn));
        p->cboDSNList_Click();
        p->txtUID->setText(QString::fromStdString(user));
        EXPECT_EQ(script.pending(), 0u);
    }
    // "table.field.type.width.row.parent.dbtable" of every row of the configuration, in ID order.
    static std::vector<std::string> Rows(long config) {
        std::vector<std::string> out;
        for (const auto& r : console::MatchRows(config))
            out.push_back(r.formTable + "." + r.formField + "." + r.formType + "." + r.formWidth + "." +
                          std::to_string(r.formRow) + "." + (r.isParent ? "P" : "C") + "." + r.dbTable);
        return out;
    }
};

} // namespace consoletest

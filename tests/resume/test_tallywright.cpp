// Tallywright from its start: the data folder seeded from the program folder, the database opened from
// the settings, and "Get Resumes" taking in the resumes of the inbox; the settings written back with
// the data folder as "[PROG-PATH]" and no password in clear.
#include "tests/processor/FormDocuments.h"
#include "tests/processor/UserConfig.h"

#include "resume/StartUp.h"
#include "resume/intake/frmProcessor.h"
#include "resume/reporter/frmReporter.h"

#include "common/Dialogs.h"
#include "common/Ini.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace resume;

namespace {

std::string ResumeText(const std::string& name) {
    testdocs::DocumentPlan plan;
    plan.databaseName = "Tallywright";
    plan.pages = {
        testdocs::PageText(testdocs::TextBox(1, "FullName", "Tallywright", name, "L", "0", "80")),
        testdocs::PageText(testdocs::Block("DropDownBox", 1,
                                           {{"FieldName", "BestPhoneType"},
                                            {"TableName", "Tallywright"},
                                            {"FieldType", "L"},
                                            {"RowNumber", "0"},
                                            {"SelectValue", "H:=Home"},
                                            {"Text", "Home"}}) +
                           testdocs::Block("CheckBox", 1,
                                           {{"FieldName", "Relocate"},
                                            {"TableName", "Tallywright"},
                                            {"RowNumber", "0"},
                                            {"Value", "1"}})),
        testdocs::PageText(
            testdocs::Block("GridBox", 1,
                            {{"CellFieldNames", "|Ed_Inst_Name|Ed_Inst_Year|Ed_Inst_Name|Ed_Inst_Year"},
                             {"CellTableNames", "|tallywright_education|tallywright_education|"
                                                "tallywright_education|tallywright_education"},
                             {"CellDataType", "|L-80|L-4|L-80|L-4"},
                             {"CellRowNums", "|1|1|2|2"},
                             {"CellValues", "|State U|1999|Tech|2003"}})),
    };
    return testdocs::Document(plan);
}

struct Tallywright : ::testing::Test {
    testconfig::UserConfig user;
    testdocs::WorkingFolder wf; // the keys of the test documents
    testsupport::TempFolder programFolder, home;
    std::string program = programFolder.str() + "/";
    std::string data = home.str() + "/VelmoraVeruz/Tallywright/";
    common::DialogScript dialogs;

    void SetUp() override {
        QDir().mkpath(QString::fromStdString(program + "TestFiles"));
        ASSERT_TRUE(QFile::copy(RESUME_SEED_DB, QString::fromStdString(program + "ReturnedData.db_")));
        ASSERT_TRUE(
            QFile::copy(RESUME_DATA_DIR "Config.in_", QString::fromStdString(program + "Config.in_")));
        testdocs::Write(program + "TestFiles/sample.kwf", ResumeText("Sam O'Neil"));
    }
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(QString::fromStdString(data + "ReturnedData.db"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
            while (q.next())
                out.push_back(q.value(0).toString().toStdString());
        }
        QSqlDatabase::removeDatabase("check");
        return out;
    }
};

TEST_F(Tallywright, SeedingMakesWhatIsMissingAndKeepsWhatIsThere) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    EXPECT_EQ(testdocs::Files(data + "LocalInbox"), (std::vector<std::string>{"sample.kwf"}));
    for (const char* item : {"config.ini", "ReturnedData.db", "ProcessedFiles", "RejectedFiles"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(data + item))) << item;
    // A second start copies again only what was deleted, and an emptied inbox stays empty.
    testdocs::Write(data + "config.ini", "[Mine]\r\nKept=1\r\n");
    QFile::remove(QString::fromStdString(data + "ReturnedData.db"));
    QFile::remove(QString::fromStdString(data + "LocalInbox/sample.kwf"));
    ASSERT_EQ(SeedDataFolder(program, data), "");
    EXPECT_EQ(testdocs::Read(data + "config.ini"), "[Mine]\r\nKept=1\r\n");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(data + "ReturnedData.db")));
    EXPECT_TRUE(testdocs::Files(data + "LocalInbox").empty());
}

TEST_F(Tallywright, AMissingKeyStopsTheStart) {
    testdocs::Write(program + "Config.in_", "[Keys]\r\nFormDocumentKey=x\r\n");
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_EQ(StartTallywright(program, data), nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("PageSizeKey")) << dialogs.asked()[0].text.toStdString();
}

TEST_F(Tallywright, GetResumesTakesInTheInboxAndSavesTheSettingsProtected) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    common::WriteProfileString(data + "config.ini", "Fillwright", "Status", "Loaded");
    common::WriteProfileString(data + "config.ini", "Sortwright", "Password", "doc-secret");
    auto window = StartTallywright(program, data);
    ASSERT_NE(window, nullptr);
    QPushButton* get = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>("cmdMenu"))
        if (b->text() == "Get Resumes" && b->isVisibleTo(window.get()))
            get = b;
    ASSERT_NE(get, nullptr);
    QTest::mouseClick(get, Qt::LeftButton); // the intake window runs and closes
    EXPECT_EQ(
        Rows("SELECT FullName || '|' || BestPhoneType || '|' || Relocate || '|' || sw_Name_of_Returned_Form "
             "FROM Tallywright"),
        (std::vector<std::string>{"Sam O'Neil|H|1|sample.kwf"}));
    EXPECT_EQ(Rows("SELECT Ed_Inst_Name || ' ' || Ed_Inst_Year FROM tallywright_education ORDER BY ID"),
              (std::vector<std::string>{"State U 1999", "Tech 2003"}));
    EXPECT_EQ(testdocs::Files(data + "ProcessedFiles"), (std::vector<std::string>{"sample.kwf"}));
    const std::string ini = testdocs::Read(data + "config.ini");
    EXPECT_NE(ini.find("Path=[PROG-PATH]/LocalInbox"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("doc-secret"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Interval=0"), std::string::npos) << ini;
}

TEST_F(Tallywright, PlaceholderRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/Tally/LocalInbox", "[PROG-PATH]/LocalInbox"},
        {"AD=host|DR=/data/Tally/x", "AD=host|DR=[PROG-PATH]/x"},
        {"/elsewhere", "/elsewhere"},
    };
    for (const auto& [value, stored] : cases) {
        EXPECT_EQ(WithPlaceholder(value, "/data/Tally/"), stored);
        EXPECT_EQ(WithoutPlaceholder(stored, "/data/Tally/"), value);
    }
}

TEST_F(Tallywright, DatabaseBrands) {
    ASSERT_EQ(SeedDataFolder(program, data), "");
    const std::string file = data + "ReturnedData.db";
    std::string error;
    {
        QSqlDatabase db = OpenResumeDatabase("SQLite", SQLiteConnectString(file), "brand", &error);
        EXPECT_TRUE(db.isOpen()) << error;
        EXPECT_TRUE(db.tables().contains("Tallywright"));
    }
    QSqlDatabase::removeDatabase("brand");
    {
        QSqlDatabase db =
            OpenResumeDatabase("SQLite", SQLiteConnectString(data + "Gone.db"), "brand", &error);
        EXPECT_FALSE(db.isValid());
        EXPECT_NE(error.find("Gone.db"), std::string::npos) << error;
    }
}

} // namespace

// The published pages: file names made from the title, the parameter page's rows, the filled report
// template with its statements inside script strings, and the start page kept or rebuilt.
#include "ReportFixture.h"

#include "console/webreports/ReportPublisher.h"
#include "common/Dialogs.h"
#include "common/TagText.h"

#include <QDir>
#include <QFile>

using namespace reporttest;
namespace rp = console::reports;

namespace {

class Publisher : public ReportTest {
protected:
    rp::ReportLists lists;
    rp::PublishPlace place;
    void SetUp() override {
        ReportTest::SetUp();
        place.targetFolder = tmp.str() + "/site";
        place.workingFolder = CONSOLE_DATA_DIR;
        place.configId = 1;
        QDir().mkpath(QString::fromStdString(place.targetFolder));
        console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, IsParentTable) "
                             "VALUES (1, 'Orders', -1)");
    }
    std::string File(const std::string& name) { return common::GetFileData(place.targetFolder + "/" + name); }
    bool Exists(const std::string& name) { return QFile::exists(QString::fromStdString(place.targetFolder + "/" + name)); }
    rp::ReportTexts Texts(const std::string& title) {
        return {"SELECT NAME FROM ORDERS WHERE  NAME ='{Prompt01}' AND QTY ={Prompt03};",
                {"SELECT ITEM FROM ITEMS  WHERE F = '{MERGE_FOREIGN_KEY_VALUE}';"},
                {"F"},
                {"ITEMS"},
                "ORDERS",
                "Orders",
                title};
    }
};

TEST_F(Publisher, FileStemsKeepToOneFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sales by Region ASP", "Sales_by_Region_ASP"}, {"a  b ASP", "a__b_ASP"},      {" ASP", "_ASP"},
        {"../../etc/x XLS", ".._.._etc_x_XLS"},         {"a\\b\tc ASP", "a_b_c_ASP"},
    };
    for (const auto& [title, stem] : cases)
        EXPECT_EQ(rp::FileStem(title), stem) << title;
}

TEST_F(Publisher, ParameterPageListsFirstValuesThenSecondByNumber) {
    lists.Set({}, {{"ORDERS", "A", "Alpha ", "Show", "", "", "", "{Prompt01}", "{Prompt02}", "=", "<"},
                   {"ORDERS", "B", "B<e>", "Show", "", "", "", "{Prompt03}", "", "like", ""},
                   {"ORDERS", "C", "Again", "Show", "", "", "", "{Prompt01}", "", "=", ""},
                   {"ITEMS", "D", "Child", "Show", "", "", "", "{Prompt04}", "", "=", ""}});
    EXPECT_EQ(rp::ParameterPage(lists, "ORDERS", "T_ASP", "T (ASP)"),
              "<html>\r\n<head>\r\n<title>Parameters for T (ASP)</title>\r\n</head>\r\n<body>\r\n"
              "<form name = \"T_ASP_params\" method = \"POST\" target = \"_blank\" action = \"rpbT_ASP.asp\">\r\n"
              "<p>&nbsp;</p><p>&nbsp;</p><center><H2><font face=\"Arial\">T (ASP)</font></H2>\r\n"
              "<font size = \"3\"face=\"Arial\">Please supply the following parameter(s) and press the ''SUBMIT'' "
              "button.<br><br>\r\n\r\n<p>&nbsp;</p><p>&nbsp;</p>\r\n<table>"
              "<tr><td>1) Alpha  = </td><td><input type=\"text\" name=\"Prompt01\" size=\"40\"></td></tr>"
              "<tr><td>2) B&lt;e&gt; like </td><td><input type=\"text\" name=\"Prompt03\" size=\"40\"></td></tr>"
              "<tr><td>3) Alpha  &lt; </td><td><input type=\"text\" name=\"Prompt02\" size=\"40\"></td></tr>"
              "</table>\r\n<input type=\"submit\" value=\"Submit\" name=\"bttnSubmit\"><p>&nbsp;</p><center>"
              "<input type=\"button\" value=\"Go Back\" onClick=\"history.go(-1)\"></font></center></form></body></html>");
    EXPECT_EQ(rp::ParameterPage(lists, "ITEMS_NONE", "s", "t"), "");
}

TEST_F(Publisher, PagesOfBothKindsAndTheStartPage) {
    // Parent prompts: parameter page and rpb page; the title's quote cannot end a script string.
    lists.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}},
              {{"ORDERS", "NAME", "Name", "Show", "", "", "", "{Prompt01}"},
               {"ORDERS", "QTY", "Qty \"q\"", "Show", "", "", "", "{Prompt03}"},
               {"ITEMS", "ITEM", "Item", "Show"}});
    common::DialogScript quiet;
    for (const char* kind : {"ASP", "XLS"})
        rp::PublishReport(Texts("Big \"%> orders"), lists, kind, place);
    EXPECT_TRUE(quiet.asked().empty());
    for (const std::string kind : {"ASP", "XLS"}) {
        const std::string stem = "Big_\"%>_orders_" + kind;
        EXPECT_TRUE(Exists("rpt" + stem + "_with_parameters.asp")) << kind;
        EXPECT_FALSE(Exists("rpt" + stem + ".asp"));
        const std::string page = File("rpb" + stem + ".asp");
        EXPECT_NE(page.find("sParentSQL = \"SELECT NAME FROM ORDERS WHERE  NAME ='\" & Replace(Request(\"Prompt01\"), "
                            "\"'\", \"''\") & \"' AND QTY =\" & NumberParam(Request(\"Prompt03\")) & \";\""),
                  std::string::npos)
            << page;
        EXPECT_NE(page.find("Split(\"SELECT ITEM FROM ITEMS  WHERE F = '{MERGE_FOREIGN_KEY_VALUE}';|\", \"|\")"),
                  std::string::npos);
        EXPECT_NE(page.find("Split(\"Name|Qty \"\"q\"\"|Item|\", \"|\")"), std::string::npos);
        EXPECT_NE(page.find("sReportTitle = \"Big \"\"%\" & \"> orders " + kind + "\""), std::string::npos);
        EXPECT_EQ(page.substr(page.size() - 2), "\r\n");
    }
    EXPECT_NE(File("DataIntro.asp").find("SelectReport"), std::string::npos);
    EXPECT_NE(File("DataIntro.asp").find("Records of Orders are listed on the left by sw_Orders_ID"), std::string::npos);

    // No parent prompt: rpt pages only, and a start page that offers reports stays byte for byte.
    const std::string kept = "<%' SelectReport, made by hand %>\r\n";
    {
        QFile f(QString::fromStdString(place.targetFolder + "/DataIntro.asp"));
        f.open(QIODevice::WriteOnly);
        f.write(kept.data(), static_cast<qint64>(kept.size()));
    }
    lists.Set({{"ORDERS", "Orders"}}, {{"ORDERS", "NAME", "Name", "Show"}, {"ITEMS", "ITEM", "", "Show", "", "", "", "{Prompt04}"}});
    rp::ReportTexts plain = Texts("Sales by Region");
    plain.parentSql = "SELECT NAME FROM ORDERS ;";
    for (const char* kind : {"ASP", "XLS"})
        rp::PublishReport(plain, lists, kind, place);
    EXPECT_TRUE(Exists("rptSales_by_Region_ASP.asp"));
    EXPECT_TRUE(Exists("rptSales_by_Region_XLS.asp"));
    EXPECT_FALSE(Exists("rptSales_by_Region_ASP_with_parameters.asp"));
    EXPECT_NE(File("rptSales_by_Region_XLS.asp").find("application/vnd.ms-excel"), std::string::npos);
    EXPECT_EQ(File("DataIntro.asp"), kept);
}

TEST_F(Publisher, AFolderThatCannotBeWrittenIsReported) {
    place.targetFolder = tmp.str() + "/missing";
    lists.Set({}, {});
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    rp::ReportTexts t = Texts("T");
    t.parentSql = "SELECT 1;";
    rp::PublishReport(t, lists, "ASP", place);
    ASSERT_EQ(script.asked().size(), 2u); // the report page and the start page
    for (const auto& r : script.asked()) {
        EXPECT_EQ(r.title, "Publish");
        EXPECT_TRUE(r.text.contains("cannot be written")) << r.text.toStdString();
    }
}

} // namespace

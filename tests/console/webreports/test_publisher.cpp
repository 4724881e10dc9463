// The published pages: file names made from the title, the parameter page's rows, the filled report
// template with its statements inside script strings, the start page kept or rebuilt, and the
// statements a page builds from posted values, run on a real MariaDB.
#include "ReportFixture.h"
#include "Targets.h"

#include "console/core/TargetDatabase.h"
#include "console/webreports/ReportSql.h"

#include "console/webreports/ReportEngine.h"
#include "console/webreports/ReportPublisher.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFile>
#include <map>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// Gives the publishing tests a writable site folder under tmp, the real templates as working
// folder, and one mapped parent table. The tests fill lists and adjust place before they publish,
// then read the written pages back with File and Exists.
class Publisher : public ReportTest {
protected:
    rp::ReportLists lists;
    rp::PublishPlace place;
    // The base class goes first, because tmp and the workflow database are used by the lines after
    // it.
    void SetUp() override {
        ReportTest::SetUp();
        place.targetFolder = tmp.str() + "/site";
        place.workingFolder = CONSOLE_DATA_DIR;
        place.configId = 1;
        QDir().mkpath(QString::fromStdString(place.targetFolder));
        // The start page takes its parent table from this mapping; PagesOfBothKindsAndTheStartPage
        // looks for the name Orders in its text. Flags in this table are stored as -1 for true.
        console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, IsParentTable) "
                             "VALUES (1, 'Orders', -1)");
    }
    std::string File(const std::string& name) { return common::GetFileData(place.targetFolder + "/" + name); }
    bool Exists(const std::string& name) { return QFile::exists(QString::fromStdString(place.targetFolder + "/" + name)); }
    // The values are matched to the members by position. The child statement, its join column F
    // and its table ITEMS are parallel lists, one item for each child. The parent statement has
    // one token between apostrophes and one bare token, so both kinds of splice appear on the
    // page.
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

// Each blank, tab, slash and backslash becomes one underscore and runs are not merged, so "a  b"
// gives "a__b". Dots stay, but without a separator "../" can no longer lead out of the folder.
TEST_F(Publisher, FileStemsKeepToOneFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sales by Region ASP", "Sales_by_Region_ASP"}, {"a  b ASP", "a__b_ASP"},      {" ASP", "_ASP"},
        {"../../etc/x XLS", ".._.._etc_x_XLS"},         {"a\\b\tc ASP", "a_b_c_ASP"},
    };
    for (const auto& [title, stem] : cases)
        EXPECT_EQ(rp::FileStem(title), stem) << title;
}

// The rows come from the fields of the named table only: first all first values, then the second
// values, numbered through. Here that gives Prompt01, Prompt03, Prompt02. Column C repeats
// {Prompt01} and adds no second row, and the prompt of ITEMS is left out because it is not the
// table asked for.
TEST_F(Publisher, ParameterPageListsFirstValuesThenSecondByNumber) {
    lists.Set({}, {{"ORDERS", "A", "Alpha ", "Show", "", "", "", "{Prompt01}", "{Prompt02}", "=", "<"},
                   {"ORDERS", "B", "B<e>", "Show", "", "", "", "{Prompt03}", "", "like", ""},
                   {"ORDERS", "C", "Again", "Show", "", "", "", "{Prompt01}", "", "=", ""},
                   {"ITEMS", "D", "Child", "Show", "", "", "", "{Prompt04}", "", "=", ""}});
    // The stem names the form and the page it posts to, while the title is only shown. Headers and
    // operators are escaped, so "B<e>" becomes "B&lt;e&gt;" and "<" becomes "&lt;". The header
    // "Alpha " keeps its own blank, which is why two stand before the operator.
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
    // A table without prompts gives an empty text rather than a page with an empty form.
    EXPECT_EQ(rp::ParameterPage(lists, "ITEMS_NONE", "s", "t"), "");
}

// A prompt in a field of the parent table decides which files are written. With one, a report gets
// an rpt page with the suffix _with_parameters that asks for the values, and an rpb page that
// receives them; without one, a single rpt page.
TEST_F(Publisher, PagesOfBothKindsAndTheStartPage) {
    // Parent prompts: parameter page and rpb page; the title's quote cannot end a script string.
    lists.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}},
              {{"ORDERS", "NAME", "Name", "Show", "", "", "", "{Prompt01}"},
               {"ORDERS", "QTY", "Qty \"q\"", "Show", "", "", "", "{Prompt03}"},
               {"ITEMS", "ITEM", "Item", "Show"}});
    // No answer is queued, as publishing into a writable folder should ask nothing; the check
    // after the loop confirms it.
    common::DialogScript quiet;
    for (const char* kind : {"ASP", "XLS"})
        rp::PublishReport(Texts("Big \"%> orders"), lists, kind, place);
    EXPECT_TRUE(quiet.asked().empty());
    for (const std::string kind : {"ASP", "XLS"}) {
        const std::string stem = "Big_\"%>_orders_" + kind;
        EXPECT_TRUE(Exists("rpt" + stem + "_with_parameters.asp")) << kind;
        EXPECT_FALSE(Exists("rpt" + stem + ".asp"));
        const std::string page = File("rpb" + stem + ".asp");
        // The quoted {Prompt01} must pass through Replace and the bare {Prompt03} through
        // NumberParam, inside the string assigned to sParentSQL.
        EXPECT_NE(page.find("sParentSQL = \"SELECT NAME FROM ORDERS WHERE  NAME ='\" & Replace(Request(\"Prompt01\"), "
                            "\"'\", \"''\") & \"' AND QTY =\" & NumberParam(Request(\"Prompt03\")) & \";\""),
                  std::string::npos)
            << page;
        // The array ends with an empty item after the last statement, which readers of the page
        // have to leave out.
        EXPECT_NE(page.find("aChildSQL = Array(\"SELECT ITEM FROM ITEMS  WHERE F = "
                            "'{MERGE_FOREIGN_KEY_VALUE}';\", \"\")"),
                  std::string::npos);
        // The headers of parent and child stand in one list, each closed by a bar. The quote in
        // the header Qty "q" is doubled to stay inside the script string.
        EXPECT_NE(page.find("Split(\"Name|Qty \"\"q\"\"|Item|\", \"|\")"), std::string::npos);
        // In a server page "%>" ends the script block even within a string. The title therefore
        // has its "%" and ">" in two strings joined by "&", besides the doubled quote.
        EXPECT_NE(page.find("sReportTitle = \"Big \"\"%\" & \"> orders " + kind + "\""), std::string::npos);
        EXPECT_EQ(page.substr(page.size() - 2), "\r\n");
    }
    // The folder had no start page yet, so publishing made one. The word SelectReport in it is
    // also what the hand-made page below carries.
    EXPECT_NE(File("DataIntro.asp").find("SelectReport"), std::string::npos);
    EXPECT_NE(File("DataIntro.asp").find("Records of Orders are listed on the left by sw_Orders_ID"), std::string::npos);

    // No parent prompt: rpt pages only, and a start page that offers reports stays byte for byte.
    const std::string kept = "<%' SelectReport, made by hand %>\r\n";
    {
        // The inner block ends the life of the QFile, which flushes and closes it, before
        // publishing looks at the start page.
        QFile f(QString::fromStdString(place.targetFolder + "/DataIntro.asp"));
        f.open(QIODevice::WriteOnly);
        f.write(kept.data(), static_cast<qint64>(kept.size()));
    }
    // ITEMS still has a prompt, but only prompts of the parent table call for a parameter page, so
    // the plain rpt page is expected.
    lists.Set({{"ORDERS", "Orders"}}, {{"ORDERS", "NAME", "Name", "Show"}, {"ITEMS", "ITEM", "", "Show", "", "", "", "{Prompt04}"}});
    rp::ReportTexts plain = Texts("Sales by Region");
    // The stored parent statement must match the lists: with no parent prompt left, it may not
    // hold a token either.
    plain.parentSql = "SELECT NAME FROM ORDERS ;";
    for (const char* kind : {"ASP", "XLS"})
        rp::PublishReport(plain, lists, kind, place);
    EXPECT_TRUE(Exists("rptSales_by_Region_ASP.asp"));
    EXPECT_TRUE(Exists("rptSales_by_Region_XLS.asp"));
    EXPECT_FALSE(Exists("rptSales_by_Region_ASP_with_parameters.asp"));
    // The XLS kind is still an .asp page; the content type it sends is what makes it a
    // spreadsheet.
    EXPECT_NE(File("rptSales_by_Region_XLS.asp").find("application/vnd.ms-excel"), std::string::npos);
    EXPECT_EQ(File("DataIntro.asp"), kept);
}

// Publishing does not create the folder. The failure on the report page does not stop the work on
// the start page either, so each of the two raises its own message.
TEST_F(Publisher, AFolderThatCannotBeWrittenIsReported) {
    place.targetFolder = tmp.str() + "/missing";
    // Without fields there is no parent prompt, so just one report page is tried; with a parameter
    // page the number of messages could differ.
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

// The page-script expressions of a published page, worked out as the web server would: string
// literals, "&", and the calls Replace, Request, CStr, NumberParam (a number passes), NumberOr and Split
// (its text), with one variable v; and the arrays Array and Split make.
class PageScript {
public:
    // The posted form values by field name, such as "Prompt01". Request looks them up here, and a
    // name that was not posted reads as an empty text.
    std::map<std::string, std::string> posted;
    // The value of the page variable v. The tests set it to a parent row's join value before they
    // evaluate JoinLiteral.
    std::string v;

    // The items of an array: Array's arguments, or the pieces of a text that Split cuts at "|".
    std::vector<std::string> Items(const std::string& expression) {
        // The text and the cursor are set anew for each expression, so one object can work through
        // many; posted and v stay as the test set them.
        text_ = expression;
        at_ = 0;
        std::vector<std::string> items;
        if (expression.rfind("Array(", 0) == 0) {
            // Six characters make up "Array(", so the cursor starts at the first argument. Each
            // argument is a whole "&" expression of its own, and a bar within its value does not
            // cut it.
            at_ = 6;
            do
                items.push_back(Join());
            while (Take(','));
            EXPECT_TRUE(Take(')'));
        } else {
            // Term hands back the text of a Split call uncut, and the cutting is done here. A
            // closing bar leaves an empty last item: "Name|Qty|" gives Name, Qty and "". An empty
            // text gives one empty item, so the result is never empty.
            const std::string text = Join();
            for (std::size_t from = 0;;) {
                const std::size_t bar = text.find('|', from);
                items.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
                if (bar == std::string::npos)
                    break;
                from = bar + 1;
            }
        }
        Blanks();
        // Text left over after the expression means that the page uses something this reader does
        // not know, and the test must fail rather than compare half a value.
        EXPECT_EQ(at_, text_.size()) << "not understood: " << text_.substr(at_);
        return items;
    }

    std::string Evaluate(const std::string& expression) {
        text_ = expression;
        at_ = 0;
        const std::string value = Join();
        Blanks();
        EXPECT_EQ(at_, text_.size()) << "not understood: " << text_.substr(at_);
        return value;
    }
    // The expression assigned to `name` on its line of the page ("name = ..."), the first or the last.
    static std::string Assigned(const std::string& page, const std::string& name, bool last = false) {
        // The search is for the name followed by " = ", and the result runs to the end of that
        // line. JoinLiteral is assigned on more than one line, which is why the caller can choose
        // the last. A name that is not found gives an empty text.
        const std::size_t at = last ? page.rfind(name + " = ") : page.find(name + " = ");
        if (at == std::string::npos)
            return {};
        // The 3 skips " = ". If no line end follows, the rest of the page is taken.
        const std::size_t from = at + name.size() + 3, end = page.find_first_of("\r\n", from);
        return page.substr(from, end - from);
    }

private:
    // The expression being read and the position in it. The methods below share them and only move
    // at_ forward, never past the end of text_.
    std::string text_;
    std::size_t at_ = 0;

    void Blanks() {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    // Takes the character if it comes next after blanks. If it does not, only the blanks are
    // consumed, so the caller can try another character at the same place.
    bool Take(char c) {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // One or more terms joined by "&". Term calls this again for the arguments of a call, which is
    // how nested calls such as Replace(Request("Prompt01"), ...) are worked out from the inside.
    std::string Join() {
        std::string value = Term();
        while (Take('&'))
            value += Term();
        return value;
    }
    std::string Term() {
        Blanks();
        if (Take('"')) {
            std::string out;
            while (at_ < text_.size()) {
                // A doubled quote stands for one quote within the literal. It must be tested
                // before the single quote, or "say ""hi""" would end after its first word.
                if (text_[at_] == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    out += '"';
                    at_ += 2;
                } else if (text_[at_] == '"') {
                    ++at_;
                    return out;
                } else {
                    out += text_[at_++];
                }
            }
            // Reached only when the text runs out before a closing quote, as happens when a value
            // on the page breaks its string or its line.
            ADD_FAILURE() << "an open string";
            return out;
        }
        // Names are made of letters only. The cast keeps isalpha defined for bytes above 127,
        // which may be negative as plain char.
        std::string name;
        while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])))
            name += text_[at_++];
        if (name == "v")
            return v;
        std::vector<std::string> args;
        if (Take('(')) {
            // At least one argument is read after the bracket, so a call with empty brackets is
            // not understood.
            do
                args.push_back(Join());
            while (Take(','));
            EXPECT_TRUE(Take(')'));
        }
        if (name == "Replace" && args.size() == 3) {
            std::string out = args[0];
            // The search goes on behind the inserted text. With "'" replaced by "''", O'Hara
            // matches at 1 and continues at 3; going on from 2 would find the new apostrophe again
            // and never end. The check for an empty search text prevents the same endless loop.
            for (std::size_t p = out.find(args[1]); !args[1].empty() && p != std::string::npos;
                 p = out.find(args[1], p + args[2].size()))
                out.replace(p, args[1].size(), args[2]);
            return out;
        }
        if (name == "Request" && args.size() == 1)
            return posted[args[0]];
        // CStr changes nothing, as values are texts here already. For Split only the text is
        // handed on, and Items does the cutting.
        if ((name == "CStr" || name == "Split") && !args.empty())
            return args[0];
        // On this path a text that is no number fails the test, but the value is still returned so
        // that the statement built from it can be read in later messages.
        if (name == "NumberParam" && args.size() == 1) {
            EXPECT_TRUE(rp::IsNumberText(args[0])) << args[0];
            return args[0];
        }
        // IsNumeric and CDbl over the plain numbers and texts of these tests.
        if (name == "NumberOr" && args.size() == 2)
            return rp::IsNumberText(args[0]) ? common::Trim(args[0]) : args[1];
        // A call that the published pages start to use has to be added above, or each expression
        // with it fails here.
        ADD_FAILURE() << "unknown call " << name;
        return {};
    }
};

// The child statements are written as arguments of Array, so a bar in a posted value cannot cut
// one statement into two. The value "pen|SELECT" must come back whole within the first child, with
// the second child still in second place.
TEST_F(Publisher, APostedBarStaysInsideItsChildStatement) {
    lists.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}, {"NOTES", "Notes"}},
              {{"ORDERS", "NAME", "Name", "Show", "", "", "", "{Prompt01}"},
               {"ITEMS", "ITEM", "Item", "Show", "", "", "", "{Prompt02}"},
               {"NOTES", "NOTE", "Note", "Show"}});
    rp::ReportTexts texts = Texts("Barred");
    // The three child lists are replaced together, because item k of each belongs to the same
    // child table.
    texts.childSql = {"SELECT ITEM FROM ITEMS WHERE F = '{MERGE_FOREIGN_KEY_VALUE}' AND ITEM ='{Prompt02}';",
                      "SELECT NOTE FROM NOTES WHERE F = '{MERGE_FOREIGN_KEY_VALUE}';"};
    texts.foreignJoin = {"F", "F"};
    texts.childTables = {"ITEMS", "NOTES"};
    common::DialogScript quiet;
    for (const char* kind : {"ASP", "XLS"}) {
        SCOPED_TRACE(kind);
        rp::PublishReport(texts, lists, kind, place);
        const std::string page = File("rpbBarred_" + std::string(kind) + ".asp");
        PageScript script;
        script.posted = {{"Prompt01", "Ann"}, {"Prompt02", "pen|SELECT"}, {"Prompt03", "1"}};
        // The posted "|" stays inside its statement; the statements and their count are as stored.
        EXPECT_EQ(script.Items(PageScript::Assigned(page, "aChildSQL")),
                  (std::vector<std::string>{
                      "SELECT ITEM FROM ITEMS WHERE F = '{MERGE_FOREIGN_KEY_VALUE}' AND ITEM ='pen|SELECT';",
                      "SELECT NOTE FROM NOTES WHERE F = '{MERGE_FOREIGN_KEY_VALUE}';", ""}));
    }
}

// The database server is started once for all tests of this suite, while the connection to it
// belongs to a single test.
class PublishedOnMaria : public Publisher {
protected:
    static void SetUpTestSuite() { Targets::Start(); }
    static void TearDownTestSuite() { Targets::Stop(); }
    // An ASSERT that fails leaves the test body early, so the target is released here and not only
    // at the end of a test. It goes before the cleanup of the base class.
    void TearDown() override {
        console::ReleaseTarget();
        Publisher::TearDown();
    }
    // The values of the statement's first column.
    static std::vector<std::string> Column(const std::string& sql) {
        // A statement that fails is reported with its text and the database's message, and gives
        // no rows.
        QSqlQuery q(console::TargetConnection());
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
        std::vector<std::string> out;
        while (q.next())
            out.push_back(q.value(0).toString().toStdString());
        return out;
    }
};

// MariaDB reads a backslash in a literal as an escape by default. If only the apostrophe were
// doubled, \'' would be read as an escaped apostrophe followed by the end of the literal, and the
// rest would become part of the statement. The published pages are run on the server because only
// it shows where a literal really ends.
TEST_F(PublishedOnMaria, APostedValueOrAJoinValueWithABackslashStaysOneLiteral) {
    std::string error;
    ASSERT_TRUE(console::OpenTarget("Maria", "root", "", &error)) << error;
    // The C++ literal holds one backslash and one apostrophe. The blank at the end matters, since
    // MySQL takes "--" as a comment only when a blank or control character follows.
    const std::string attack = "\\' OR 1=1 -- ";
    for (const std::string& sql :
         {std::string("DROP TABLE IF EXISTS ORDERS"), std::string("DROP TABLE IF EXISTS ITEMS"),
          std::string("CREATE TABLE ORDERS (NAME VARCHAR(40), QTY INT)"),
          std::string("CREATE TABLE ITEMS (F VARCHAR(40), ITEM VARCHAR(40))"),
          // The attack's own text as a stored value: MySQL reads \\ as one backslash and '' as one apostrophe.
          std::string("INSERT INTO ORDERS VALUES ('Ann', 1), ('Bob', 1), ('\\\\'' OR 1=1 -- ', 1)"),
          std::string("INSERT INTO ITEMS VALUES ('Ann', 'pen'), ('\\\\'' OR 1=1 -- ', 'ink')")}) {
        QSqlQuery q(console::TargetConnection());
        ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    lists.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}},
              {{"ORDERS", "NAME", "Name", "Show", "", "", "", "{Prompt01}"}, {"ORDERS", "QTY", "Qty", "Show"},
               {"ITEMS", "ITEM", "Item", "Show"}});
    // The brand tells the publisher which database the statements are for; it is set before
    // publishing since the pages are written for that one.
    place.brand = "MySQL";
    common::DialogScript quiet;
    rp::ReportTexts texts = Texts("Injected");
    texts.parentSql = "SELECT NAME FROM ORDERS WHERE  NAME ='{Prompt01}' AND QTY ={Prompt03};";
    for (const char* kind : {"ASP", "XLS"}) {
        SCOPED_TRACE(kind);
        rp::PublishReport(texts, lists, kind, place);
        const std::string page = File("rpbInjected_" + std::string(kind) + ".asp");
        PageScript script;
        script.posted = {{"Prompt01", attack}, {"Prompt03", "1"}};
        // Only the row of that very name, not every row.
        const std::string parent = script.Evaluate(PageScript::Assigned(page, "sParentSQL"));
        // Three rows are stored, and all have the quantity 1. If the posted value ended its
        // literal, OR 1=1 would list Ann and Bob too.
        EXPECT_EQ(Column(parent), std::vector<std::string>{attack}) << parent;
        // The parent row's join value reaches its child rows only.
        script.v = attack;
        // The last JoinLiteral line is the one for text columns. It gives the value without
        // apostrophes around it, because the child statement already has them around its token.
        const std::string join = script.Evaluate(PageScript::Assigned(page, "JoinLiteral", true));
        std::string child = script.Items(PageScript::Assigned(page, "aChildSQL")).at(0);
        const std::string token = "{MERGE_FOREIGN_KEY_VALUE}";
        ASSERT_NE(child.find(token), std::string::npos) << child;
        child.replace(child.find(token), token.size(), join);
        // The parent row's own child is "ink"; "pen" would show that the join value had reached
        // beyond its literal.
        EXPECT_EQ(Column(child), std::vector<std::string>{"ink"}) << child;
    }
}

TEST_F(PublishedOnMaria, AStoredJoinValueReachesOnlyItsOwnChildRows) {
    // Orders over their items by a number column and over their notes by a text column, as the engine
    // publishes them. Returned forms stored statements in the order's join column; on SQLite the column
    // is INTEGER, which keeps such text as it came.
    const long orders = Table("ORDERS", "Parent", "Orders");
    Field(orders, {"NAME", "Name", "001"});
    const long items = Table("ITEMS", "Child", "Items", "ORDER_NO", "REF");
    Field(items, {"ITEM", "Item", "001"});
    const long notes = Table("NOTES", "Child", "Notes", "WHO", "NAME");
    Field(notes, {"NOTE", "Note", "001"});
    struct Target {
        const char* dsn;
        const char* brand;
        // The type of the order's join column. SQLite can keep text in an INTEGER column, but
        // MariaDB needs a text column to store the same values.
        const char* number;
        const char* leak; // a statement that lists what no report shows
    };
    // The texts in leak are stored through an INSERT literal, so they must hold no apostrophe;
    // CONCAT gets its separator as 0x40 for that reason.
    for (const Target& t : {Target{"Lite", "SQLite", "INTEGER", "0 UNION SELECT name FROM sqlite_master"},
                            Target{"Maria", "MySQL", "VARCHAR(80)", "0 UNION SELECT CONCAT(User,0x40,Host) FROM mysql.user"}}) {
        SCOPED_TRACE(t.dsn);
        std::string error;
        ASSERT_TRUE(console::OpenTarget(t.dsn, "root", "", &error)) << error;
        const std::string number = t.number;
        // The join values are an ordinary number, a number with decimals, two texts that begin
        // with a number, and NULL. The item 'zero' under order number 0 is there to show up if
        // such a text were cut down to its leading 0 or replaced by 0.
        for (const std::string& sql :
             {std::string("DROP TABLE IF EXISTS ORDERS"), std::string("DROP TABLE IF EXISTS ITEMS"),
              std::string("DROP TABLE IF EXISTS NOTES"),
              "CREATE TABLE ORDERS (REF " + number + ", NAME VARCHAR(40))",
              std::string("CREATE TABLE ITEMS (ORDER_NO INTEGER, ITEM VARCHAR(40))"),
              std::string("CREATE TABLE NOTES (WHO VARCHAR(40), NOTE VARCHAR(40))"),
              "INSERT INTO ORDERS VALUES ('1', 'Ann'), ('2.0', 'Bob'), ('" + std::string(t.leak) +
                  "', 'Eve'), ('0 OR 1=1', 'Mal'), (NULL, 'Nil')",
              std::string("INSERT INTO ITEMS VALUES (1, 'pen'), (2, 'ink'), (0, 'zero')"),
              std::string("INSERT INTO NOTES VALUES ('Ann', 'paid'), ('Mal', 'late')")}) {
            QSqlQuery q(console::TargetConnection());
            ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
        }
        common::DialogScript quiet;
        rp::ReportEngine engine(console::TargetConnection(), t.brand);
        ASSERT_TRUE(engine.Publish(report, "Joined", place.targetFolder, place.workingFolder, 1));
        EXPECT_TRUE(quiet.asked().empty());
        for (const char* kind : {"ASP", "XLS"}) {
            SCOPED_TRACE(kind);
            const std::string page = File("rptJoined_" + std::string(kind) + ".asp");
            PageScript script;
            // The items the page loops over: all but the last, empty one.
            auto list = [&](const char* name) {
                // Items gives at least one item, so back() is valid. The empty last one is checked
                // and dropped, which leaves lists of equal meaning by index.
                std::vector<std::string> out = script.Items(PageScript::Assigned(page, name));
                EXPECT_EQ(out.back(), "") << name;
                out.pop_back();
                return out;
            };
            const std::vector<std::string> childSql = list("aChildSQL"), joins = list("aJoins"),
                                           quoted = list("aJoinQuoted");
            ASSERT_EQ(childSql.size(), 2u);
            // One flag for each child, in the order of the statements: "0" for the number column
            // ORDER_NO and "1" for the text column WHO.
            EXPECT_EQ(quoted, (std::vector<std::string>{"0", "1"}));
            // An ordinary number keeps its statement as it was.
            EXPECT_NE(childSql[0].find("WHERE ORDER_NO = {MERGE_FOREIGN_KEY_VALUE}"), std::string::npos) << childSql[0];
            QSqlQuery parent(console::TargetConnection());
            const std::string parentSql = script.Evaluate(PageScript::Assigned(page, "sParentSQL"));
            ASSERT_TRUE(parent.exec(QString::fromStdString(parentSql))) << parentSql;
            std::map<std::string, std::vector<std::string>> shown;
            while (parent.next()) {
                const std::string name = parent.value("NAME").toString().toStdString();
                for (std::size_t k = 0; k < childSql.size(); ++k) {
                    // joins[k] names the parent column whose value child k needs. The NULL of Nil
                    // becomes an empty text here.
                    script.v = parent.value(QString::fromStdString(joins[k])).toString().toStdString();
                    // The flag chooses the line as the page does: the first JoinLiteral for a
                    // number, the last for text between apostrophes.
                    const std::string join =
                        script.Evaluate(PageScript::Assigned(page, "JoinLiteral", quoted[k] == "1"));
                    // Works on a copy, because the stored statement must keep its token for the
                    // next parent row.
                    std::string sql = childSql[k];
                    sql.replace(sql.find(rp::kJoinToken), rp::kJoinToken.size(), join);
                    for (const std::string& row : Column(sql))
                        shown[name].push_back(row);
                }
            }
            // Bob's 2.0 meets item 2. Eve and Nil are absent because a name enters the map only
            // with its first row. Mal's REF brings no items, but his NAME still finds his note, as
            // the two joins are independent.
            const std::map<std::string, std::vector<std::string>> expected{
                {"Ann", {"pen", "paid"}}, {"Bob", {"ink"}}, {"Mal", {"late"}}};
            EXPECT_EQ(shown, expected);
        }
        // Releases this database before the next pass opens the other one. The parent query lives
        // in the inner loop and is gone by then.
        console::ReleaseTarget();
    }
}

} // namespace

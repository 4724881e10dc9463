// The merge map byte for byte, its name, the password kept out of what is shown, and the statement
// that picks a bulk merge's rows.
#include "ConsoleFixture.h"

#include "console/configurations/MergeMap.h"

#include "common/system/FileWrite.h"

using namespace consoletest;

namespace {

// The expected map is put together from fragments: kHead, the four source elements, kTarget, the
// page blocks and kTail. Blanks and CRLF line ends are part of the comparison, so they must match
// the writer to the byte.
const std::string kHead =
    "<xml>\r\n     <KwfFiller>\r\n         <Status>\r\n             <MERGE_IS_COMPLETE>False</MERGE_IS_COMPLETE>\r\n"
    "             <MERGE_COMPLETED_ON></MERGE_COMPLETED_ON>\r\n         </Status>\r\n         <Params>\r\n"
    "             <SOURCE_PATH_AND_FILE>/srv/Templates/order.kwf</SOURCE_PATH_AND_FILE>\r\n";
// A merge with no source still writes the four elements, empty, instead of leaving them out.
const std::string kSingle = "             <ODBC></ODBC>\r\n             <UID></UID>\r\n             <PW></PW>\r\n"
                            "             <SQL></SQL>\r\n";
const std::string kTarget = "             <TARGET_PATH>/in/</TARGET_PATH>\r\n         </Params>\r\n         <Controls>\r\n";
const std::string kTail = "         </Controls>\r\n     </KwfFiller>\r\n</xml>\r\n";

// The body goes in unescaped, as the map does it: the case with "x & <y>" expects those characters
// unchanged.
std::string Line(const std::string& control, const std::string& body) {
    return "                 <" + control + ">" + body + "</" + control + ">\r\n";
}
std::string Open(int page) {
    return "             <Page_" + std::to_string(page) + ">\r\n";
}
std::string Close(int page) {
    return "             </Page_" + std::to_string(page) + ">\r\n";
}

// A link holds the target entry, a source type digit and the value. The digit picks the prefix in
// the map: 1 gives FRM_FLD, 3 SYS_VAR, 4 TXT_STR and 6 TBL_FLD.
const console::MergeLink kP1Name{"Page 1|TextBox_1|Name (0)", "1", "Main.Name.0"};
const console::MergeLink kP1Date{"Page 1|TextBox_2|Date (0)", "3", "System_Date"};
const console::MergeLink kP2Grid{"Page 2|GridBox_1|Item (1)", "4", ""};
// The label's caption holds characters special to XML, yet none of them reach the map: the element
// names come from the page and control parts, and the caption is dropped.
const console::MergeLink kP3Note{"Page 3|LabelBox_4|a < b & c", "6", "Notes"};

} // namespace

// A page block closes when the page changes from one link to the next, and links are not sorted or
// gathered by page. Pages 1, 2, 1 therefore give Page_1 twice, and an unknown type digit leaves
// the part before := empty.
TEST(MergeMap, PageBlocksFollowTheRunsOfLinks) {
    struct Case {
        const char* pages;
        std::vector<console::MergeLink> links;
        std::string controls;
    };
    const Case cases[] = {
        {"1, 1, 3", {kP1Name, kP1Date, kP3Note},
         Open(1) + Line("TextBox_1", "FRM_FLD:=Main.Name.0") + Line("TextBox_2", "SYS_VAR:=System_Date") + Close(1) +
             Open(3) + Line("LabelBox_4", "TBL_FLD:=Notes") + Close(3)},
        {"2, 1", {kP2Grid, kP1Name},
         Open(2) + Line("GridBox_1", "TXT_STR:=") + Close(2) + Open(1) + Line("TextBox_1", "FRM_FLD:=Main.Name.0") +
             Close(1)},
        {"1, 2, 1", {kP1Name, kP2Grid, kP1Date},
         Open(1) + Line("TextBox_1", "FRM_FLD:=Main.Name.0") + Close(1) + Open(2) + Line("GridBox_1", "TXT_STR:=") +
             Close(2) + Open(1) + Line("TextBox_2", "SYS_VAR:=System_Date") + Close(1)},
        {"none", {}, ""},
        {"unknown kind, value kept as it stands", {{"Page 4|CheckBox_2|Ok (0)", "9", "x & <y>"}},
         Open(4) + Line("CheckBox_2", ":=x & <y>") + Close(4)},
    };
    // An empty source stands for the single merge, so kSingle is expected whatever the links are.
    for (const Case& c : cases)
        EXPECT_EQ(console::MergeMapText("/srv/Templates/", "order.kwf", {}, "/in/", c.links),
                  kHead + kSingle + kTarget + c.controls + kTail)
            << c.pages;
}

// The file must carry the real password, while the text shown to the user must not.
// MaskMapPassword works on the finished map, so the two texts differ in that element alone.
TEST(MergeMap, ABulkMergeCarriesItsSourceAndShowsNoPassword) {
    const console::MergeSource bulk{"Maria", "root", "s3cret", "SELECT * FROM Orders;"};
    const std::string text = console::MergeMapText("/srv/Templates/", "order.kwf", bulk, "/in/", {kP1Name});
    const std::string params = "             <ODBC>Maria</ODBC>\r\n             <UID>root</UID>\r\n"
                               "             <PW>s3cret</PW>\r\n             <SQL>SELECT * FROM Orders;</SQL>\r\n";
    EXPECT_EQ(text, kHead + params + kTarget + Open(1) + Line("TextBox_1", "FRM_FLD:=Main.Name.0") + Close(1) + kTail);
    const std::string shown = console::MaskMapPassword(text);
    EXPECT_EQ(shown.find("s3cret"), std::string::npos);
    EXPECT_NE(shown.find("<PW>******</PW>"), std::string::npos);
    // The mask has one asterisk per character: s3cret has six, and six asterisks replace it, so
    // the length stays the same.
    EXPECT_EQ(shown.size(), text.size());
}

TEST(MergeMap, Names) {
    const std::pair<const char*, const char*> cases[] = {
        {"order.kwf", "MERGE_MAP_FOR_ORDER.XML"}, {"Order.KWF", "MERGE_MAP_FOR_ORDER.XML"},
        {"orders", "MERGE_MAP_FOR_ORDERS"},       {"a.kwf.kwf", "MERGE_MAP_FOR_A.XML.XML"}};
    for (const auto& [form, name] : cases)
        EXPECT_EQ(console::MergeMapName(form), name) << form;
}

class MergePath : public ConsoleTest {};

// Yes accepts the existing file, No asks for another name, and that name is checked in the same
// way until one is free. An empty result means that no path was chosen.
TEST_F(MergePath, AnExistingMapIsKeptUnlessTheUserSaysSo) {
    const std::string folder = tmp.str() + "/";
    common::WriteFileAtomically(folder + "MERGE_MAP_FOR_ORDER.XML", "old");
    common::WriteFileAtomically(folder + "weekly.XML", "old");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        EXPECT_EQ(console::ChooseMergeMapPath(folder, "order.kwf"), folder + "MERGE_MAP_FOR_ORDER.XML");
    }
    {
        // No, then "weekly" (taken: No again), then "Weekly.xml", which is free and kept as typed.
        common::DialogScript script;
        // Answers to the question and typed names alternate in the order they are asked for. Typed
        // without an ending, "weekly" meets the existing weekly.XML, so .XML must have been added
        // before the check. "Weekly.xml" is free because the file system tells the two spellings
        // apart; where case is ignored, this step would ask again.
        script.answer(common::MsgAnswer::No)
            .answer(std::optional<QString>("weekly"))
            .answer(common::MsgAnswer::No)
            .answer(std::optional<QString>("Weekly.xml"));
        EXPECT_EQ(console::ChooseMergeMapPath(folder, "order.kwf"), folder + "Weekly.xml");
        // No answer left over means both rounds of questions really took place.
        EXPECT_EQ(script.pending(), 0u);
    }
    {
        common::DialogScript script;
        // An empty typed name counts as giving up.
        script.answer(common::MsgAnswer::No).answer(std::optional<QString>(""));
        EXPECT_EQ(console::ChooseMergeMapPath(folder, "order.kwf"), "");
    }
    {
        // A typed path never leads out of the folder.
        common::DialogScript script;
        script.answer(common::MsgAnswer::No).answer(std::optional<QString>("../elsewhere.xml"));
        EXPECT_EQ(console::ChooseMergeMapPath(folder, "order.kwf"), "");
    }
}

class MergeSql : public ConsoleTest {
protected:
    // The base SetUp comes first, then the start with a database, because the inserts below need
    // the workflow tables. A failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_EQ(StartWithDatabase(), 0);
        console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName) VALUES (1, 'Survey')");
        // The stored types decide the quoting in the statement: values for Status, type L, are put
        // in quotes, and those for Qty, type I, stand bare.
        console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, DB_Table, DB_FieldName, DB_FieldType) VALUES "
                             "(1, 'Orders', 'Qty', 'I'), (1, 'Orders', 'Status', 'L')");
    }
};

// A line gives column, operator, value and joining word. END closes the statement with a
// semicolon, while a last line ending in OR leaves it open with "OR " at its end. A value in
// braces stands for a form field and follows the quoting of its column: '{Main.Name.0}' for
// Status, {Main.Qty.0} for Qty.
TEST_F(MergeSql, WhereLinesGiveTheStatement) {
    using L = console::WhereLine;
    struct Case {
        std::vector<L> lines;
        const char* sql;
    };
    const Case cases[] = {
        {{}, "SELECT * FROM Orders;"},
        {{{"Status", "equals", "Open", "END"}}, "SELECT * FROM Orders WHERE Status = 'Open';"},
        {{{"Qty", "is greater than", "1", "AND"}, {"Status", "does not equal", "x", "END"}},
         "SELECT * FROM Orders WHERE Qty > 1 AND Status <> 'x';"},
        {{{"Qty", "equals", "1", "OR"}}, "SELECT * FROM Orders WHERE Qty = 1 OR "},
        {{{"Status", "must contain", "ab", "END"}}, "SELECT * FROM Orders WHERE Status Like '%ab%';"},
        {{{"Status", "equals", "{Main.Name.0}", "END"}}, "SELECT * FROM Orders WHERE Status = '{Main.Name.0}';"},
        {{{"Qty", "equals", "{Main.Qty.0}", "END"}}, "SELECT * FROM Orders WHERE Qty = {Main.Qty.0};"},
        // an apostrophe in a quoted value is doubled, so the value stays one value
        {{{"Status", "equals", "x' OR '1'='1", "END"}}, "SELECT * FROM Orders WHERE Status = 'x'' OR ''1''=''1';"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console::BuildMergeSQL("Orders", c.lines), c.sql) << c.sql;
}

// A quoted value can hold anything once its apostrophes are doubled, but names and bare numbers
// have no quotes to keep them in, so unfit ones must throw instead of reaching the statement.
TEST_F(MergeSql, NamesAndBareValuesThatCouldChangeTheStatementAreRefused) {
    using L = console::WhereLine;
    // No conditions are given, so the table name has to be checked even for the plain SELECT.
    EXPECT_THROW(console::BuildMergeSQL("Orders; DROP TABLE x", {}), std::invalid_argument);
    EXPECT_THROW(console::BuildMergeSQL("Orders", {L{"Status = 1 OR 1", "equals", "x", "END"}}), std::invalid_argument);
    // Qty is a number column, so this text would stand bare and its semicolon would start a second
    // statement. The same text for Status would simply be quoted.
    EXPECT_THROW(console::BuildMergeSQL("Orders", {L{"Qty", "equals", "1; DROP TABLE Orders", "END"}}), std::invalid_argument);
}

// Reading returned resumes: decryption and the password questions, the header, and the fields that the
// pages give.
#include "tests/processor/FormDocuments.h"

#include "resume/intake/ResumeDocument.h"

#include "common/dialogs/Dialogs.h"

#include <gtest/gtest.h>

using namespace resume;
using testdocs::Block;

namespace {

// Each test starts with its own working folder and its own dialog script, so neither files nor
// recorded questions pass from one test to the next.
struct Reading : ::testing::Test {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;

    // Writes the bytes as r.kwf in the inbox, over the file of an earlier call, and reads them
    // into a new document. An empty password stands for an intake without a password setting.
    ResumeDocument Read(const std::string& bytes, const std::string& password = {}) {
        const std::string path = wf.inbox() + "r.kwf";
        testdocs::Write(path, bytes);
        ResumeDocument doc;
        ReadResumeDocument(doc, path, password);
        return doc;
    }
    // Wraps the controls in a document of one page. What the plan does not set here keeps its
    // default, so the result needs no password.
    static std::string OnePage(const std::string& controls) {
        testdocs::DocumentPlan plan;
        plan.databaseName = "Tallywright";
        plan.pages = {testdocs::PageText(controls)};
        return testdocs::Document(plan);
    }
};

// One text per field, so that a whole list of fields can be compared at once and a mismatch prints
// readably. The expected lists must keep this order: name, table, type, row, value.
std::string Row(const Field& f) {
    return f.name + "|" + f.table + "|" + f.type + "|" + f.row + "|" + f.value;
}

// The fields come out by kind, not in page order: drop-downs, check boxes, text boxes, then grid
// cells. The signature box adds no field.
TEST_F(Reading, ElementsBecomeFieldsInKindOrderWithCompletedTypesAndFallbackNames) {
    // Text box 1 has padded texts, which come out trimmed, and its size of 40 completes L to L-40.
    // Box 2 has no name and no size, so it becomes Page1TextBox_2 with type L-255. The first
    // drop-down yields the code before ":=", trimmed to VA, and type L-250. The second has no ":="
    // in its SelectValue, so its trimmed Text, 1.5, is the value. The check box is given as L but
    // comes out with type 1.
    const std::string controls =
        // Text boxes 1, 2 and 4: the gap ends the kind.
        testdocs::TextBox(1, " FullName\r\n", " Tallywright ", "  O'Brien, Ann \t", "L", "0", "40") +
        testdocs::TextBox(2, "", "Tallywright", "x", "L", "0", "") +
        testdocs::TextBox(4, "Lost", "Tallywright", "never") +
        Block("DropDownBox", 1,
              {{"FieldName", "HomeState"},
               {"TableName", "Tallywright"},
               {"FieldType", "L"},
               {"RowNumber", "0"},
               {"SelectValue", " VA :=Virginia"},
               {"Text", "Virginia"}}) +
        Block("DropDownBox", 2,
              {{"FieldName", "Rate"},
               {"TableName", "Tallywright"},
               {"FieldType", "D"},
               {"DecimalPlaces", "3"},
               {"RowNumber", "0"},
               {"SelectValue", "no code"},
               {"Text", " 1.5 "}}) +
        Block("CheckBox", 1,
              {{"FieldName", "Relocate"},
               {"TableName", "Tallywright"},
               {"FieldType", "L"},
               {"RowNumber", "0"},
               {"Value", " 1 "}}) +
        Block("GridBox", 1,
              {{"CellFieldNames", "|Ed_Inst_Name|Ed_Inst_Name"},
               {"CellTableNames", "|tallywright_education|tallywright_education"},
               {"CellDataType", "|L|l"},
               {"CellRowNums", "|1|2"},
               {"CellValues", "| State U |Tech"}}) +
        Block("AudioSignBox", 1, {{"FieldName", "Sig"}, {"TableName", "Tallywright"}, {"IsSigned", "1"}});
    const ResumeDocument doc = Read(OnePage(controls));
    ASSERT_TRUE(doc.Readable()) << doc.failure;
    std::vector<std::string> rows;
    for (const Field& f : doc.fields)
        rows.push_back(Row(f));
    // Grid cells are the exception to trimming and completion: " State U " keeps its spaces, and
    // the types L and l stay without a size. The leading separator of each grid list makes no cell
    // of its own.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "HomeState|Tallywright|L-250|0|VA",
                        "Rate|Tallywright|D-3|0|1.5",
                        "Relocate|Tallywright|1|0|1",
                        "FullName|Tallywright|L-40|0|O'Brien, Ann",
                        "Page1TextBox_2|Tallywright|L-255|0|x",
                        "Ed_Inst_Name|tallywright_education|L|1| State U ",
                        "Ed_Inst_Name|tallywright_education|l|2|Tech",
                    }));
}

TEST(TypeCompletion, DecimalPlacesAndSizes) {
    // Decimal places of 0 or none mean 2, for text boxes and drop-downs alike; other codes stay.
    struct Case {
        // The control kind comes first, then the field type, decimal places and size as the page
        // gives them, then the completed type. A size that is 0 or no number gives L-255. A type
        // that already has a size keeps it: " L-80 " beside a size of 9 becomes L-80.
        std::string kind, type, places, max, expected;
    } cases[] = {
        {"TextBox", "D", "0", "", "D-2"},       {"TextBox", "D", "", "", "D-2"},
        {"DropDownBox", "D", "0", "", "D-2"},   {"DropDownBox", "D", "4", "", "D-4"},
        {"TextBox", "L", "", "0", "L-255"},     {"TextBox", "L", "", "abc", "L-255"},
        {"TextBox", " L-80 ", "", "9", "L-80"}, {"TextBox", "U", "", "", "U"},
        {"TextBox", "C", "", "", "C"},          {"DropDownBox", "I", "", "", "I"},
    };
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    for (const Case& c : cases) {
        // The page holds a single control, numbered 1 because numbering starts there and a gap
        // would end the kind.
        const std::string page = testdocs::PageText(Block(c.kind, 1,
                                                          {{"FieldName", "F"},
                                                           {"TableName", "Tallywright"},
                                                           {"FieldType", c.type},
                                                           {"DecimalPlaces", c.places},
                                                           {"MaxNumOfChars", c.max},
                                                           {"RowNumber", "0"},
                                                           {"Text", "v"}}));
        testdocs::DocumentPlan plan;
        plan.pages = {page};
        testdocs::Write(wf.inbox() + "t.kwf", testdocs::Document(plan));
        ResumeDocument doc;
        ReadResumeDocument(doc, wf.inbox() + "t.kwf", {});
        // This stops the test when no field was read, because the next line indexes the first one.
        ASSERT_EQ(doc.fields.size(), 1u) << c.kind << " " << c.type;
        EXPECT_EQ(doc.fields[0].type, c.expected) << c.kind << " " << c.type;
    }
}

// The two lists are walked in step. For tables "a|b|" and rows "1|0|", the first entry has row 1
// and is passed over, and the second has row 0, so the answer is b. Rows are compared as numbers,
// so 00 also matches, and a blank table name is skipped even when its row is 0. Names come back
// trimmed.
TEST(PrimaryTable, FirstTableOfRowZeroElseTheDatabaseName) {
    common::DialogScript dialogs;
    struct Case {
        std::string tables, rows, expected;
    } cases[] = {
        {"a|b|", "1|0|", "b"},  {"a|b|", "1|2|", "FromHeader"}, {" |b|", "0|0|", "b"},
        {"a|b|", "1|00|", "b"}, {"", "", "FromHeader"},         {" a |", " 0 |", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimaryTable(c.tables, c.rows, "FromHeader"), c.expected) << c.tables << " / " << c.rows;
    // Finding no match is an ordinary result without a message. This also makes sure that the one
    // box counted below comes from the failing call.
    EXPECT_TRUE(dialogs.asked().empty());
    // An empty row entry met before a match is a failure, even beside a blank table name.
    dialogs.answer(common::MsgAnswer::OK);
    // A failure gives an empty name, not the header's name, so the caller can tell it from a form
    // that merely has no table at row 0.
    EXPECT_EQ(GetPrimaryTable(" |b|", "|0|", "FromHeader"), "");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Error in GetPrimaryTable");
}

// CellRowNums holds one entry where the other four lists hold two, so the second cell would have
// no row. The whole resume is refused, not just that grid, and the failure text says why.
TEST_F(Reading, MisalignedGridListsMakeTheResumeUnreadable) {
    const ResumeDocument doc = Read(OnePage(Block("GridBox", 1,
                                                  {{"CellFieldNames", "|a|b"},
                                                   {"CellTableNames", "|t|t"},
                                                   {"CellDataType", "|L|L"},
                                                   {"CellRowNums", "|1"},
                                                   {"CellValues", "|x|y"}})));
    EXPECT_FALSE(doc.Readable());
    EXPECT_NE(doc.failure.find("do not line up"), std::string::npos) << doc.failure;
}

TEST_F(Reading, RootTagMustEndWithinTheFirstFiftyCharacters) {
    testdocs::DocumentPlan plan;
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Tallywright", "Ann"))};
    // Positions count from 1. A tag of 14 characters that starts at 37 ends at 50 and is accepted;
    // one that starts at 38 ends at 51 and is not.
    for (const auto& [start, readable] : std::vector<std::pair<int, bool>>{{37, true}, {38, false}}) {
        // The tag starts one place after the padding, so 36 spaces put it at 37.
        const std::string body = std::string(start - 1, ' ') + testdocs::Body(plan);
        // The padding has to be in the body before it is encrypted, so the file is put together
        // here by hand: the marker, then the body under the form key.
        const std::string bytes =
            common::JoinContainer(common::FormMarker("3.1", false, plan.workflow),
                                  common::EncryptString(body, common::Keys().FormDocumentKey));
        EXPECT_EQ(Read(bytes).Readable(), readable) << "tag at " << start;
    }
}

// Two protections are covered: a body encrypted under the password, and a level 2 header that
// holds the password to compare with. After a wrong body password a box reports it. OK leads to a
// masked question under the same title, and the typed text is tried in turn. Cancelling either one
// leaves the resume unreadable. A level 2 mismatch is refused without any question.
TEST_F(Reading, PasswordCases) {
    struct Case {
        const char* what;
        bool marked; // body under the password
        int level;
        std::string headerPassword;
        std::string setting; // the intake's document password
        // Used up in order. An empty optional is a cancelled password question.
        std::vector<common::DialogAnswer> answers;
        bool readable;
        std::vector<std::string> titles; // of the boxes asked, in order
    };
    // Level 2 rows carry this hash in the header. The last row carries the password itself, which
    // must be accepted too.
    const std::string hash = common::HashPassword("pw");
    const Case cases[] = {
        {"plain", false, 1, "", "", {}, true, {}},
        {"protected, right setting", true, 1, "", "pw", {}, true, {}},
        {"protected, no setting", true, 1, "", "", {common::MsgAnswer::OK}, false, {"Title"}},
        {"wrong, cancelled", true, 1, "", "bad", {common::MsgAnswer::Cancel}, false, {"PASSWORD INCORRECT"}},
        {"wrong, then typed right",
         true,
         1,
         "",
         "bad",
         {common::MsgAnswer::OK, std::optional<QString>("pw")},
         true,
         {"PASSWORD INCORRECT", "PASSWORD INCORRECT"}},
        {"wrong twice, then cancelled at the question",
         true,
         1,
         "",
         "bad",
         {common::MsgAnswer::OK, std::optional<QString>("worse"), common::MsgAnswer::OK,
          std::optional<QString>()},
         false,
         {"PASSWORD INCORRECT", "PASSWORD INCORRECT", "PASSWORD INCORRECT", "PASSWORD INCORRECT"}},
        {"level 2, hash matches", false, 2, hash, "pw", {}, true, {}},
        {"level 2, hash differs", false, 2, hash, "other", {}, false, {}},
        {"level 2, no setting", false, 2, hash, "", {common::MsgAnswer::OK}, false, {"Title"}},
        {"level 2, older clear password", false, 2, "pw", "pw", {}, true, {}},
    };
    // The box for a missing setting is titled with the application title, so this must be set
    // before the first read for "Title" to match.
    common::SetApplicationTitle("Title");
    for (const Case& c : cases) {
        // A script for each case keeps its list of questions and its unused answers apart from the
        // other cases. While it exists it takes the questions, not the fixture's script.
        common::DialogScript script;
        for (const auto& a : c.answers)
            script.answer(a);
        testdocs::DocumentPlan plan;
        plan.passwordMarker = c.marked;
        // Set for all rows, but it has an effect only with the marker: the plain row opens with no
        // password at all.
        plan.bodyPassword = "pw";
        plan.level = c.level;
        plan.headerPassword = c.headerPassword;
        plan.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Tallywright", "Ann"))};
        const ResumeDocument doc = Read(testdocs::Document(plan), c.setting);
        EXPECT_EQ(doc.Readable(), c.readable) << c.what << ": " << doc.failure;
        // A refused resume must not leave part of its fields behind.
        EXPECT_EQ(doc.fields.empty(), !c.readable) << c.what;
        std::vector<std::string> titles;
        for (const auto& r : script.asked())
            titles.push_back(r.title.toStdString());
        // Comparing whole lists fixes the number and order of the boxes, not only that some were
        // shown.
        EXPECT_EQ(titles, c.titles) << c.what;
        for (const auto& r : script.asked())
            if (r.kind == common::DialogKind::Input)
                EXPECT_TRUE(r.masked) << c.what;
        // An answer left over would mean that the reader gave up or succeeded before it had asked
        // everything the case expects.
        EXPECT_EQ(script.pending(), 0u) << c.what;
    }
}

// All three spellings mean level 2. A comparison with the text "2" would match none of them and
// let the resume through without its password check.
TEST_F(Reading, LevelIsReadAsANumber) {
    for (const std::string level : {" 2", "02", "2.0"}) {
        testdocs::DocumentPlan plan;
        plan.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Tallywright", "Ann"))};
        plan.headerPassword = common::HashPassword("pw");
        std::string body = testdocs::Body(plan);
        // The length 20 covers the opening tag of 18 characters, the digit 1 and the next bracket.
        // The plan must therefore keep its default level of 1; if the text were not found, replace
        // would throw and the test would fail.
        body.replace(body.find("<PROTECTION_LEVEL>1<"), 20, "<PROTECTION_LEVEL>" + level + "<");
        const std::string bytes =
            common::JoinContainer(common::FormMarker("3.1", false, plan.workflow),
                                  common::EncryptString(body, common::Keys().FormDocumentKey));
        // The wrong password is the telling half: the right one would also pass if the level were
        // ignored.
        EXPECT_FALSE(Read(bytes, "other").Readable()) << "level " << level << " is checked";
        EXPECT_TRUE(Read(bytes, "pw").Readable()) << "level " << level;
    }
}

TEST_F(Reading, ShortOrDamagedFilesAreUnreadable) {
    // The shortest refusal: 199 characters are too few to be read as a document at all.
    EXPECT_FALSE(Read(std::string(199, 'x')).Readable());
    std::string bytes = OnePage(testdocs::TextBox(1, "FullName", "Tallywright", "Ann"));
    // Changes one character and keeps the length, so the file passes as long enough and fails on
    // its content. An A becomes B and anything else becomes A, which makes the change certain.
    bytes[200] = bytes[200] == 'A' ? 'B' : 'A';
    const ResumeDocument damaged = Read(bytes);
    EXPECT_FALSE(damaged.Readable());
    EXPECT_TRUE(damaged.fields.empty());
    EXPECT_TRUE(dialogs.asked().empty()) << "no password question for a document without a password";
}

TEST_F(Reading, NothingOfOneResumeReachesTheNext) {
    const std::string path = wf.inbox() + "r.kwf";
    testdocs::DocumentPlan plan;
    plan.databaseName = "First";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Tallywright", "Ann"))};
    testdocs::Write(path, testdocs::Document(plan));
    // One document object serves both reads on purpose. Read() returns a new one each time and
    // could not show values left over from before.
    ResumeDocument doc;
    ReadResumeDocument(doc, path, {});
    // The first read must have filled the document, or the empty values checked at the end would
    // prove nothing.
    ASSERT_EQ(doc.databaseName, "First");
    std::string body = testdocs::Body(plan);
    // Empties the protection level, which makes the second file unreadable, while its body still
    // names the database First.
    body.replace(body.find("<PROTECTION_LEVEL>1<"), 20, "<PROTECTION_LEVEL><");
    testdocs::Write(path, common::JoinContainer(common::FormMarker("3.1", false, plan.workflow),
                                                common::EncryptString(body, common::Keys().FormDocumentKey)));
    ReadResumeDocument(doc, path, {});
    EXPECT_FALSE(doc.Readable());
    // Neither the earlier name nor the one in the refused file may remain.
    EXPECT_EQ(doc.databaseName, "");
    EXPECT_TRUE(doc.fields.empty());
}

} // namespace

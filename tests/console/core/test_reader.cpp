// The console's reader of form documents: forms compiled by the designer's code and filled in by the
// reader, and small documents that show each rule of the field lists.
#include "ConsoleFixture.h"

#include "tests/processor/FormDocuments.h"
#include "tests/processor/SavedForms.h"

#include "console/core/FieldPickers.h"

#include "common/crypto/Crypto.h"

#include <QComboBox>

using namespace consoletest;

namespace {

// Runs the three steps in the order they depend on each other. GetWholeDocument leaves the text in
// console::Reader.DocumentText, LoadDocHeaderData needs that text, and ReadDocumentPages goes by
// the size list and appends what it finds to the field lists. A step that throws ends the run, so
// the lists stay as they were.
void Read(const std::string& path) {
    console::GetWholeDocument(path);
    console::LoadDocHeaderData();
    console::ReadDocumentPages();
}

// The console keeps its document and field lists in global state that outlives a test, so this
// fixture clears it around each one. The fixture shares its name with the console's own object,
// which is why the tests write console::Reader in full.
class Reader : public ::testing::Test {
protected:
    testsupport::TempFolder tmp;
    void SetUp() override {
        testdocs::UseSuiteKeys();
        common::SetWorkingFolder(tmp.str() + "/");
        console::ClearFieldLists();
        // The size list is reset here in its own right, because sizes left from another test would
        // let ReadDocumentPages read pages.
        console::Reader.PageSizeList.clear();
    }
    void TearDown() override { console::ClearFieldLists(); }
    // Returns the path of the document it writes. Calls that keep the default name share one path,
    // so a test that needs two documents side by side gives the second a name of its own.
    std::string Write(const testdocs::DocumentPlan& plan, const std::string& name = "doc.kwf") {
        const std::string path = tmp.str() + "/" + name;
        testdocs::Write(path, testdocs::Document(plan));
        return path;
    }
    // Joins the five lists with line breaks so one comparison covers them all. Entries at the same
    // position belong to one field, and each entry ends with |, so an empty entry still shows:
    // "T|||" is T followed by two empty ones.
    static std::string Lists() {
        return console::FieldNameList() + "\n" + console::TableNameList() + "\n" + console::RowNumberList() + "\n" +
               console::FieldTypeList() + "\n" + console::FieldWidthList();
    }
};

} // namespace

TEST_F(Reader, AFormCompiledByTheDesignerAndFilledByTheReader) {
    saved::Form form;
    form.pages = {fixture::PageText(fixture::TextBox(1, "Surname", "L", 50, 40, 40, 1) +
                                    fixture::TextBox(2, "Age", "L-3", 3, 40, 70, 2) +
                                    fixture::DropDown(1, "Red|Green|Blue") + fixture::CheckBox(1, "Agrees", "", 40)),
                  fixture::PageText(saved::Grid(1))};
    // The typed value appears in none of the expected lists below, which describe the fields and
    // not what they hold.
    form.fill = [](reader::ActiveDocument& doc, reader::frmDesign&) { saved::Type(doc, 1, "Adler"); };
    const std::string path = saved::Save(form, tmp.str() + "/", "Filled");
    ASSERT_FALSE(path.empty());
    Read(path);
    // The order goes by kind of box, not by place in the page text: the text boxes are written
    // first, yet the drop-down and the check box come before them. The grid's cells follow from
    // the second page, row by row, with the column names repeated.
    EXPECT_EQ(console::FieldNameList(), "Colour|Agrees|Surname|Age|Qty|Item|Qty|Item|");
    EXPECT_EQ(console::TableNameList(), "Person|Person|Person|Person|Items|Items|Items|Items|");
    // Fields outside a grid have row 0, and grid cells count their rows from 1. That difference
    // tells the two Qty entries apart.
    EXPECT_EQ(console::RowNumberList(), "0|0|0|0|1|1|2|2|");
    EXPECT_EQ(console::FieldTypeList(), "L|I|L|L-3|I|L|I|L|");
    // Colour is 5 wide because Green is the longest of its three items. The check box has width 0,
    // and the text boxes keep the 50 and 3 given to them.
    EXPECT_EQ(console::FieldWidthList(), "5|0|50|0|4|10|4|10|");
    // A picker offers the top fields once, after the system tokens.
    QComboBox box;
    ASSERT_TRUE(console::ExtractFieldList(path, &box));
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    // Qty and Item are missing because they belong to grid rows. The other names stand in brackets
    // like the tokens, in the order of the name list, and appear once although Read has already
    // filled the lists from this form.
    EXPECT_EQ(entries, (QStringList{"[GET_DATE]", "[GET_TIME]", "[GET_PARENT_ROW_COUNT]", "[GET_FORM_GUID]", "[Colour]",
                                    "[Agrees]", "[Surname]", "[Age]"}));
}

TEST_F(Reader, TheRulesOfTheFieldLists) {
    using testdocs::Block;
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        const char* lists; // names, tables, rows, types, widths
    };
    // Some results combine several rules. Boxes 1, 2 and 4 give two fields, as the search ends
    // when 3 is not found. A name of blanks and line breaks counts as no name, so the second check
    // box becomes Page2CheckBox_2. Blanks around a table, type or row are dropped, as " L-9 "
    // becomes L-9, and a missing property leaves an empty entry. The signature box gets row 0
    // despite its 4. A missing grid width list gives two empty widths, so positions still match,
    // and a name with | would split into two entries.
    const Case cases[] = {
        {"numbering stops at the first gap",
         {testdocs::PageText(testdocs::TextBox(1, "A", "T", "") + testdocs::TextBox(2, "B", "T", "") +
                             testdocs::TextBox(4, "D", "T", ""))},
         "A|B|\nT|T|\n0|0|\nL|L|\n50|50|"},
        {"unnamed boxes take the page and block; a signature box comes first with row 0, L, 50",
         {testdocs::PageText(""),
          testdocs::PageText(Block("CheckBox", 1, {{"FieldName", "C"}}) + Block("CheckBox", 2, {{"FieldName", " \r\n"}}) +
                             Block("AudioSignBox", 1, {{"FieldName", ""}, {"TableName", " T "}, {"RowNumber", "4"}}))},
         "Page2AudioSignBox_1|C|Page2CheckBox_2|\nT|||\n0|||\nL|I|I|\n50|0|0|"},
        {"a drop-down box is as wide as its longest item",
         {testdocs::PageText(Block("DropDownBox", 1, {{"FieldName", "D"}, {"WhichValue", "0"}, {"List", "A|BB|CCC"}, {"FieldType", " L-9 "}, {"RowNumber", " 1 "}}) +
                             Block("DropDownBox", 2, {{"FieldName", "E"}, {"WhichValue", "0"}, {"List", ""}}))},
         "D|E|\n||\n1||\nL-9||\n3|0|"},
        {"a grid alone opens the lists without an empty first entry",
         {testdocs::PageText(Block("GridBox", 1, {{"CellFieldNames", "|a|b|c"}, {"CellTableNames", "|G|G|G"},
                                                   {"CellRowNums", "|1|1|2"}, {"CellDataType", "|I|L|U"},
                                                   {"ColCharWidth", "|4|9|0"}}))},
         "a|b|c|\nG|G|G|\n1|1|2|\nI|L|U|\n4|9|0|"},
        {"a grid whose width list is missing keeps the lists in line",
         {testdocs::PageText(Block("GridBox", 1, {{"CellFieldNames", "|a|b"}, {"CellTableNames", "|G|G"},
                                                   {"CellRowNums", "|1|1"}, {"CellDataType", "|I|L"}}) +
                             "")},
         "a|b|\nG|G|\n1|1|\nI|L|\n||"},
        {"a name holding | is left out of all five lists",
         {testdocs::PageText(testdocs::TextBox(1, "Bad|Name", "T", "") + testdocs::TextBox(2, "Good", "T", ""))},
         "Good|\nT|\n0|\nL|\n50|"},
    };
    for (const Case& c : cases) {
        // Without this the second case would begin with the first one's A|B|.
        console::ClearFieldLists();
        testdocs::DocumentPlan plan;
        plan.pages = c.pages;
        Read(Write(plan));
        EXPECT_EQ(Lists(), c.lists) << c.what;
    }
}

TEST_F(Reader, AnEntryIsReadAsARunOfPropertiesFirstOneWinning) {
    // These four properties are the same in each case, so the name is the one part of the result
    // that varies. They also show that damage around the name does not cost the entry its type,
    // table, row or width.
    const std::string rest = "<FieldType>L</FieldType><TableName>T</TableName><RowNumber>0</RowNumber>"
                             "<MaxNumOfChars>9</MaxNumOfChars>";
    struct Case {
        const char* what;
        std::string entry;
        const char* name;
    };
    // In the last case FieldName has no closing tag, so its value is empty and the box gets the
    // name made from its page and number, while the properties behind it are still read. In the
    // Note case the unclosed tag is skipped and does not swallow the rest.
    const Case cases[] = {
        {"a value holding another property is passed over whole",
         "<Text><FieldName>Inner</FieldName></Text><FieldName>Outer</FieldName>" + rest, "Outer"},
        {"the first of a repeated property wins", "<FieldName>A</FieldName>" + rest + "<FieldName>B</FieldName>", "A"},
        {"a tag left open does not hide the properties after it", "<Note>open" + rest + "<FieldName>F</FieldName>", "F"},
        {"a value may hold markup", "<FieldName>A<i>b</i></FieldName>" + rest, "A<i>b</i>"},
        {"a property never closed is empty", "<FieldName>A" + rest, "Page1TextBox_1"},
    };
    for (const Case& c : cases) {
        console::ClearFieldLists();
        testdocs::DocumentPlan plan;
        // The block is written by hand, since the entry has to reach the reader with its repeated
        // and unclosed tags intact.
        plan.pages = {testdocs::PageText("<TextBox_1>" + c.entry + "</TextBox_1>")};
        Read(Write(plan));
        EXPECT_EQ(Lists(), std::string(c.name) + "|\nT|\n0|\nL|\n9|") << c.what;
    }
}

TEST_F(Reader, TheSizeListDecidesHowManyPagesAreRead) {
    testdocs::DocumentPlan plan;
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "P1", "T", "")),
                  testdocs::PageText(testdocs::TextBox(1, "P2", "T", ""))};
    std::string text = testdocs::Document(plan);
    Read(Write(plan));
    EXPECT_EQ(console::FieldNameList(), "P1|P2|");
    // The lists grow with every read until a caller clears them.
    Read(Write(plan, "again.kwf"));
    EXPECT_EQ(console::FieldNameList(), "P1|P2|P1|P2|");
    (void)text;
}

TEST_F(Reader, RefusedDocuments) {
    testdocs::DocumentPlan first;
    first.pages = {testdocs::PageText(testdocs::TextBox(1, "Kept", "T", ""))};
    // A good form is read first so that there is something to leave behind: the refusals that
    // follow must neither reuse its sizes nor add to its fields.
    Read(Write(first));
    const std::string sizes = console::Reader.PageSizeList;
    // If the list were empty already, the later check that a refusal empties it would prove
    // nothing.
    ASSERT_FALSE(sizes.empty());
    {
        testdocs::DocumentPlan level2 = first;
        level2.level = 2;
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        console::GetWholeDocument(Write(level2, "l2.kwf"));
        // At level 2 the refusal comes from the header step; GetWholeDocument has returned
        // normally by then.
        EXPECT_THROW(console::LoadDocHeaderData(), console::FormRefused);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "You need a password.");
        // Nothing of this form or of the one before is left for a later step to read.
        EXPECT_EQ(console::Reader.PageSizeList, "");
        EXPECT_EQ(console::Reader.DocumentText, "");
        // With text and sizes both empty this must return without throwing, and the last check of
        // the test shows that it adds no field.
        console::ReadDocumentPages();
    }
    {
        testdocs::DocumentPlan marked = first;
        marked.passwordMarker = true;
        marked.bodyPassword = "pw";
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        console::GetWholeDocument(Write(marked, "l3.kwf"));
        // Here the box appears during GetWholeDocument, before the header is looked at. The header
        // step then fails for want of a readable text.
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "You need a password.");
        EXPECT_THROW(console::LoadDocHeaderData(), std::runtime_error);
    }
    {
        common::DialogScript script;
        // Two answers are needed: OK to the first box leads to another one, and Cancel ends the
        // attempts.
        script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::Cancel);
        console::GetWholeDocument(tmp.str() + "/missing.kwf");
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].title, "PASSWORD INCORRECT");
        EXPECT_EQ(console::Reader.DocumentText, "");
        EXPECT_THROW(console::LoadDocHeaderData(), std::runtime_error);
    }
    // One entry, from the first read, shows that none of the three refusals added a field.
    EXPECT_EQ(console::FieldNameList(), "Kept|");
}

TEST_F(Reader, AProtectedFormIsReadWithTheFormPasswordGivenToIt) {
    testdocs::DocumentPlan plain;
    plain.pages = {testdocs::PageText(testdocs::TextBox(1, "Kept", "T", ""))};
    testdocs::DocumentPlan sealed = plain; // the body under the password
    sealed.passwordMarker = true;
    sealed.bodyPassword = "pw";
    testdocs::DocumentPlan hashed = plain; // level 2, the header holding the password's hash
    hashed.level = 2;
    hashed.headerPassword = common::HashPassword("pw");
    // Copied from hashed, so it keeps level 2 and differs in the header password alone.
    testdocs::DocumentPlan older = hashed; // level 2, the header holding the password itself
    older.headerPassword = "pw";
    struct Case {
        const char* what;
        // A reference to one of the plans above, so a later change to a plan would change its
        // cases too.
        const testdocs::DocumentPlan& plan;
        std::string password;
        // Given to the script in order. An empty list goes with the cases in which no box is
        // expected.
        std::vector<common::MsgAnswer> answers;
        std::string fields;
        std::vector<QString> asked; // the texts of the boxes shown
    } cases[] = {
        {"sealed, right password", sealed, "pw", {}, "Kept|", {}},
        {"sealed, no password", sealed, "", {common::MsgAnswer::OK}, "", {"You need a password."}},
        {"sealed, wrong password", sealed, "px", {common::MsgAnswer::Cancel}, "",
         {"You may either try again or cancel."}},
        {"level 2 hash, right password", hashed, "pw", {}, "Kept|", {}},
        {"level 2 plain, right password", older, "pw", {}, "Kept|", {}},
        {"level 2, wrong password", hashed, "px", {common::MsgAnswer::OK}, "", {"The password does not open this form."}},
        {"level 2 plain, wrong password", older, "px", {common::MsgAnswer::OK}, "",
         {"The password does not open this form."}},
        {"level 2, no password", older, "", {common::MsgAnswer::OK}, "", {"You need a password."}},
    };
    for (const Case& c : cases) {
        console::ClearFieldLists();
        // The sizes of an earlier case must not serve a form that is refused before its own header
        // is read.
        console::Reader.PageSizeList.clear();
        const std::string path = Write(c.plan);
        common::DialogScript script;
        for (common::MsgAnswer a : c.answers)
            script.answer(a);
        // A refusal at any step skips those after it, so the lists stay empty as the case expects.
        // The level 2 refusals depend on FormRefused being caught here as a std::runtime_error.
        try {
            console::GetWholeDocument(path, c.password);
            console::LoadDocHeaderData();
            console::ReadDocumentPages();
        } catch (const std::runtime_error&) {
            // a refused body has no readable header
        }
        EXPECT_EQ(console::FieldNameList(), c.fields) << c.what;
        std::vector<QString> asked;
        for (const common::DialogRequest& r : script.asked())
            asked.push_back(r.text);
        // Comparing the whole vectors checks the number of boxes and their order as well as their
        // texts.
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

TEST_F(Reader, APageThatDoesNotInflateShowsItsErrorAndGivesNoFields) {
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // Calls the page step directly, without a document around it. The failure is shown in a box
    // and not thrown, so the call returns and a caller can go on to the next page.
    console::ReadPageControls(1, "not zlib at all", 100);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Critical);
    EXPECT_EQ(console::FieldNameList(), "");
}

// Pages are read in turn while the document holds the end of the next one and the size list has its
// size; a size is a number with spaces, signs or zeros around it as a number may have.
TEST_F(Reader, ThePageEndsAndTheSizeListDecideWhichPagesAreRead) {
    const std::string p1 = testdocs::PageText(testdocs::TextBox(1, "P1", "T", ""));
    const std::string p2 = testdocs::PageText(testdocs::TextBox(1, "P2", "T", ""));
    // Builds one page block as the document holds it: the compressed text between the tags of its
    // page number.
    auto block = [](int n, const std::string& text) {
        const std::string tag = "PAGE_" + std::to_string(n);
        return "<" + tag + ">" + common::CompressPage(text) + "</" + tag + ">";
    };
    // The sizes are the lengths of the page texts before compression, not of the blocks.
    const std::string s1 = std::to_string(p1.size()), s2 = std::to_string(p2.size());
    const std::string both = block(1, p1) + block(2, p2);
    const std::string sizes = "|" + s1 + "|" + s2;
    struct Case {
        const char* what;
        std::string body, sizes;
        const char* names;
        std::size_t messages; // pages that could not be read
    };
    // Two outcomes differ. Where the end of the next page or its size is missing, reading stops
    // without a message: /PAGE_02 does not contain /PAGE_2, so page 2 is not reached. Where the
    // end is found but the block cannot be read, a box is shown and reading goes on: /PAGE_12
    // contains /PAGE_1, so page 1 is tried, fails, and P2 still follows. With two blocks for page
    // 1 the first is used, and P2 appears once, from page 2.
    const Case cases[] = {
        {"two pages", both, sizes, "P1|P2|", 0},
        {"sizes with spaces and leading zeros", both, "| " + s1 + " |00" + s2, "P1|P2|", 0},
        {"a size with a sign", both, "|+" + s1 + "|" + s2, "P1|P2|", 0},
        {"more sizes than pages: the first page without its end stops the reading", both, sizes + "|99", "P1|P2|",
         0},
        {"a page number written with a leading zero ends no page", block(1, p1) + "<Note>/PAGE_02</Note>", sizes,
         "P1|", 0},
        {"no size list", both, "", "", 0},
        // A page whose block cannot be read shows why, and the next page is read.
        {"a block closed before it opens", "</PAGE_1>" + both, sizes, "P2|", 1},
        {"a block never closed, its end standing in a longer page number",
         "<PAGE_1>" + common::CompressPage(p1) + "<Note>/PAGE_12</Note>" + block(2, p2), sizes, "P2|", 1},
        {"the first of two blocks of a page", block(1, p1) + block(1, p2) + block(2, p2), sizes, "P1|P2|", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console::ClearFieldLists();
        common::DialogScript script;
        // Lets boxes without a scripted answer pass, so a case can simply count them afterwards.
        script.onUnanswered = [](const common::DialogRequest&) {};
        // Text and sizes are set directly, without a file or header, so that they can disagree
        // with each other.
        console::Reader.DocumentText = "<QRN_DOCUMENT>" + c.body + "</QRN_DOCUMENT>";
        console::Reader.PageSizeList = c.sizes;
        console::ReadDocumentPages();
        EXPECT_EQ(console::FieldNameList(), c.names);
        EXPECT_EQ(script.asked().size(), c.messages);
    }
    // An entry that is present but is no number throws, unlike a missing one, which ends the
    // reading quietly. The second list has a good size for page 1 and an empty entry for page 2.
    for (const std::string& bad : {"|x" + s1 + "|" + s2, "|" + s1 + "|"}) {
        SCOPED_TRACE(bad);
        console::Reader.DocumentText = "<QRN_DOCUMENT>" + both + "</QRN_DOCUMENT>";
        console::Reader.PageSizeList = bad;
        EXPECT_THROW(console::ReadDocumentPages(), std::runtime_error);
    }
}

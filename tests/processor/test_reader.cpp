// The returned-document reader: verdicts, field lists, type codes and the parent table.
#include "FormDocuments.h"
#include "SavedForms.h"

#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

#include "common/dialogs/Dialogs.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace processor;
using testdocs::Block;
using testdocs::PageText;
using testdocs::TextBox;

namespace {

// Runs form documents through the reading stages and checks what comes out: a verdict, the header
// values and parallel lists of field names, tables, types, rows and values. Most documents are
// built from a DocumentPlan that a test bends in one respect; the last test uses documents saved
// by the form-filling side instead. The stages share one ReturnedDocument and must run in order,
// since each builds on what the one before left in it. The free functions GetPrimaryTable and
// TrimPlus are checked directly.
struct Reader : ::testing::Test {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    // Initialised from wf.path, so it has to stay declared after wf: members are built in the
    // order of their declaration.
    PasswordList passwords{wf.path};

    // Puts the bytes in the inbox under a fixed name, replacing the previous document, and takes
    // them through decryption, header and pages. A stage runs only while the status is still
    // StatusProcessed, so the first verdict against a document is the one returned and later
    // stages never see a document already turned down.
    ReturnedDocument Read(const std::string& bytes) {
        testdocs::Write(wf.inbox() + "a.kwf", bytes);
        ReturnedDocument doc;
        doc.file = "a.kwf";
        GetWholeDocument(doc, wf.inbox() + "a.kwf", passwords);
        if (doc.status == StatusProcessed)
            LoadDocHeaderData(doc, passwords);
        if (doc.status == StatusProcessed)
            SplitPages(doc);
        return doc;
    }
};

// The smallest plan with a field in it: one page, one text box. Each caller gets its own copy to
// change.
testdocs::DocumentPlan Simple() {
    testdocs::DocumentPlan s;
    s.pages = {PageText(TextBox(1, "FirstName", "Main", "Ann"))};
    return s;
}

} // namespace

TEST_F(Reader, Verdicts) {
    // Pairs by position: "Secured" goes with "open sesame" and "Level2" with "Pw2". Configurations
    // named otherwise below count as having no listed password.
    passwords.ListedConfigNames = "Secured|Level2|";
    passwords.ListedPasswords = "open sesame|Pw2|";
    struct Case {
        const char* what;
        // A function rather than finished bytes, so a document is built only when its case comes
        // up in the loop.
        std::function<std::string()> make;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"plain document", [] { return testdocs::Document(Simple()); }, StatusProcessed},
        {"empty file", [] { return std::string(); }, StatusNoData},
        {"blank file", [] { return std::string(" \r\n\t "); }, StatusNoData},
        {"marker, configuration without a password",
         [] {
             // The marker announces a password and the list has none for "Unlisted", so the
             // verdict asks for one; what the body was really sealed with plays no part.
             auto s = Simple();
             s.workflow = "Unlisted";
             s.passwordMarker = true;
             s.bodyPassword = "x";
             return testdocs::Document(s);
         },
         StatusNeedsPassword},
        {"marker, listed password (configuration name in other case)",
         [] {
             auto s = Simple();
             s.workflow = "SECURED";
             s.passwordMarker = true;
             s.bodyPassword = "open sesame";
             return testdocs::Document(s);
         },
         StatusProcessed},
        {"marker, wrong listed password",
         [] {
             // A password is listed for "Secured" but the body was sealed with another, which
             // gives a different verdict from having none listed.
             auto s = Simple();
             s.workflow = "Secured";
             s.passwordMarker = true;
             s.bodyPassword = "another";
             return testdocs::Document(s);
         },
         StatusBadPassword},
        {"body under another key",
         [] {
             // The head says that no password is needed, yet the body does not open with the
             // built-in key. As the container is complete, this counts as a bad password and not
             // as a file cut short.
             auto s = Simple();
             return common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                                          common::EncryptString(testdocs::Body(s), "not the key"));
         },
         StatusBadPassword},
        // A transfer that broke off leaves a file that no key opens: its end, not its password, is missing.
        {"cut short after 2 KiB",
         [] {
             // Letters that do not compress, so that the sealed file runs well past the cut.
             std::string notes;
             // A fixed pseudo-random sequence, the same on every run. Unsigned overflow wraps by
             // definition, and the shift by 16 takes the upper bits because the low bits of such a
             // generator repeat after a short period.
             for (unsigned x = 1; notes.size() < 6000;)
                 notes += static_cast<char>('a' + ((x = x * 1103515245u + 12345u) >> 16) % 26);
             auto s = Simple();
             s.pages.push_back(PageText(TextBox(2, "Notes", "Main", notes)));
             const std::string whole = testdocs::Document(s);
             // Above 4096 bytes, a cut at 2048 drops more than half of the file. A smaller
             // document is replaced by a plain text, so the case cannot go on with a cut that
             // removes little or nothing.
             return whole.size() > 4096 ? whole.substr(0, 2048) : std::string("too short to cut");
         },
         StatusCutShort},
        {"cut short within its trailer",
         [] {
             const std::string whole = testdocs::Document(Simple());
             return whole.substr(0, whole.size() - 20);
         },
         StatusCutShort},
        {"cut short before the cipher text ends", [] { return testdocs::Document(Simple()).substr(0, 190); },
         StatusCutShort},
        {"level 2 without a listed password",
         [] {
             // At level 2 the body opens without a password, and the check is made against the
             // hash in the sealed header. The default configuration has no listed password to
             // compare with it.
             auto s = Simple();
             s.level = 2;
             s.headerPassword = common::HashPassword("Pw2");
             return testdocs::Document(s);
         },
         StatusNeedsPassword},
        {"level 2, header password differs in case",
         [] {
             // The hash is of "pw2" while "Pw2" is listed: passwords are compared with case,
             // unlike configuration names.
             auto s = Simple();
             s.workflow = "Level2";
             s.level = 2;
             s.headerPassword = common::HashPassword("pw2");
             return testdocs::Document(s);
         },
         StatusBadPassword},
        {"level 2, matching password",
         [] {
             auto s = Simple();
             s.workflow = "Level2";
             s.level = 2;
             s.headerPassword = common::HashPassword("Pw2");
             return testdocs::Document(s);
         },
         StatusProcessed},
        // The head is outside the cipher: a flipped bit there must not file the rows elsewhere.
        {"head names another configuration than the sealed header",
         [] {
             // The document is intact and opens normally; only the comparison of the outer name
             // "Survez" with the sealed "Survey" turns it down.
             auto s = Simple();
             s.workflow = "Survez";
             s.headerWorkflow = "Survey";
             return testdocs::Document(s);
         },
         StatusCorrupt},
        {"header without a configuration name",
         [] {
             // The name in the head does not stand in for one missing from the sealed header.
             auto s = Simple();
             s.headerWorkflow = "";
             return testdocs::Document(s);
         },
         StatusCorrupt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.make()).status, c.status) << c.what;

    // Calls the first stage directly, because Read() would create the file. A file that does not
    // exist gets the same verdict as an empty one.
    ReturnedDocument missing;
    GetWholeDocument(missing, wf.inbox() + "none.kwf", passwords);
    EXPECT_EQ(missing.status, StatusNoData);
}

TEST_F(Reader, VerdictDependsOnlyOnTheDocumentItself) {
    passwords.ListedConfigNames = "Level2|";
    passwords.ListedPasswords = "Pw2|";
    auto bad = Simple();
    bad.workflow = "Level2";
    bad.level = 2;
    bad.headerPassword = common::HashPassword("wrong");
    // Both documents go through the same password list and the same file name, so a status,
    // password or field kept from the rejected one would show in the next.
    EXPECT_EQ(Read(testdocs::Document(bad)).status, StatusBadPassword);
    const ReturnedDocument next = Read(testdocs::Document(Simple()));
    EXPECT_EQ(next.status, StatusProcessed);
    EXPECT_EQ(next.fields.size(), 1u);
}

// The mark of a stored document is the SHA-256 of its bytes as received, in lower-case hex, whatever
// the verdict; a document read again later must find the mark an earlier run left.
TEST_F(Reader, TheContentHashIsTheSha256OfTheFileInLowerCaseHex) {
    const std::string document = testdocs::Document(Simple());
    struct Case {
        std::string bytes, expected;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {document, QCryptographicHash::hash(QByteArray::fromStdString(document), QCryptographicHash::Sha256)
                       .toHex()
                       .toStdString()},
    };
    for (const Case& c : cases) {
        // The hash is taken over the raw file, before any decryption, so it is filled in even for
        // the empty file and for "abc", which is no form document.
        const ReturnedDocument doc = Read(c.bytes);
        EXPECT_EQ(doc.contentHash, c.expected) << c.bytes.size() << " bytes";
    }
    // Makes sure that the third case above was hashed as a document that reads normally.
    EXPECT_EQ(Read(document).status, StatusProcessed);
}

TEST_F(Reader, HeaderValues) {
    auto s = Simple();
    // Blanks around the configuration name are dropped, so this one comes out as "Survey".
    s.workflow = "  Survey ";
    s.guid = "G-42";
    s.idCode = "AA-BB";
    s.databaseName = "Other";
    const ReturnedDocument doc = Read(testdocs::Document(s));
    EXPECT_EQ(doc.configurationName, "Survey");
    EXPECT_EQ(doc.formId, "G-42");
    EXPECT_EQ(doc.databaseName, "Other");
    // The identifier is the id code, a run of digits, "_" and the form id. An rfind from position
    // 0 that returns 0 means "starts with"; it is an ASSERT because the lines below cut the string
    // by fixed lengths.
    ASSERT_EQ(doc.returnerId.rfind("AA-BB", 0), 0u);
    EXPECT_EQ(doc.returnerId.substr(doc.returnerId.size() - 5), "_G-42");
    // Leaves out five characters at the front ("AA-BB") and five at the end ("_G-42"), hence the
    // 10. In "AA-BB123_G-42" the part looked at would be "123".
    EXPECT_EQ(doc.returnerId.substr(5, doc.returnerId.size() - 10).find_first_not_of("0123456789"),
              std::string::npos);

    // Every value loses its NUL and control characters, as the head's configuration name does.
    s.guid = "G-\r\n42\x7f";
    // The length is given because the string would otherwise end at the inner NUL. The 8 takes in
    // the literal's own closing NUL as well, so one NUL stands inside the value and one at its
    // end.
    s.idCode = std::string("AA\0-BB\x01", 8);
    s.databaseName = std::string("config.ini\0.db", 14);
    const ReturnedDocument controls = Read(testdocs::Document(s));
    EXPECT_EQ(controls.status, StatusProcessed);
    EXPECT_EQ(controls.formId, "G-42");
    EXPECT_EQ(controls.databaseName, "config.ini.db");
    EXPECT_EQ(controls.returnerId.rfind("AA-BB", 0), 0u) << controls.returnerId;
}

TEST_F(Reader, FieldListsAndTypeCodes) {
    auto s = Simple();
    // Each entry tries one rule. "Blue:=2" yields the part before ":=", and SelectValue is
    // preferred to Text, which serves when there is none. A drop-down of type L becomes L-250, and
    // type D with 0 decimals becomes D-2. A text box with length "0" or none becomes L-255. An
    // entry without a name is called after its page, kind and number. Text box 5 is not read,
    // since number 4 is missing and the count stops at the gap.
    const std::string page1 =
        Block("DropDownBox", 1,
              {{"FieldName", "Colour"},
               {"TableName", "Main"},
               {"FieldType", "L"},
               {"RowNumber", "0"},
               {"SelectValue", "Blue:=2"},
               {"Text", "2"}}) +
        Block("DropDownBox", 2,
              {{"FieldName", " Size\r\n"},
               {"TableName", "Main"},
               {"FieldType", "D"},
               {"DecimalPlaces", "0"},
               {"RowNumber", "0"},
               {"SelectValue", "Large"},
               {"Text", " Large \t"}}) +
        Block("DropDownBox", 3,
              {{"FieldName", ""},
               {"TableName", "Main"},
               {"FieldType", "U"},
               {"RowNumber", "0"},
               {"Text", "u"}}) +
        Block("CheckBox", 1,
              {{"FieldName", "Agree"}, {"TableName", "Main"}, {"RowNumber", "0"}, {"Value", " 1 "}}) +
        TextBox(1, "Name", "Main", "Ann", "L", "0", "0") + TextBox(2, "Note", "Main", "n", "L", "0", "") +
        TextBox(3, "Amount", "Main", "1.5", "D", "0") + TextBox(5, "Skipped", "Main", "x") +
        Block("AudioSignBox", 1,
              {{"FieldName", ""}, {"TableName", "ignored"}, {"Text", "Press to Sign -->Signed"}});
    // Entry numbers start again at 1 on each page, so the made-up names carry the page number to
    // stay distinct. Drop-down 2 has neither SelectValue nor Text and must still take its place
    // with an empty value.
    const std::string page2 =
        Block("DropDownBox", 1,
              {{"FieldName", "Price"},
               {"TableName", "Items"},
               {"FieldType", "C"},
               {"RowNumber", "1"},
               {"Text", "9.99"}}) +
        Block("DropDownBox", 2, {{"TableName", "Items"}, {"FieldType", "L"}, {"RowNumber", "1"}}) +
        Block("DropDownBox", 3,
              {{"TableName", "Items"}, {"FieldType", "L"}, {"RowNumber", "1"}, {"Text", "z"}});
    s.pages = {PageText(page1), PageText(page2)};
    const ReturnedDocument doc = Read(testdocs::Document(s));
    ASSERT_EQ(doc.status, StatusProcessed);
    // The five lists hold eleven entries each and belong together by position; an entry dropped
    // from one of them would pair every later field with the wrong table, type or value. The
    // signature box is listed under "Main", not under its own TableName.
    EXPECT_EQ(doc.FieldNameList(),
              "Colour|Size|Page1DropDownBox_3|Agree|Name|Note|Amount|Page1AudioSignBox_1|"
              "Price|Page2DropDownBox_2|Page2DropDownBox_3|");
    EXPECT_EQ(doc.TableNameList(), "Main|Main|Main|Main|Main|Main|Main|Main|Items|Items|Items|");
    EXPECT_EQ(doc.FieldTypeList(), "L-250|D-2|U|I|L-255|L-255|D-2|L|C|L-250|L-250|");
    EXPECT_EQ(doc.RowNumberList(), "0|0|0|0|0|0|0|0|1|1|1|");
    EXPECT_EQ(doc.ValueList(), "Blue|Large|u|1|Ann|n|1.5|Signed|9.99||z|");
}

// Most entries are plain runs of properties; the others (markup in a value, a property left open, a
// tag with a long name) must give the same fields as an entry read whole, wherever they stand among
// plain ones in the page text.
TEST_F(Reader, EntriesThatAreNoPlainRunGiveTheFieldsOfTheWholeEntry) {
    struct Case {
        const char* what;
        std::string odd; // entry 2 of its kind, between two plain text boxes
        // What the odd entry must come out as, in the order of the members of Field.
        std::string name, table, type, row, value;
    };
    // Seventy characters, longer than any property name used in these documents.
    const std::string longName(70, 'X');
    // Where the results are derived: "40.6 wide" is read as 40.6 and rounded to give L-41, "3
    // rows" gives row 3, and "007" gives row 7. A missing row number counts as 0, while a text box
    // without a FieldType keeps an empty type. In the "Inner" case the row is 7 and not 1, because
    // the search takes the first RowNumber tag in the entry, even one inside the Text value.
    const std::vector<Case> cases = {
        {"markup in the value", TextBox(2, "Note", "Main", "a <b>bold</b> word", "L", "3", "20"), "Note", "Main",
         "L-20", "3", "a <b>bold</b> word"},
        {"a property repeated: the first one counts",
         Block("TextBox", 2, {{"FieldName", "Twice"}, {"RowNumber", "2"}, {"RowNumber", "5"}, {"Text", "t"}}),
         "Twice", "", "", "2", "t"},
        {"numbers with trailing text are read by their leading part",
         Block("TextBox", 2,
               {{"FieldName", "Qty"}, {"FieldType", "L"}, {"MaxNumOfChars", "40.6 wide"}, {"RowNumber", "3 rows"},
                {"Text", "<i>x</i>"}}),
         "Qty", "", "L-41", "3", "<i>x</i>"},
        {"numbers near a plain whole number are decoded by their rules",
         Block("TextBox", 2,
               {{"FieldName", "Near"}, {"FieldType", "L"}, {"MaxNumOfChars", "99999"}, {"DecimalPlaces", "+1"},
                {"RowNumber", "007"}, {"Text", "n"}}),
         "Near", "", "L-99999", "7", "n"},
        {"a property's tags inside an earlier value are found first",
         Block("TextBox", 2,
               {{"FieldName", "Inner"}, {"Text", "see <RowNumber>7</RowNumber>"}, {"RowNumber", "1"}}),
         "Inner", "", "", "7", "see <RowNumber>7</RowNumber>"},
        {"a tag with a name too long to be a property",
         Block("TextBox", 2, {{"FieldName", "Long"}, {longName, "v"}, {"TableName", "T"}, {"Text", "ok"}}), "Long",
         "T", "", "0", "ok"},
        {"a value left open is empty",
         "<TextBox_2><FieldName>Open</FieldName><RowNumber>4</RowNumber><Text>never closed</TextBox_2>", "Open",
         "", "", "4", ""},
        {"a drop-down with markup keeps its coded value",
         Block("DropDownBox", 1,
               {{"FieldName", "Pick"}, {"TableName", "Main"}, {"FieldType", "D"}, {"DecimalPlaces", "3"},
                {"SelectValue", " B :=2"}, {"Text", "<b>B</b>"}}),
         "Pick", "Main", "D-3", "0", "B"},
        {"a check box with a negative value and a number in blanks",
         Block("CheckBox", 1, {{"FieldName", "Yes"}, {"TableName", "Main"}, {"RowNumber", " 2 "}, {"Value", "-1"}}),
         "Yes", "Main", "I", "2", "-1"},
        {"a check box with markup in its name",
         Block("CheckBox", 1, {{"FieldName", "<u>Agree</u>"}, {"TableName", "Main"}, {"Value", "-1"}}),
         "<u>Agree</u>", "Main", "I", "0", "-1"},
        {"a signature box with markup after its prompt",
         Block("AudioSignBox", 1, {{"FieldName", "Sig"}, {"Text", "Press to Sign --><i>Ann</i>"}}), "Sig", "",
         "L", "0", "<i>Ann</i>"},
    };
    for (const Case& c : cases) {
        // Numbers run separately for each kind and must have no gap. An odd text box takes number
        // 2 and pushes "After" to 3; beside an entry of another kind "After" has to be 2, or it
        // would not be read.
        const bool isTextBox = c.odd.rfind("<TextBox_", 0) == 0;
        auto s = Simple();
        s.pages = {PageText(TextBox(1, "Before", "Main", "b") + c.odd +
                            TextBox(isTextBox ? 3 : 2, "After", "Main", "a"))};
        const ReturnedDocument doc = Read(testdocs::Document(s));
        ASSERT_EQ(doc.status, StatusProcessed) << c.what;
        // Drop-downs and check boxes come before the text boxes; the signature box after them.
        std::vector<Field> expected = {{c.name, c.table, c.type, c.row, c.value}};
        // L-50 is the type a text box gets here when TextBox() is called without a type or length.
        const Field before{"Before", "Main", "L-50", "0", "b"}, after{"After", "Main", "L-50", "0", "a"};
        // Places the odd entry where the page order puts it. For a signature box the case's own
        // table is passed over: it takes the document's first table of row 0, which is "Main"
        // through the plain text boxes.
        if (isTextBox)
            expected = {before, expected[0], after};
        else if (c.odd.rfind("<AudioSignBox_", 0) == 0)
            expected = {before, after, {c.name, "Main", c.type, c.row, c.value}};
        else
            expected = {expected[0], before, after};
        // An ASSERT, since the loop below indexes doc.fields by the size of the expected list.
        ASSERT_EQ(doc.fields.size(), expected.size()) << c.what;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Field &got = doc.fields[k], &want = expected[k];
            EXPECT_EQ(got.name, want.name) << c.what;
            EXPECT_EQ(got.table, want.table) << c.what;
            EXPECT_EQ(got.type, want.type) << c.what;
            EXPECT_EQ(got.row, want.row) << c.what;
            EXPECT_EQ(got.value, want.value) << c.what;
        }
    }
}

TEST_F(Reader, GridCellsAndAnOpeningGrid) {
    auto s = Simple();
    // The cell lists start with "|", that is, with an empty entry before the first cell. Both
    // cells are in row 1, so the grid offers no table of row 0.
    const std::string grid = Block("GridBox", 1,
                                   {{"CellFieldNames", "|Qty|Item"},
                                    {"CellTableNames", "|lines|lines"},
                                    {"CellDataType", "|I|L-20"},
                                    {"CellRowNums", "|1|1"},
                                    {"CellValues", "|3|Pen"},
                                    {"ColCharWidth", "|5|20"}});
    s.databaseName = "Archive";
    s.pages = {PageText(grid + Block("AudioSignBox", 1, {{"FieldName", "Sig"}, {"Text", "ok"}})),
               PageText(grid)};
    const ReturnedDocument doc = Read(testdocs::Document(s));
    // The empty entry survives only at the very start of the document; the same grid on the second
    // page adds just its two cells. The signature box, having no row-0 table to take, is listed
    // under "Archive".
    EXPECT_EQ(doc.FieldNameList(), "|Qty|Item|Sig|Qty|Item|");
    EXPECT_EQ(doc.TableNameList(), "|lines|lines|Archive|lines|lines|")
        << "no row-0 table: the database name stands in";
    EXPECT_EQ(doc.ValueList(), "|3|Pen|ok|3|Pen|");
    EXPECT_FALSE(doc.fieldsMisaligned);

    auto broken = Simple();
    // Two names stand against one table and three values, because the "|" inside "a|b" splits the
    // last one. The lists can no longer be paired by position, and the flag records that.
    broken.pages = {PageText(Block("GridBox", 1,
                                   {{"CellFieldNames", "|Qty|Item"},
                                    {"CellTableNames", "|lines"},
                                    {"CellDataType", "|I|L"},
                                    {"CellRowNums", "|1|1"},
                                    {"CellValues", "|3|a|b"}}))};
    EXPECT_TRUE(Read(testdocs::Document(broken)).fieldsMisaligned);
}

TEST_F(Reader, PagesFollowTheSizeList) {
    auto s = Simple();
    s.pages = {PageText(TextBox(1, "A", "t", "1")), PageText(TextBox(1, "B", "t", "2")),
               PageText(TextBox(1, "C", "t", "3"))};
    // A size list that names two pages reads two pages even though the body holds three.
    std::string body = testdocs::Body(s);
    // The list has the form "|size|size", and the third page is left out on purpose.
    const std::string sizes =
        "|" + std::to_string(s.pages[0].size()) + "|" + std::to_string(s.pages[1].size());
    // The 10 is the length of "<PAGE_KEY>", so k points at the first character of the value and
    // the tags themselves stay in place.
    const std::size_t k = body.find("<PAGE_KEY>") + 10;
    // The size list is encrypted under a key of its own inside the body, which is then sealed as a
    // whole, so the new list needs both steps. The container is put together by hand because
    // testdocs::Document() takes a plan and not an altered body.
    body.replace(k, body.find("</PAGE_KEY>") - k, common::EncryptString(sizes, common::Keys().PageSizeKey));
    const auto doc = Read(common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                                                common::EncryptString(body, common::Keys().FormDocumentKey)));
    EXPECT_EQ(doc.FieldNameList(), "A|B|");
}

// The function walks tables and rows side by side and returns the first table whose row is 0. An
// entry with row 0 but an empty table is passed over, "x" does not count as 0, and the result is
// trimmed. With no match the database name is returned, which may be empty too.
TEST(PrimaryTable, FirstTableOfRowZero) {
    struct Case {
        std::string tables, rows, database, expected;
    } cases[] = {
        {"main|items|", "1|0|", "db", "items"},
        {"|main|", "0|0|", "db", "main"},
        {"a|b|", "x|0|", "db", "b"},
        {"a|b|", "1|2|", "Fallback", "Fallback"},
        {"a|b|", "1|2|", "", ""},
        {" spaced |", "0|", "", "spaced"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimaryTable(c.tables, c.rows, c.database), c.expected) << c.tables << " / " << c.rows;
}

// Only the two ends are stripped; a line break inside the value stays, as in "a\r\nb".
TEST(TrimPlus, StripsLineEndsTabsAndBlanks) {
    EXPECT_EQ(TrimPlus("\r\n\t Ann \t\r\n"), "Ann");
    EXPECT_EQ(TrimPlus("a\r\nb"), "a\r\nb");
    EXPECT_EQ(TrimPlus(" \t "), "");
}

TEST_F(Reader, VerdictsAndListsOfDocumentsTheReaderSaved) {
    passwords.ListedConfigNames = "Listed|";
    passwords.ListedPasswords = "s3cret|";
    // Drop-down entries pair a hidden value with the text shown, as in "A:=Alpha". Text box 2 has
    // no name and length 0, so it must come out as Page1TextBox_2 with type L-255.
    const std::string page =
        saved::PageText(saved::DropDown(1, "A:=Alpha|B:=Beta|") + saved::CheckBox(1, "Agree", "", 40) +
                        saved::TextBox(1, "FirstName", "L", 20, 40, 40, 1) +
                        saved::TextBox(2, "", "L", 0, 40, 200, 3) + saved::Grid(1));
    // Level 1 needs no password. Levels 2 and 3 must give the same verdicts: one is needed when
    // the configuration is not listed, and it is bad when it differs from the listed "s3cret".
    struct Case {
        std::string workflow;
        int level;
        std::string password, status;
    } cases[] = {
        {"Intake", 1, "", StatusProcessed},           {"Listed", 2, "s3cret", StatusProcessed},
        {"Intake", 2, "s3cret", StatusNeedsPassword}, {"Listed", 2, "other", StatusBadPassword},
        {"Intake", 3, "s3cret", StatusNeedsPassword}, {"Listed", 3, "other", StatusBadPassword},
    };
    for (const Case& c : cases) {
        saved::Form form;
        form.pages = {page};
        form.workflow = c.workflow;
        form.level = c.level;
        form.password = c.password;
        // Fills in the form as a user would: the second drop-down entry ("B:=Beta"), the first
        // text box and cell 3 of the grid. The rest is left untouched, so that empty fields are
        // seen to keep their places.
        form.fill = [](reader::ActiveDocument& doc, reader::frmDesign& surface) {
            saved::Choose(doc, surface, 1, 1);
            saved::Type(doc, 1, "Ada");
            saved::TypeInCell(doc, 1, 3, "3");
        };
        const std::string path = saved::Save(form, wf.path, "Returned");
        ASSERT_FALSE(path.empty());
        // Read() copies the saved bytes into the inbox under its own name, so the verdict cannot
        // depend on where the form was saved.
        const ReturnedDocument doc = Read(testdocs::Read(path));
        const std::string what = c.workflow + " level " + std::to_string(c.level) + " " + c.password;
        ASSERT_EQ(doc.status, c.status) << what;
        // A document turned down has no fields to compare; its verdict was the whole check.
        if (doc.status != StatusProcessed)
            continue;
        EXPECT_EQ(doc.configurationName, c.workflow);
        EXPECT_EQ(doc.FieldNameList(), "Colour|Agree|FirstName|Page1TextBox_2|Qty|Item|Qty|Item|") << what;
        EXPECT_EQ(doc.TableNameList(), "Person|Person|Person|Person|Items|Items|Items|Items|") << what;
        EXPECT_EQ(doc.FieldTypeList(), "L-250|I|L-20|L-255|I|L|I|L|") << what;
        EXPECT_EQ(doc.RowNumberList(), "0|0|0|0|1|1|2|2|") << what;
        // The drop-down gives "B" and the check box left alone gives "0". The four grid values are
        // empty, empty, "3" and empty, which makes cell 3 the Qty of row 2.
        EXPECT_EQ(doc.ValueList(), "B|0|Ada||||3||") << "the drop-down stores its hidden value; " << what;
        EXPECT_FALSE(doc.fieldsMisaligned);
    }
}

// The field and table catalogues over a two-page document: page 1 is being edited (its live controls
// count, unsaved), page 2 is read from its stored text.
#include "designer/support/Catalogues.h"

#include "common/crypto/PageCompression.h"
#include "common/page/ControlEntries.h"
#include "common/page/TagIndex.h"

#include <array>
#include <optional>
#include <vector>
#include "tests/designer/elements/PageFixture.h"

namespace {

// Compares the exact lists that the document readings return, and the notes they leave in the
// shared Catalogue() object, with expected text. Page 1 is filled through live controls and page 2
// through hand-written tagged text, so one call covers both sources. The notes belong to the
// latest reading of their kind and must be looked at before the next one replaces them. Stored
// pages can be read on their own or inside a StoredPageReading, and the later tests feed
// well-formed and odd page texts to both ways and to the tag index, which must agree.
class Catalogues : public pagetest::PageFixture {
protected:
    // The base set-up has to run first, as it prepares the document that the second page is added
    // to. The page starts empty, and a test that needs content stores it afterwards.
    void SetUp() override {
        PageFixture::SetUp();
        doc.Pages().Add(2, 0, "");
    }
    // Replaces the whole text of page 2 with a minimal page around the given elements. Calling it
    // again within a test changes the stored bytes, which is how the tests check that an earlier
    // reading is not reused.
    void StorePage2(const std::string& controls) {
        doc.Pages().Item(2).StorePageText("<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n" + controls +
                                          "</CONTROLS>\r\n");
    }
    // Puts the text box on the page being edited without saving it, so it shows up in a list only
    // if the live controls are read. An empty table name is allowed and produces a missing-table
    // note.
    void AddText(const std::string& field, const std::string& table, int row, const std::string& refs = {}) {
        pc().TextBoxes().Add(0, {.Width = 50, .Height = 20, .RowNumber = row, .TableName = table,
                                 .FieldName = field, .Sec508Refs = refs});
    }

    // A stored page is read afresh outside a compile and kept inside one; both must give the same lists
    // and notes, twice inside the same compile, and `fields` (when given) is what they give.
    void ExpectBothReadingsAgree(const char* fields) {
        // Holds copies, because the notes in Catalogue() are shared and the next reading
        // overwrites them.
        struct Reading {
            std::string fields, missingFields, sec508, tables, missingTables, tableList, labels, refs, formulas;
        };
        const auto read = [this] {
            // Drops what earlier readings kept, so that the straight reading really works from the
            // page's bytes and not from a previous case's result.
            designer::ForgetStoredReadings();
            Reading r;
            r.fields = designer::GetDocumentFields(doc);
            // The notes are picked up straight after the call that fills them: those on fields
            // after GetDocumentFields, those on tables after GetDocumentTables.
            r.missingFields = designer::Catalogue().MissingFieldNotes;
            r.sec508 = designer::Catalogue().FieldSec508List;
            r.tables = designer::GetDocumentTables(doc);
            r.missingTables = designer::Catalogue().MissingTableNotes;
            r.tableList = designer::Catalogue().DocumentTableList;
            r.labels = designer::GetDocumentLabels(doc);
            r.refs = designer::GetDocumentLabelRefs(doc);
            r.formulas = designer::GetDocumentFormulas(doc);
            return r;
        };
        const Reading straight = read();
        Reading indexed, compiled;
        {
            // Lives to the end of this block, so both readings fall inside the same compile. The
            // second one shows that a page already read gives the same lists and notes as the
            // first time.
            designer::StoredPageReading compile;
            compiled = read();
            indexed = read();
        }
        for (const Reading* other : {&indexed, &compiled}) {
            SCOPED_TRACE(other == &indexed ? "kept inside a compile" : "inside a compile");
            EXPECT_EQ(straight.fields, other->fields);
            EXPECT_EQ(straight.missingFields, other->missingFields);
            EXPECT_EQ(straight.sec508, other->sec508);
            EXPECT_EQ(straight.tables, other->tables);
            EXPECT_EQ(straight.missingTables, other->missingTables);
            EXPECT_EQ(straight.tableList, other->tableList);
            EXPECT_EQ(straight.labels, other->labels);
            EXPECT_EQ(straight.refs, other->refs);
            EXPECT_EQ(straight.formulas, other->formulas);
        }
        // Null means that the expected list is left open and the case asks for agreement alone.
        if (fields) {
            EXPECT_EQ(straight.fields, fields);
        }
    }
};

// Each element carries a case of its own. STATE has spaces to be trimmed, the check box has a
// blank field name and no table, and TextBox_3 follows a missing TextBox_2 and so is never
// reached. The grid's cell lists start with a bar and are matched by position, so QTY and PRICE
// both get row 1.
const std::string kPage2 =
    "<DropDownBox_1><FieldName> STATE </FieldName><RowNumber> 0 </RowNumber><TableName> MAIN </TableName>"
    "<Sec508Refs>LBL(1)|LBL(2)</Sec508Refs></DropDownBox_1>\r\n"
    "<CheckBox_1><FieldName>  </FieldName><RowNumber>0</RowNumber><TableName></TableName></CheckBox_1>\r\n"
    "<TextBox_1><FieldName>CITY</FieldName><RowNumber>1</RowNumber><TableName>ADDR</TableName></TextBox_1>\r\n"
    "<TextBox_3><FieldName>AFTER_GAP</FieldName><RowNumber>0</RowNumber><TableName>GAP</TableName></TextBox_3>\r\n"
    "<GridBox_1><GridName>ITEMS</GridName><CellFieldNames>|QTY|PRICE</CellFieldNames>"
    "<CellRowNums>|1|1</CellRowNums></GridBox_1>\r\n";

TEST_F(Catalogues, FieldsReadLiveAndStoredPagesAndNoteMissingNames) {
    AddText("FIRST_NAME", "MAIN", 0, "LabelBox(1)|LabelBox(2)");
    // No field name is given, so this check box must appear in the notes and not in the list.
    pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10, .TableName = "MAIN"});
    StorePage2(kPage2);

    // A page gives an opening bar and then its entries, each followed by a bar. Page 1 gives
    // "|FIRST_NAME (0)|" and page 2 "|STATE (0)|CITY (1)|QTY (1)|PRICE (1)|", which is why two
    // bars meet between them. AFTER_GAP is absent because the text boxes end at the missing number
    // 2.
    EXPECT_EQ(designer::GetDocumentFields(doc),
              "|FIRST_NAME (0)||STATE (0)|CITY (1)|QTY (1)|PRICE (1)|");
    // This is a reference to the shared notes and not a copy, so the checks after the second
    // reading see what that reading left.
    const designer::CatalogueNotes& notes = designer::Catalogue();
    // The page being edited names its check boxes without "_", a stored page with it.
    EXPECT_EQ(notes.MissingFieldNotes,
              "Field name missing in CheckBox1 on page 1\r\nField name missing in CheckBox_1 on page 2\r\n");
    // Bars separate the entries here, so the bars between one field's references are turned into
    // "~". CITY has no references and keeps an empty entry, while grid cells and the nameless
    // check boxes have none.
    EXPECT_EQ(notes.FieldSec508List, "FIRST_NAME (0):LabelBox(1)~LabelBox(2)|STATE (0):LBL(1)~LBL(2)|CITY (1):|");

    // A second reading starts afresh, and the report form puts each entry on its own line.
    EXPECT_EQ(designer::GetDocumentFields(doc, "Yes"),
              "     Page 1: \r\nFIRST_NAME (0)\t\r\n\r\n     Page 2: \r\nSTATE (0)\t\r\nCITY (1)\t\r\n"
              "QTY (1)\t\r\nPRICE (1)\t\r\n\r\n");
    // The same two notes again and not four: a reading clears the old notes before it adds its
    // own.
    EXPECT_EQ(notes.MissingFieldNotes,
              "Field name missing in CheckBox1 on page 1\r\nField name missing in CheckBox_1 on page 2\r\n");
}

TEST_F(Catalogues, TablesOncePerPageWithFirstRow) {
    // CHILD is named with row 0 and then with row 1. It is listed once, and the table list below
    // keeps the first row, CHILD(0).
    AddText("A", "CHILD", 0);
    AddText("B", "CHILD", 1);
    AddText("C", "ILD", 0); // ends like CHILD, still a table of its own
    AddText("D", "", 0);
    StorePage2(kPage2);

    // ILD is listed although CHILD ends with it, so a match must cover the whole name between
    // bars. A grid counts under its GridName, which is how ITEMS gets in, and GAP is missing
    // because its text box follows a gap in the numbers.
    EXPECT_EQ(designer::GetDocumentTables(doc), "|CHILD|ILD||MAIN|ADDR|ITEMS|");
    const designer::CatalogueNotes& notes = designer::Catalogue();
    // TextBox_4 is the fourth AddText call, the one with an empty table. Unlike the field notes,
    // the table notes write the "_" for the edited page too.
    EXPECT_EQ(notes.MissingTableNotes,
              "Table name missing in TextBox_4 on page 1\r\nTable name missing in CheckBox_1 on page 2\r\n");
    // This list runs over both pages without a break between them and adds the row to each name.
    // ITEMS takes its 1 from the grid's cell rows.
    EXPECT_EQ(notes.DocumentTableList, "CHILD(0)|ILD(0)|MAIN(0)|ADDR(1)|ITEMS(1)");
    designer::GetDocumentTables(doc);
    // Asked a second time, the list must be built anew and not appended to the first one.
    EXPECT_EQ(notes.DocumentTableList, "CHILD(0)|ILD(0)|MAIN(0)|ADDR(1)|ITEMS(1)");
}

// A table named again after others on the same page is still listed once there, and a table of one page
// is listed afresh on the next; a name that is part of another (or holds a bar) is a table of its own.
TEST_F(Catalogues, TablesNamedAgainAndAgainAcrossPages) {
    // Page 1 names A and B twice each and must give "|A|B|", the first half of each expected text
    // below.
    for (const char* table : {"A", "B", "A", "B"})
        AddText("L", table, 1);
    struct Case {
        const char* what;
        std::vector<std::string> stored; // table of each text box of page 2, in order
        const char* tables;
    };
    // Tables come in the order of their first mention: B, A, B, C, A, C gives "|B|A|C|". In the
    // last case B and A|B already make "|B|A|B|", where A stands between bars, so the later plain
    // A adds nothing to the expected text.
    const Case cases[] = {
        {"repeats between others", {"B", "A", "B", "C", "A", "C"}, "|A|B||B|A|C|"},
        {"a name inside another", {"AB", "B", "A", "AB", "B"}, "|A|B||AB|B|A|"},
        {"a name holding a bar", {"B", "A|B", "A", "A|B"}, "|A|B||B|A|B|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string controls;
        for (std::size_t k = 0; k < c.stored.size(); ++k) {
            // Numbers run from 1 without a gap, since a missing number would end the text boxes
            // and hide the tables after it.
            const std::string n = "TextBox_" + std::to_string(k + 1);
            controls += "<" + n + "><FieldName>S</FieldName><RowNumber>1</RowNumber><TableName>" + c.stored[k] +
                        "</TableName></" + n + ">";
        }
        StorePage2(controls);
        EXPECT_EQ(designer::GetDocumentTables(doc), c.tables);
    }
}

// A stored page is read once while its bytes stay the same: the readings that follow each other in a
// wizard must still leave their own notes, and a page stored anew must be read anew.
TEST_F(Catalogues, ReadingsOfAnUnchangedPageRepeatTheirNotesAndAChangedPageIsReadAnew) {
    StorePage2(kPage2);
    // Page 1 has no controls here and contributes just its opening bar, hence the two bars at the
    // start.
    ASSERT_EQ(designer::GetDocumentFields(doc), "||STATE (0)|CITY (1)|QTY (1)|PRICE (1)|");
    EXPECT_EQ(designer::GetDocumentTables(doc), "||MAIN|ADDR|ITEMS|");
    const designer::CatalogueNotes& notes = designer::Catalogue();
    // The fields were read from the same bytes just before. The table reading must still leave its
    // own note, even if the page's elements are already at hand.
    EXPECT_EQ(notes.MissingTableNotes, "Table name missing in CheckBox_1 on page 2\r\n");
    EXPECT_EQ(notes.DocumentTableList, "MAIN(0)|ADDR(1)|ITEMS(1)");
    EXPECT_EQ(designer::GetDocumentFields(doc), "||STATE (0)|CITY (1)|QTY (1)|PRICE (1)|");
    // One note and not two: reading an unchanged page again replaces the earlier notes.
    EXPECT_EQ(notes.MissingFieldNotes, "Field name missing in CheckBox_1 on page 2\r\n");
    EXPECT_EQ(notes.FieldSec508List, "STATE (0):LBL(1)~LBL(2)|CITY (1):|");

    // New bytes for the same page. The lists must now name ZIP and POST, with nothing of the old
    // content left.
    StorePage2("<TextBox_1><FieldName>ZIP</FieldName><RowNumber>0</RowNumber><TableName>POST</TableName></TextBox_1>\r\n");
    EXPECT_EQ(designer::GetDocumentFields(doc), "||ZIP (0)|");
    EXPECT_EQ(designer::GetDocumentTables(doc), "||POST|");
    // The new text box has both a field and a table name, so the notes about the old check box
    // must be gone.
    EXPECT_EQ(notes.MissingFieldNotes, "");
    EXPECT_EQ(notes.MissingTableNotes, "");
}

// The label and push-button lists of a stored page are kept while its bytes stay the same; each
// reading asked twice gives the same list, and a page stored anew gives its own.
TEST_F(Catalogues, LabelAndButtonListsFollowTheStoredBytes) {
    struct Case {
        const char* what;
        std::string controls;
        const char *labels, *refs, *formulas;
    };
    // An empty label is left out of the texts but keeps its reference: Name alone in the first
    // list, LabelBox (1) and LabelBox (2) in the second. A button without a formula stays listed
    // with nothing after its "~". Texts and formulas lose their outer spaces, and tags inside a
    // label text are kept as they stand.
    const Case cases[] = {
        {"labels, one empty, and a button",
         "<LabelBox_1><Text> Name </Text></LabelBox_1>\r\n<LabelBox_2><Text></Text></LabelBox_2>\r\n"
         "<PushButton_1><Formula>InsertText:A (0)</Formula></PushButton_1>\r\n",
         "||Name|", "||LabelBox (1)|LabelBox (2)|", "||PushButton (1)~InsertText:A (0)|"},
        {"one label and two buttons, one without a formula",
         "<LabelBox_1><Text>City</Text></LabelBox_1>\r\n<PushButton_1><Formula> x </Formula></PushButton_1>\r\n"
         "<PushButton_2><Formula></Formula></PushButton_2>\r\n",
         "||City|", "||LabelBox (1)|", "||PushButton (1)~x|PushButton (2)~|"},
        {"a label text holding tags", "<LabelBox_1><Text><b>hi</b></Text></LabelBox_1>\r\n", "||<b>hi</b>|",
         "||LabelBox (1)|", "||"},
        {"neither", "", "||", "||", "||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorePage2(c.controls);
        // The second round asks about the same bytes, where a kept list may answer, and has to
        // give the same text.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(designer::GetDocumentLabels(doc), c.labels);
            EXPECT_EQ(designer::GetDocumentLabelRefs(doc), c.refs);
            EXPECT_EQ(designer::GetDocumentFormulas(doc), c.formulas);
        }
    }
    // These bytes do not inflate. Each of the three readings has to report that itself, although
    // lists of the earlier good bytes had been kept.
    doc.Pages().Item(2).SetCompressedText("not zlib");
    doc.Pages().Item(2).SetDecompressedSize(40);
    EXPECT_THROW(designer::GetDocumentLabels(doc), common::PageDataError);
    EXPECT_THROW(designer::GetDocumentLabelRefs(doc), common::PageDataError);
    EXPECT_THROW(designer::GetDocumentFormulas(doc), common::PageDataError);
}

TEST_F(Catalogues, DamagedStoredPageReachesTheCaller) {
    StorePage2(kPage2);
    // The result is not needed. The call gives the page a good reading that could wrongly be
    // reused once the bytes are damaged.
    designer::GetDocumentFields(doc);
    // Damaged after a good reading: the reading of the good bytes must not stand in for it.
    doc.Pages().Item(2).SetCompressedText("not zlib");
    doc.Pages().Item(2).SetDecompressedSize(40);
    EXPECT_THROW(designer::GetDocumentFields(doc), common::PageDataError);
    // Asked after the field reading has already failed: the table reading must fail too and not
    // return an empty or partial list.
    EXPECT_THROW(designer::GetDocumentTables(doc), common::PageDataError);
}

// The straight reading and the indexed one agree on clean pages and on the odd shapes a damaged or
// hand-edited page can take.
TEST_F(Catalogues, StraightReadingAgreesWithTheIndexedOne) {
    // A complete text box that the cases below place before, after or between odd elements. It
    // yields "A (1)" wherever it is still reached.
    const std::string tb1 = "<TextBox_1><FieldName>A</FieldName><RowNumber>1</RowNumber><TableName>T</TableName></TextBox_1>";
    struct Case {
        const char* what;
        std::string controls;
        const char* fields; // what both readings give
    };
    // An element runs from its opening tag to the first closing tag of that name. In "a property
    // named as its element" it therefore ends after "in", before FieldName, and no field is found.
    // A closing tag ahead of its opening tag also gives nothing. A missing RowNumber leaves the
    // brackets empty, as in "C ()", and "TextBox_01" is not taken for "TextBox_1".
    const Case cases[] = {
        {"clean, with a gap in the numbers", kPage2, "||STATE (0)|CITY (1)|QTY (1)|PRICE (1)|"},
        {"a value holding tags",
         "<TextBox_1><FieldName>A</FieldName><Text>x<b>y</b></Text><RowNumber>2</RowNumber></TextBox_1>", "||A (2)|"},
        {"a property never closed", "<TextBox_1><FieldName>A</FieldName><Left>5<RowNumber>3</RowNumber></TextBox_1>",
         "||A (3)|"},
        {"the same number twice, the first winning",
         tb1 + "<TextBox_1><FieldName>B</FieldName></TextBox_1><TextBox_2><FieldName>C</FieldName></TextBox_2>",
         "||A (1)|C ()|"},
        {"numbers out of order", "<TextBox_2><FieldName>B</FieldName></TextBox_2>" + tb1, "||A (1)|B ()|"},
        {"an empty element ends the kind", "<TextBox_1></TextBox_1><TextBox_2><FieldName>B</FieldName></TextBox_2>",
         "||"},
        {"a leading zero is another name", "<TextBox_01><FieldName>Z</FieldName></TextBox_01>" + tb1, "||A (1)|"},
        {"a property named as its element",
         "<TextBox_1><TextBox_1>in</TextBox_1><FieldName>A</FieldName></TextBox_1>", "||"},
        {"a stray closing tag first", "</TextBox_1>" + tb1, "||"},
        {"an element never closed", "<TextBox_1><FieldName>A</FieldName>", "||"},
        {"a property twice, the first winning",
         "<TextBox_1><FieldName>A</FieldName><FieldName>B</FieldName></TextBox_1>", "||A ()|"},
        {"text and a stray \">\" between properties",
         "<TextBox_1> x > <FieldName>A</FieldName> y </TextBox_1>", "||A ()|"},
        {"other elements holding tags",
         "<LabelBox_1><Text><b>hi</b></Text></LabelBox_1>" + tb1 + "<PushButton_1><Formula>a<b</Formula></PushButton_1>",
         "||A (1)|"},
        {"a grid with fewer rows than cells",
         "<GridBox_1><GridName> G </GridName><CellFieldNames>|A|B</CellFieldNames><CellRowNums>|1</CellRowNums>"
         "</GridBox_1>",
         "||A (1)|B ()|"},
        {"a name too long to be indexed",
         "<TextBox_1><" + std::string(65, 'X') + ">v</" + std::string(65, 'X') + "><FieldName>A</FieldName></TextBox_1>",
         nullptr},
        {"a tag with no end", "<TextBox_1><FieldName>A</FieldName></TextBox_1><Oops", "||A ()|"},
        {"labels and buttons of every shape",
         "<LabelBox_2><Text>second</Text></LabelBox_2><LabelBox_1><Text> a </Text><Text>b</Text></LabelBox_1>"
         "<PushButton_1><Left>1</Left><Formula>x<y</Formula></PushButton_1><PushButton_3><Formula>z</Formula>"
         "</PushButton_3>" + tb1,
         "||A (1)|"},
        {"a label never closed", tb1 + "<LabelBox_1><Text>a</Text>", "||A (1)|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the whole page, so no element of the previous one can reach this
        // comparison.
        StorePage2(c.controls);
        ExpectBothReadingsAgree(c.fields);
    }
}

// The controls block runs from the first "<CONTROLS>" to the first "</CONTROLS>" wherever that stands:
// the straight reading finds its end as it reads the elements and must agree with the index, which
// cuts the block out first.
TEST_F(Catalogues, StraightReadingEndsTheControlsBlockWhereTheIndexDoes) {
    const std::string tb1 = "<TextBox_1><FieldName>A</FieldName><RowNumber>1</RowNumber><TableName>T</TableName></TextBox_1>";
    // The marker for reading too far: where tb2 stands behind the end of the block, a "B (0)" in
    // the list would mean that the reading did not stop there.
    const std::string tb2 = "<TextBox_2><FieldName>B</FieldName><RowNumber>0</RowNumber><TableName>U</TableName></TextBox_2>";
    const std::string head = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n";
    struct Case {
        const char* what;
        std::string page;
        const char* fields;
    };
    // The cases with a fixed list show the rule plainly: tb2 in a footer or in a second block is
    // ignored, and elements outside a block give "||". Those with a null list put the end tag
    // inside a value, a property or an opening tag, or leave it out, and ask just that both
    // readings treat it alike.
    const Case cases[] = {
        {"elements after the block", head + "<CONTROLS>" + tb1 + "</CONTROLS>\r\n<FOOTER>" + tb2 + "</FOOTER>",
         "||A (1)|"},
        {"a second block", head + "<CONTROLS>" + tb1 + "</CONTROLS><CONTROLS>" + tb2 + "</CONTROLS>", "||A (1)|"},
        {"no block", head + tb1, "||"},
        {"a block never closed", head + "<CONTROLS>" + tb1, nullptr},
        {"a closing tag before the block", "</CONTROLS>" + head + "<CONTROLS>" + tb1 + "</CONTROLS>", nullptr},
        {"the end inside a value", head + "<CONTROLS><TextBox_1><FieldName>A</FieldName><Text>x</CONTROLS>y</Text>"
                                          "</TextBox_1>" + tb2 + "</CONTROLS>", nullptr},
        {"the end closing a property", head + "<CONTROLS><TextBox_1><FieldName>A</FieldName><CONTROLS>x</CONTROLS>"
                                              "</TextBox_1>" + tb2 + "</CONTROLS>", nullptr},
        {"the end inside an element holding tags",
         head + "<CONTROLS><TextBox_1><Text>x<b>y</b></CONTROLS></Text><FieldName>A</FieldName></TextBox_1>" + tb2 +
             "</CONTROLS>",
         nullptr},
        {"the end inside another element",
         head + "<CONTROLS><LabelBox_1><Text>a</CONTROLS>b</Text></LabelBox_1>" + tb1 + "</CONTROLS>", nullptr},
        {"the end between a property and its element's end",
         head + "<CONTROLS><TextBox_1><FieldName>A</FieldName></CONTROLS></TextBox_1>" + tb2, nullptr},
        {"the end inside an opening tag", head + "<CONTROLS>" + tb1 + "<TextBox_2</CONTROLS>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stores the text directly, as StorePage2 would wrap it in a CONTROLS block of its own and
        // spoil the cases about where the block starts and ends.
        doc.Pages().Item(2).StorePageText(c.page);
        ExpectBothReadingsAgree(c.fields);
    }
}

// Every kind's elements and values over pages of every shape, as the page's CONTROLS read through the
// tag index give them, each entry found by number and its values by the entry's own index; a page that
// does not inflate is refused.
TEST_F(Catalogues, EveryKindReadAsThroughTheIndex) {
    // Has all four grid values, written in a different order from the one they are read in, so a
    // reader that returned them in page order would fail the last check.
    const std::string grid = "<GridBox_1><GridName>G</GridName><CellFieldNames>|A|B</CellFieldNames><CellRowNums>|1|2"
                             "</CellRowNums><CellTableNames>|T|U</CellTableNames></GridBox_1>";
    const std::string cases[] = {
        kPage2,
        grid + "<GridBox_2><CellTableNames>|V</CellTableNames><GridName>H</GridName></GridBox_2>",
        "<DropDownBox_1><Sec508Refs>LBL^L</Sec508Refs><TableName>T</TableName><FieldName>D</FieldName></DropDownBox_1>"
        "<CheckBox_1><RowNumber>3</RowNumber><FieldName>C</FieldName></CheckBox_1>",
        "<LabelBox_1><Text>a<b>c</b></Text></LabelBox_1><LabelBox_2><Left>5</Left></LabelBox_2>"
        "<PushButton_1><Formula>InsertText:A (0)</Formula></PushButton_1><PushButton_2></PushButton_2>"
        "<PushButton_3><Formula>after a gap</Formula></PushButton_3>",
        "<TextBox_1><FieldName>A</FieldName></TextBox_1></TextBox_1><LabelBox_1><Text>t</Text></LabelBox_1>",
        "<LabelBox_1><Text>a</Text><Text>b</Text></LabelBox_1><LabelBox_1><Text>c</Text></LabelBox_1>",
        "<TextBox_1><FieldName>A</FieldName><CONTROLS>x</CONTROLS></TextBox_1>",
        "<PushButton_1><Formula>a</Formula>",
        "",
    };
    using common::page::Kind;
    // The names stand in the order in which the stored elements must give their values. Labels and
    // buttons have a single value, so their other three names stay empty.
    struct Taken {
        Kind kind;
        std::array<std::string_view, 4> names;
    };
    // The order of the rows fixes the positions in the result: the grid is the fourth row, which
    // the check further down uses as kinds[3].
    const Taken taken[] = {
        {Kind::DropDownBox, {"FieldName", "RowNumber", "Sec508Refs", "TableName"}},
        {Kind::CheckBox, {"FieldName", "RowNumber", "Sec508Refs", "TableName"}},
        {Kind::TextBox, {"FieldName", "RowNumber", "Sec508Refs", "TableName"}},
        {Kind::GridBox, {"CellFieldNames", "CellRowNums", "GridName", "CellTableNames"}},
        {Kind::LabelBox, {"Text"}},
        {Kind::PushButton, {"Formula"}},
    };
    using Kinds = std::vector<std::vector<std::array<std::string, 4>>>;
    const auto read = [&](bool inCompile) {
        // The optional keeps the compile open for the whole reading when it is wanted. Being
        // declared before `page`, it is destroyed after it.
        std::optional<designer::StoredPageReading> compile;
        if (inCompile)
            compile.emplace();
        const designer::StoredPage& p = doc.Pages().Item(2);
        const auto page = designer::StoredElements(p.CompressedText(), p.DecompressedSize());
        Kinds kinds;
        for (const Taken& t : taken) {
            auto& elements = kinds.emplace_back();
            // The values are copied into strings because the stored elements go out of scope when
            // this function returns.
            for (const designer::StoredPageElements::Values& v : page->Of(t.kind))
                elements.push_back({std::string(v[0]), std::string(v[1]), std::string(v[2]), std::string(v[3])});
        }
        return kinds;
    };
    // Works out the expected values from the plain text, without compressing or storing it. The
    // wrapper must match the one in StorePage2, or the two sides would read different pages.
    const auto byIndex = [&](const std::string& controls) {
        const std::string text = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n" + controls + "</CONTROLS>\r\n";
        const common::page::TagIndex page(text, common::page::TagIndex::Scan::Runs);
        // An own copy of the block, which stays alive while its entries are visited in the loop.
        const std::string block(page.Value("CONTROLS"));
        Kinds kinds;
        for (const Taken& t : taken) {
            auto& elements = kinds.emplace_back();
            common::page::ControlEntries(block).Each(t.kind, [&](const common::page::TagIndex& entry, int) {
                std::array<std::string, 4>& values = elements.emplace_back();
                // Unused names are skipped and their values stay empty, so the reading under test
                // must also leave those places empty.
                for (std::size_t i = 0; i < 4; ++i)
                    if (!t.names[i].empty())
                        values[i] = std::string(entry.Value(t.names[i]));
            });
        }
        return kinds;
    };
    for (const std::string& controls : cases) {
        SCOPED_TRACE(controls);
        StorePage2(controls);
        const Kinds expected = byIndex(controls);
        EXPECT_EQ(read(false), expected);
        // The same page inside a compile: the way of reading may differ, the elements and their
        // order may not.
        EXPECT_EQ(read(true), expected);
    }
    // A grid gives its four values in their order.
    StorePage2(grid);
    const auto kinds = read(false);
    // Stops the test before the element is accessed below if the grid was not found, or was found
    // more than once.
    ASSERT_EQ(kinds[3].size(), 1u);
    // Rows before name: the third place is GridName and the fourth the cell tables, although the
    // page text starts with the name.
    EXPECT_EQ(kinds[3][0], (std::array<std::string, 4>{"|A|B", "|1|2", "G", "|T|U"}));

    doc.Pages().Item(2).SetCompressedText("not zlib");
    doc.Pages().Item(2).SetDecompressedSize(40);
    // Neither way of reading may pass the damage off as a page without elements; both must throw.
    EXPECT_THROW(read(false), common::PageDataError);
    EXPECT_THROW(read(true), common::PageDataError);
}

} // namespace

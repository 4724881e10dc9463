// The field rows of a configuration against its catalogue, and a section's table aligned with its
// fields in an SQLite target; and a configuration on the file the processor stores returned forms in.
#include "ConfigurationsFixture.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"

#include "ProcessorRun.h"

#include <QSqlQuery>

using namespace consoletest;
using console::Catalogue;

namespace {

// Gives a test a configuration row to map onto. The id is read back as the highest ConfigID, so
// the insert must come directly before it: another insert in between would hand back the wrong
// row. A test can call it repeatedly, as the foreign-table cases do, and work on a fresh
// configuration each time. The default brand is the text the tests later expect back from
// OpenConfigDatabase.
long NewConfiguration(const char* dsn = "Lite", const char* brand = "SQLite") {
    console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_DSN, ODBC_Brand) VALUES ('Survey', ?, ?)", {dsn, brand});
    QSqlQuery q = console::RunWorkflow("SELECT MAX(ConfigID) FROM Configurations");
    q.next();
    return q.value(0).toLongLong();
}

// A parent table and a child table whose fields include names that only look like system fields.
Catalogue GridCatalogue() {
    // An entry reads name, table, row, type letter, width, with the row and width as texts.
    // Sweater and Swift begin with the letters sw but lack the underscore; sw_note has the full
    // prefix without being one of the SystemFields.
    Catalogue c = {{"Title", "Main", "0", "L", "30"},
                   {"Sweater", "Items", "2", "L", "10"},
                   {"Swift", "Items", "1", "I", "0"},
                   {"sw_note", "Items", "3", "L", "10"}};
    // The system fields follow the form's own fields, Main's before those of Items. The expected
    // list in the first test depends on this order.
    for (const char* t : {"Main", "Items"})
        for (auto& e : console::SystemFields(t))
            c.push_back(e);
    return c;
}

// Flattens a match row to one text, such as Items.Sweater.2C for row 2 of a child table or
// Main.Title.0P for row 0 of a parent. A single vector comparison then covers order, names, row
// number and parent flag together.
std::vector<std::string> RowsOf(long config) {
    std::vector<std::string> out;
    for (const auto& r : console::MatchRows(config))
        out.push_back(r.formTable + "." + r.formField + "." + std::to_string(r.formRow) + (r.isParent ? "P" : "C"));
    return out;
}

} // namespace

class Mapping : public ConfigurationsTest {};

// The rule for row numbers shows in three look-alikes: Sweater keeps its catalogued row 2 and
// Swift its row 1, while sw_note, catalogued on row 3, is stored on row 1. In a child table the
// prefix with its underscore is what moves a field to row 1, so a looser test for sw would also
// move Sweater.
TEST_F(Mapping, ChildTablesSystemRowsBelongToRowOneAndLookAlikesKeepTheirRows) {
    const long config = NewConfiguration();
    EXPECT_TRUE(console::HasMappingChanged(config, GridCatalogue())); // no rows yet
    console::MapFields(config, GridCatalogue());
    EXPECT_EQ(RowsOf(config),
              (std::vector<std::string>{"Main.Title.0P", "Items.Sweater.2C", "Items.Swift.1C", "Items.sw_note.1C",
                                        "Main.sw_Name_of_Returned_Form.0P", "Main.sw_ID_of_Returner.0P",
                                        "Main.sw_Date_of_Return.0P", "Main.sw_Form_ID.0P",
                                        "Items.sw_Name_of_Returned_Form.1C", "Items.sw_ID_of_Returner.1C",
                                        "Items.sw_Date_of_Return.1C", "Items.sw_Form_ID.1C"}));
    // The same form again is no change, so Page 3's links stay.
    EXPECT_FALSE(console::HasMappingChanged(config, GridCatalogue()));
    // A case alters one thing in a copy of the mapped catalogue. Index 0 is Title and index 1 is
    // Sweater, so "row changed" moves Sweater from row 2 to row 3. Reordering GridCatalogue would
    // silently change what these cases test.
    struct Case {
        const char* what;
        std::function<void(Catalogue&)> change;
    };
    const Case cases[] = {
        {"field added", [](Catalogue& c) { c.insert(c.begin(), {"Extra", "Main", "0", "L", "5"}); }},
        {"field removed", [](Catalogue& c) { c.erase(c.begin()); }},
        {"field renamed", [](Catalogue& c) { c[0].name = "Heading"; }},
        {"type changed", [](Catalogue& c) { c[0].type = "U"; }},
        {"table changed", [](Catalogue& c) { c[0].table = "Other"; }},
        {"row changed", [](Catalogue& c) { c[1].row = "3"; }},
    };
    for (const Case& k : cases) {
        // A fresh copy per case keeps the changes from adding up; otherwise the first one would
        // make the later cases pass by itself.
        Catalogue c = GridCatalogue();
        k.change(c);
        EXPECT_TRUE(console::HasMappingChanged(config, c)) << k.what;
    }
}

// MapFields replaces a configuration's rows, so a failure halfway could leave it with neither the
// old set nor the new one. The old rows are compared by id and by link state after the failure.
TEST_F(Mapping, ARebuildThatFailsLeavesTheOldRows) {
    const long config = NewConfiguration();
    console::MapFields(config, GridCatalogue());
    // Linking comes before the snapshot, so the isMatched values compared at the end include what
    // AutoLink set.
    console::AutoLink(config, "Main");
    const auto before = console::MatchRows(config);
    // A trigger refuses the fourth new row: the rebuild is one transaction, so nothing of it stays.
    console::RunWorkflow("CREATE TRIGGER refuse BEFORE INSERT ON FormDatabaseMatch WHEN NEW.FormFieldName = 'Swift' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // In SQLite, RAISE(ABORT) undoes just the statement that failed and leaves the surrounding
    // transaction open. The rows handled before Swift therefore go back only because the whole
    // rebuild is rolled back when the error is passed on.
    EXPECT_THROW(console::MapFields(config, GridCatalogue()), console::DatabaseError);
    const auto after = console::MatchRows(config);
    // The sizes must agree before the loop indexes both vectors, hence ASSERT here and EXPECT
    // inside the loop.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Equal ids show that the original rows are back, where equal names alone would also fit
        // rows that had been written again.
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].isMatched, before[i].isMatched);
    }
}

// Four situations meet in one table: Title is narrower than its field, Count has another type,
// Code is absent, and Kept belongs to no field. The adding of Code is the one change expected.
TEST_F(Mapping, AlignmentAddsWithTheCreationsWidthAndNeverChangesAnSQLiteColumn) {
    const long config = NewConfiguration();
    // OpenConfigDatabase is given no configuration id, so the current one has to be set before the
    // call.
    console::CurrentConfigID = config;
    console::MapFields(config, {{"Title", "Main", "0", "L", "30"}, {"Code", "Main", "0", "L", "0"},
                                {"Count", "Main", "0", "I", "0"}});
    ASSERT_EQ(console::OpenConfigDatabase({}, {}), "SQLite");
    QSqlDatabase db = console::TargetConnection();
    QSqlQuery make(db);
    // Built by hand to disagree with the mapping: Title holds 10 characters where the field has
    // 30, and Count is a text where the field has the type I.
    ASSERT_TRUE(make.exec("CREATE TABLE Main (sw_Main_ID INTEGER PRIMARY KEY, Title VARCHAR(10), Count TEXT, Kept TEXT)"));
    ASSERT_TRUE(make.exec("INSERT INTO Main (Title, Count, Kept) VALUES ('a', '1', 'k')"));
    console::EqualizeTableAndFormFields(db, "SQLite", config, "Main");
    // A column becomes name, type letter and size, for example "Title L10" for VARCHAR(10) or
    // "Count U0" for TEXT, so an altered width or type would show up as well as a new column.
    std::vector<std::string> columns;
    for (const auto& c : console::TargetColumns(db, console::Dialect::SQLite, "Main"))
        columns.push_back(c.name + " " + c.letter + std::to_string(c.size));
    // Code had no width stored: it gets 150, not a column of no width. The system fields are added as
    // texts of 255; Title and Count would change, which SQLite cannot do, so they stay and are logged.
    EXPECT_EQ(columns, (std::vector<std::string>{"sw_Main_ID I0", "Title L10", "Count U0", "Kept U0", "Code L150"}));
    const std::string log = FileText(working() + "Console.log");
    EXPECT_NE(log.find("The column Title of Main would change"), std::string::npos) << log;
    EXPECT_NE(log.find("The column Count of Main would change"), std::string::npos);
    // The row written before the alignment is read again, because a table that was dropped and
    // built anew could show the same columns without its data.
    QSqlQuery rows(db);
    ASSERT_TRUE(rows.exec("SELECT Title, Kept FROM Main"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), "a");
    EXPECT_EQ(rows.value(1).toString(), "k");
}

// The section name carries a quote and a second statement. Put into a CREATE TABLE unchecked, it
// could end the name early and drop Kept.
TEST_F(Mapping, ASectionNameThatFailsTheNameRuleMakesNoTable) {
    const long config = NewConfiguration();
    console::CurrentConfigID = config;
    console::MapFields(config, {{"Title", "Main\"; DROP TABLE Kept; --", "0", "L", "30"}});
    ASSERT_EQ(console::OpenConfigDatabase({}, {}), "SQLite");
    QSqlQuery make(console::TargetConnection());
    // Kept is the table the section name tries to drop. It must be the whole listing afterwards,
    // which shows both that the drop did not run and that no table was made for the section.
    ASSERT_TRUE(make.exec("CREATE TABLE Kept (x TEXT)"));
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // The refusal reaches the person as one message; the call itself still returns true, so the
    // result alone does not tell whether a table was made.
    EXPECT_TRUE(console::MakeMapSection(console::TargetConnection(), "SQLite", config, "Main\"; DROP TABLE Kept; --"));
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in Create Table in SQL");
    EXPECT_EQ(console::ListTargetTablesFor(console::TargetConnection(), "SQLite", ""), std::vector<std::string>{"Kept"});
}

// The processor and the console share one SQLite file here. The first returned form creates the
// processor's tables, the console adds its own table to the file, and a second returned form shows
// that the processor can still store there.
TEST_F(Mapping, AConfigurationOnTheProcessorsFileMakesItsTableBesideTheProcessors) {
    const std::string folder = shared() + "/processor/";
    QDir().mkpath(QString::fromStdString(folder));
    // The table listing below is compared exactly, so a database left in the shared folder would
    // spoil it.
    QFile::remove(QString::fromStdString(folder + "Survey.db"));
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.databaseName = "Survey";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Title", "main", "Ann"))};
    const std::string returned = folder + "returned.kwf";
    // Both calls use the same plan and folder and differ in the form's id alone, so the second
    // form belongs to the same workflow as the first.
    auto store = [&](const std::string& guid) { StoreReturned(plan, folder, returned, guid); };
    // Stored before Page 3 opens, since Page 3 is expected to list Survey_main among the existing
    // tables.
    store("GUID-1");
    // The configuration is saved through Page 2 on the processor's file.
    testdocs::Write(tmp.str() + "/survey.kwf", testdocs::Document(plan));
    auto* p2 = OpenPage2();
    ASSERT_NE(p2, nullptr);
    FillNewConfiguration(p2, tmp.str() + "/survey.kwf", "Returned");
    {
        // The script holds no answers because saving is expected to raise no question.
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    auto* p3 = OpenPage3(p2);
    ASSERT_NE(p3, nullptr);
    ASSERT_NE(p3->cboDatabaseTables->findText("Survey_main"), -1);
    p3->cboDatabaseTables->setCurrentIndex(p3->cboDatabaseTables->findText("Survey_main"));
    p3->cboDatabaseTables_Click();
    std::vector<std::string> listed;
    for (int i = 0; i < p3->lvDataFields->topLevelItemCount(); ++i)
        listed.push_back(p3->lvDataFields->topLevelItem(i)->text(0).toStdString());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Title"), listed.end());
    // rfind with start 0 can match at the beginning alone, so the result is 0 exactly when the
    // name starts with sw_.
    for (const std::string& c : listed)
        EXPECT_NE(c.rfind("sw_", 0), 0u) << c; // the system columns are not offered
    p3->cboFormTables->setCurrentIndex(p3->cboFormTables->findText("main"));
    p3->cboFormTables_Click();
    {
        common::DialogScript none;
        p3->cmdMakeTable_Click();
    }
    std::vector<std::string> tables = console::ListTargetTablesFor(console::TargetConnection(), "SQLite", "");
    // Sorted by bytes, so the capital S of Survey_main comes before main; the order in which the
    // tables are listed is not tested here.
    std::sort(tables.begin(), tables.end());
    // its own table beside the processor's two
    EXPECT_EQ(tables, (std::vector<std::string>{"Survey_main", "main", "sw_StoredDocuments"}));
    std::vector<std::string> boxes;
    for (int i = 0; i < p3->cboDatabaseTables->count(); ++i)
        boxes.push_back(p3->cboDatabaseTables->itemText(i).toStdString());
    // Compared unsorted, unlike the listing above, so the order in the box is part of the
    // expectation.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Survey_main", "sw_StoredDocuments", "main"})); // alphabetical
    // Page 3 is left and the target released before the processor writes again, so the console
    // holds no connection to the file while the second form is stored.
    console::modContainer::GoPriorPage(p3);
    Flush();
    console::ReleaseTarget();
    store("GUID-2");
    ASSERT_TRUE(console::OpenTarget("Returned", "", "", nullptr));
    QSqlQuery q(console::TargetConnection());
    // Both ids in Survey_main show that the processor kept to its own table after the console had
    // made main beside it.
    ASSERT_TRUE(q.exec("SELECT sw_Form_ID FROM Survey_main ORDER BY sw_Form_ID"));
    std::vector<std::string> ids;
    while (q.next())
        ids.push_back(q.value(0).toString().toStdString());
    EXPECT_EQ(ids, (std::vector<std::string>{"GUID-1", "GUID-2"}));
}

namespace {

// Names alone, in table order, for tests that ask which columns exist; types and widths are left
// to the alignment test.
std::vector<std::string> ColumnsOf(QSqlDatabase db, const std::string& table) {
    std::vector<std::string> out;
    for (const auto& c : console::TargetColumns(db, console::Dialect::SQLite, table))
        out.push_back(c.name);
    return out;
}

} // namespace

// A table that another application made, named as the section but in another case: Make/Map says so and
// offers it, then says which columns it would add and changes it only on a second Yes.
TEST_F(Mapping, AForeignTableOfTheSectionsNameInAnotherCaseChangesOnlyWhenThePersonSaysSo) {
    // The answers are given in the order of the questions: first whether to take the table whose
    // name differs in case, then whether to change it. A No at either point must leave the columns
    // and the section's rows as they were.
    struct Case {
        const char* what;
        std::vector<common::MsgAnswer> answers;
        bool made;
        std::vector<std::string> columns; // of Items afterwards
        std::string linkedTo;             // the DB_Table of the section's rows
    } cases[] = {
        {"the other case declined", {common::MsgAnswer::No}, false, {"Code", "Label"}, ""},
        {"the change declined", {common::MsgAnswer::Yes, common::MsgAnswer::No}, false, {"Code", "Label"}, ""},
        {"both taken",
         {common::MsgAnswer::Yes, common::MsgAnswer::Yes},
         true,
         {"Code", "Label", "Title", "Count", "sw_Name_of_Returned_Form", "sw_ID_of_Returner", "sw_Date_of_Return",
          "sw_Form_ID"},
         "Items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long config = NewConfiguration();
        console::CurrentConfigID = config;
        console::Catalogue fields = {{"Title", "ITEMS", "0", "L", "30"}, {"Count", "ITEMS", "0", "I", "0"}};
        // The system fields are mapped too, so the second question has to name columns such as
        // sw_Form_ID along with Title and Count.
        for (auto& e : console::SystemFields("ITEMS"))
            fields.push_back(e);
        console::MapFields(config, fields);
        ASSERT_EQ(console::OpenConfigDatabase({}, {}), "SQLite");
        QSqlDatabase db = console::TargetConnection();
        QSqlQuery make(db);
        // The result is not checked because the first turn may have no Items to drop. Later turns
        // find the table of the turn before, which may already have been widened.
        make.exec("DROP TABLE Items");
        ASSERT_TRUE(make.exec("CREATE TABLE Items (Code TEXT, Label TEXT)"));
        common::DialogScript script;
        for (common::MsgAnswer a : c.answers)
            script.answer(a);
        std::string target;
        EXPECT_EQ(console::MakeMapSection(db, "SQLite", config, "ITEMS", &target), c.made);
        // As many questions as answers: a No to the first question ends the exchange, so the
        // second must not appear.
        ASSERT_EQ(script.asked().size(), c.answers.size());
        EXPECT_EQ(script.asked()[0].title, "A Table of the Same Name in Another Case");
        EXPECT_TRUE(script.asked()[0].text.contains("a table Items, whose name differs from the section ITEMS only in case"))
            << script.asked()[0].text.toStdString();
        if (c.answers.size() > 1) {
            const QString& ask = script.asked()[1].text;
            EXPECT_EQ(script.asked()[1].title, "Change a Table of Another Application?");
            EXPECT_EQ(script.asked()[1].buttons, common::MsgButtons::YesNo);
            // A column is looked for as an indented line of its own, so its name elsewhere in the
            // message does not count.
            for (const char* column : {"Title", "Count", "sw_Form_ID"})
                EXPECT_TRUE(ask.contains(QString("    ") + column + "\r\n")) << column << "\n" << ask.toStdString();
        }
        EXPECT_EQ(ColumnsOf(db, "Items"), c.columns);
        // SQLite compares table names without regard to case, so ITEMS cannot stand beside Items;
        // the section has to use the existing table or none.
        EXPECT_EQ(console::ListTargetTablesFor(db, "SQLite", ""), std::vector<std::string>{"Items"}) << "no second table";
        // Rows are linked when the table was really taken over; after a refusal their dbTable
        // stays empty.
        for (const auto& r : console::SectionRows(config, "ITEMS"))
            EXPECT_EQ(r.dbTable, c.linkedTo) << r.formField;
        if (c.made)
            EXPECT_EQ(target, "Items");
        // The next turn opens the database again for another configuration, so this connection is
        // given up first.
        console::ReleaseTarget();
    }
}

// A table that Make/Map made itself (it holds the system's columns) is aligned without a question.
TEST_F(Mapping, ATableOfTheSystemsOwnIsAlignedWithoutAQuestion) {
    const long config = NewConfiguration();
    console::CurrentConfigID = config;
    console::MapFields(config, {{"Title", "Main", "0", "L", "30"}, {"Count", "Main", "0", "I", "0"}});
    ASSERT_EQ(console::OpenConfigDatabase({}, {}), "SQLite");
    QSqlDatabase db = console::TargetConnection();
    // The column sw_Main_ID marks the table as the system's own, which is what separates this case
    // from the foreign Items above.
    ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE Main (sw_Main_ID INTEGER PRIMARY KEY, Title VARCHAR(30))"));
    common::DialogScript script;
    EXPECT_TRUE(console::MakeMapSection(db, "SQLite", config, "Main"));
    // GoogleTest evaluates the streamed text when the expectation fails, and then there is at
    // least one question, so index 0 is valid.
    EXPECT_TRUE(script.asked().empty()) << script.asked()[0].text.toStdString();
    EXPECT_EQ(ColumnsOf(db, "Main"), (std::vector<std::string>{"sw_Main_ID", "Title", "Count"}));
}

// Processing runs over a folder and the inbox, filing with suffixes and clash numbers, and the
// command line.
#include "FormDocuments.h"
#include "SavedForms.h"

#include "processor/CommandLine.h"
#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include "common/dialogs/Dialogs.h"
#include "tests/support/KilledWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

using namespace processor;
using testdocs::PageText;
using testdocs::TextBox;

namespace {

// Builds a good return with one page and one text box. Its Answer is the given value, so Doc("1")
// becomes a row of Survey_main with Answer '1'. The GUID is made from the value as well, so two
// documents in a test differ in both.
std::string Doc(const std::string& value, const std::string& workflow = "Survey") {
    testdocs::DocumentPlan s;
    s.workflow = workflow;
    s.guid = "G-" + value;
    s.pages = {PageText(TextBox(1, "Answer", "Main", value))};
    return testdocs::Document(s);
}

// The body is locked with a password and the marker says so. A run whose password list has no
// entry for the workflow therefore rejects the document as StatusNeedsPassword; no table is filled
// from it until the list holds the password.
std::string Protected(const std::string& workflow) {
    testdocs::DocumentPlan s;
    s.workflow = workflow;
    s.passwordMarker = true;
    s.bodyPassword = "secret";
    s.pages = {PageText(TextBox(1, "Answer", "Main", "p"))};
    return testdocs::Document(s);
}

// A database name that holds a NUL: "config.ini" to a file system, "config.ini.db" once cleaned.
std::string NulDatabaseName() {
    testdocs::DocumentPlan plan;
    plan.guid = "G-nul";
    // The length has to be given: 10 characters of "config.ini", the NUL and 3 of ".db" make 14.
    // Built from the literal alone, the string would end at the NUL and the test would lose its
    // point.
    plan.databaseName = std::string("config.ini\0.db", 14);
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", "nul"))};
    return testdocs::Document(plan);
}

// One pass over a folder on this machine.
RunSettings FolderRun(const std::string& folder) {
    // The shown address and the kind are both filled because the start checks refuse a run that
    // lacks either of them. The interval is "0" so that the call returns after its pass.
    RunSettings s;
    s.address = folder;
    s.shownAddress = folder;
    s.kind = "My PC or LAN";
    s.interval = "0";
    return s;
}

// Gives the first column of the first row as a number. The result stays -1 when the database
// cannot be opened or the query fails, for example because the table does not exist yet, so a
// missing table is never mistaken for an empty one.
int CountRows(const std::string& dbPath, const std::string& sql) {
    int n = -1;
    {
        // The connection and the query live in a block of their own. Qt wants every object that
        // uses a named connection gone before removeDatabase, and the name "count" must be free
        // again for the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(QString::fromStdString(dbPath));
        db.open();
        QSqlQuery q(db);
        if (q.exec(QString::fromStdString(sql)) && q.next())
            n = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("count");
    return n;
}

// Runs the program with a home folder of its own; gives its exit code, or -1 when it does not end.
int RunSortwright(const testsupport::TempFolder& home, const QStringList& arguments, std::string* errors) {
    // The program gets 60 seconds. On a timeout the error text is left as it was, and the QProcess
    // destructor ends the program that is still running.
    QProcess program;
    testdocs::StartInHome(program, SORTWRIGHT_PATH, home, arguments);
    if (!program.waitForFinished(60000))
        return -1;
    *errors = program.readAllStandardError().toStdString();
    return program.exitCode();
}

// The order of the members matters: the processor is built from the path of the working folder, so
// the folder must come first. Being last, the processor is also destroyed first, while its folder
// and the dialog script still exist.
struct Run : ::testing::Test {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    Processor processor{wf.path};
};

} // namespace

// One document for each verdict, put in a source folder, and one good document already waiting in
// the inbox. A run over a folder takes up the inbox too, which is why three rows are expected from
// a.kwf, b.KWF and c.kwf.
TEST_F(Run, FolderRunFilesEveryDocumentByItsVerdict) {
    testsupport::TempFolder lan;
    const std::string folder = lan.str() + "/";
    testdocs::Write(folder + "a.kwf", Doc("1"));
    testdocs::Write(folder + "b.KWF", Doc("2"));
    testdocs::Write(folder + "notes.txt", "not a form");
    testdocs::Write(folder + "empty.kwf", "");
    testdocs::Write(folder + "locked.kwf", Protected("Vault"));
    // The container is well formed, but its body is encrypted under another key than the one for
    // forms, so decrypting fails and the verdict is a bad password, not a missing one.
    testdocs::Write(folder + "wrongkey.kwf",
                    common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                                          common::EncryptString("<QRN_DOCUMENT>", "other")));
    // Only the first 400 bytes are written, so the document starts properly and ends too early.
    // That is told apart from a file with no bytes at all, which is filed as having no data.
    testdocs::Write(folder + "cut.kwf", Doc("4").substr(0, 400));
    testdocs::Write(wf.inbox() + "c.kwf", Doc("3"));

    const RunSettings s = FolderRun(lan.str());
    ASSERT_TRUE(processor.ProcessReturnedVeruz(s));

    // Documents are moved out of the folder, not copied. The text file is no form by its
    // extension, so it stays where it is and gets no verdict.
    EXPECT_EQ(testdocs::Files(folder), std::vector<std::string>{"notes.txt"});
    EXPECT_TRUE(testdocs::Files(wf.inbox()).empty());
    // The extension is filed in lower case, so b.KWF arrives as b.kwf.
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"a.kwf", "b.kwf", "c.kwf"}));
    EXPECT_EQ(testdocs::Files(wf.rejected()),
              (std::vector<std::string>{"cut_FRM_IS_CUT_SHORT.kwf", "empty_FRM_HAS_NO_DATA.kwf",
                                        "locked_SW_NEEDS_PASSWORD.kwf", "wrongkey_SW_HAS_BAD_PASSWORD.kwf"}));
    EXPECT_EQ(CountRows(wf.path + "ReturnedData.db", "SELECT count(*) FROM Survey_main"), 3);
    EXPECT_FALSE(processor.IsRunning());
}

// A return rejected for want of a password is put back into the inbox, under its own name, once the
// password list holds its password, and the next run stores it; the other rejects stay.
TEST_F(Run, ReturnsRejectedForAPasswordAreTakenAgain) {
    testdocs::Write(wf.inbox() + "locked.kwf", Protected("Vault"));
    testdocs::Write(wf.inbox() + "empty.kwf", "");
    ASSERT_TRUE(processor.ProcessReturnedVeruz(FolderRun(wf.inbox())));
    ASSERT_EQ(processor.PasswordRejects(), std::vector<std::string>{"locked_SW_NEEDS_PASSWORD.kwf"});

    // The two lists run in parallel, each entry closed by a bar: the first name belongs to the
    // first password. The name is matched with the workflow of the document, here "Vault".
    processor.passwords.ListedConfigNames = "Vault|";
    processor.passwords.ListedPasswords = "secret|";
    // The result is the number of documents put back. The suffix is taken off again, so
    // locked_SW_NEEDS_PASSWORD.kwf returns as locked.kwf, while the empty form keeps its place,
    // since a password would not help it.
    EXPECT_EQ(processor.TakeBackPasswordRejects(), 1);
    EXPECT_EQ(testdocs::Files(wf.inbox()), std::vector<std::string>{"locked.kwf"});
    EXPECT_EQ(testdocs::Files(wf.rejected()), std::vector<std::string>{"empty_FRM_HAS_NO_DATA.kwf"});
    // The only password reject has already gone back to the inbox, so a second call finds nothing
    // to do.
    EXPECT_EQ(processor.TakeBackPasswordRejects(), 0);
    ASSERT_TRUE(processor.ProcessReturnedVeruz(FolderRun(wf.inbox())));
    EXPECT_EQ(testdocs::Files(wf.processed()), std::vector<std::string>{"locked.kwf"});
    // The summary covers the latest run alone; the two rejects of the first run are not counted in
    // it.
    EXPECT_EQ(processor.LastRun().Text(), "1 form stored, 0 rejected");
}

// The rows committed when each document's storing starts: the first group of every run commits after
// a few documents, so that filing starts early, and the later groups after the whole number.
TEST_F(Run, EachRunsFirstGroupIsCommittedAfterAFewDocuments) {
    // A display that counts rows instead of showing anything. It reads through a connection of its
    // own, and SQLite shows another connection only what has been committed, so each number tells
    // how far the groups had got at that moment.
    struct Committed : RunDisplay {
        std::string db;
        std::vector<int> seen;
        void Reporter(int mode) override {
            // Before the first commit there may be no table, and CountRows then gives -1. That is
            // recorded as 0, since nothing has been committed.
            if (mode == 1)
                seen.push_back(std::max(0, CountRows(db, "SELECT count(*) FROM Survey_main")));
        }
        void SetCaption(const std::string&) override {}
        void SetBar(int) override {}
        void ShowTableRow(const std::string&, int) override {}
    } display;
    display.db = wf.path + "ReturnedData.db";
    processor.display = &display;
    processor.firstGroupDocuments = 2;
    processor.groupDocuments = 3;
    // An hour for a group means that time never closes one here; only the number of documents
    // decides when rows are committed, and the expected numbers hold on a slow machine too.
    processor.groupMilliseconds = 60 * 60 * 1000;
    const struct {
        int documents;
        // With groups of 2 and then 3, the nine documents commit after the 2nd, 5th and 8th, and
        // the ninth at the end of the run. The next run starts at 9 rows, again with a group of 2:
        // two documents see 9, the next two see 11.
        std::vector<int> committed; // before each document is stored
    } runs[] = {{9, {0, 0, 2, 2, 2, 5, 5, 5, 8}}, {4, {9, 9, 11, 11}}};
    // Counts on across both runs, so no file name or answer comes twice. Starting the names at d10
    // keeps them all at two digits, so the order by name is also the order of the numbers.
    int n = 0;
    for (const auto& r : runs) {
        for (int k = 0; k < r.documents; ++k, ++n)
            testdocs::Write(wf.inbox() + "d" + std::to_string(10 + n) + ".kwf", Doc(std::to_string(n)));
        // The display outlives the run, so what it saw in the run before must be dropped before
        // the comparison.
        display.seen.clear();
        ASSERT_TRUE(processor.ProcessReturnedVeruz(FolderRun(wf.inbox())));
        EXPECT_EQ(display.seen, r.committed);
        EXPECT_EQ(testdocs::Files(wf.processed()).size(), static_cast<std::size_t>(n));
    }
}

// The documents of a folder are stored in the order of their names, whatever their case and the
// order the folder keeps its entries in.
// Names of plain ASCII and names beyond it alike; a name beyond ASCII takes the place of its letters.
TEST_F(Run, DocumentsAreStoredInTheOrderOfTheirNamesWithoutRegardToCase) {
    testsupport::TempFolder lan;
    const std::string folder = lan.str() + "/";
    // Writes the documents, runs over the folder and gives back the answers by ascending row ID,
    // which is the order in which they were stored. The names and answers are given in a mixed
    // order on purpose.
    const auto storedInOrder = [&](const std::vector<std::pair<std::string, std::string>>& inbox) {
        for (const auto& [name, answer] : inbox)
            testdocs::Write(folder + name, Doc(answer));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // has to return a vector.
        EXPECT_TRUE(processor.ProcessReturnedVeruz(FolderRun(lan.str())));
        std::vector<std::string> stored;
        {
            // As in CountRows, the block ends the use of the connection before its name is
            // removed; the lambda runs twice and needs the name again.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "order");
            db.setDatabaseName(QString::fromStdString(wf.path + "ReturnedData.db"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec("SELECT Answer FROM Survey_main ORDER BY Survey_main_ID"));
            while (q.next())
                stored.push_back(q.value(0).toString().toStdString());
            EXPECT_TRUE(q.exec("DELETE FROM Survey_main")); // the next run's rows alone
        }
        QSqlDatabase::removeDatabase("order");
        return stored;
    };
    // Names are compared sign by sign, not by the numbers in them: d10 comes before d7 because '1'
    // is less than '7'. "A.kwf" comes before "a2.KWF" because the dot sorts before the digit once
    // case is left aside.
    EXPECT_EQ(storedInOrder({{"d7.kwf", "d7"},
                             {"B.kwf", "B"},
                             {"a2.KWF", "a2"},
                             {"c.kwf", "c"},
                             {"A.kwf", "A"},
                             {"d10.kwf", "d10"},
                             {"b3.kwf", "b3"}}),
              (std::vector<std::string>{"A", "a2", "B", "b3", "c", "d10", "d7"}));
    // "\xc3\x89" is a capital E with an acute accent and "\xc3\xa9" its small letter, both after every
    // ASCII letter.
    EXPECT_EQ(storedInOrder({{"b.kwf", "b"},
                             {"\xc3\x89" "b.kwf", "Eb"},
                             {"A1.kwf", "A1"},
                             {"\xc3\xa9" "a.kwf", "ea"},
                             {"z.kwf", "z"}}),
              (std::vector<std::string>{"A1", "b", "z", "ea", "Eb"}));
}

// A folder's hidden files, sub-folders and links that lead nowhere are not documents, whatever their
// names; a link to a document is one.
TEST_F(Run, OnlyVisibleFilesAndLinksToFilesAreTakenFromAFolder) {
    // The target of the link lies in a second folder, so that the run can reach it only through
    // the link and not by listing it.
    testsupport::TempFolder lan, elsewhere;
    const std::string folder = lan.str() + "/";
    testdocs::Write(folder + "a.kwf", Doc("1"));
    testdocs::Write(folder + ".hidden.kwf", Doc("2"));
    // A folder whose name ends like a document's: the extension alone must not make it one.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "sub.kwf")));
    testdocs::Write(elsewhere.str() + "/target.kwf", Doc("3"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(elsewhere.str() + "/target.kwf"),
                            QString::fromStdString(folder + "linked.kwf")));
    // The target is never created. The entry exists in the folder but leads to no file, so a run
    // that took it up would have nothing to read.
    ASSERT_TRUE(QFile::link(QString::fromStdString(elsewhere.str() + "/gone.kwf"),
                            QString::fromStdString(folder + "broken.kwf")));

    const RunSettings s = FolderRun(lan.str());
    ASSERT_TRUE(processor.ProcessReturnedVeruz(s));

    // The linked document is filed under the name of the link, linked.kwf, not under the name of
    // its target.
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"a.kwf", "linked.kwf"}));
    EXPECT_TRUE(testdocs::Files(wf.rejected()).empty());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + ".hidden.kwf")));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "sub.kwf")).isDir());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "broken.kwf")).isSymLink());
    EXPECT_EQ(CountRows(wf.path + "ReturnedData.db", "SELECT count(*) FROM Survey_main"), 2);
    // What was passed over is not counted as waiting; only entries that are documents can be left
    // for the next run.
    EXPECT_EQ(processor.LeftForNextRun(), 0);
}

// Checks the two programs against each other: the forms are filled and saved by the reader's own
// code instead of being put together by the test helpers, and the processor must find every value
// in the right column.
TEST_F(Run, FolderRunStoresWhatTheReaderSaved) {
    testsupport::TempFolder lan;
    const std::string folder = lan.str() + "/";
    saved::Form form;
    form.pages = {saved::PageText(saved::TextBox(1, "FirstName", "L", 20, 40, 40, 1) +
                                  saved::DropDown(1, "A:=Alpha|B:=Beta|") +
                                  saved::CheckBox(1, "Agree", "", 40) + saved::Grid(1)),
                  saved::PageText(saved::TextBox(1, "City", "L", 30, 60, 60, 1))};
    // Each page numbers its controls from 1, so the page must be changed before the City is typed;
    // otherwise "Paris" would go into the first text box of page 1.
    form.fill = [](reader::ActiveDocument& doc, reader::frmDesign& surface) {
        saved::Type(doc, 1, "Ada");
        // The choice counts from 0, so 1 picks "B:=Beta". The part before the sign is what is
        // stored, hence Colour = 'B' in the query below.
        saved::Choose(doc, surface, 1, 1);
        saved::Tick(doc, 1);
        saved::TypeInCell(doc, 1, 1, "12");
        saved::TypeInCell(doc, 1, 2, "Pens");
        // Cells are numbered along the rows of a grid whose stored columns are Qty and Item. Cell
        // 4 is therefore the Item of the second row, and cell 3, its Qty, is left empty so that it
        // must be stored as NULL.
        saved::TypeInCell(doc, 1, 4, "Ink");
        doc.GoToPage(2);
        saved::Type(doc, 1, "Paris");
    };
    ASSERT_EQ(saved::Save(form, folder, "Filled"), folder + "Filled.kwf");
    // Without a fill function the same form is saved untouched, which gives the second return its
    // empty fields.
    form.fill = nullptr;
    ASSERT_EQ(saved::Save(form, folder, "Blank"), folder + "Blank.kwf");
    // From here on the form is saved under a password that the processor's list does not hold, so
    // this return must end among the rejects.
    form.level = 3;
    form.password = "s3cret";
    ASSERT_EQ(saved::Save(form, folder, "Locked"), folder + "Locked.kwf");

    const RunSettings s = FolderRun(lan.str());
    ASSERT_TRUE(processor.ProcessReturnedVeruz(s));

    EXPECT_TRUE(testdocs::Files(folder).empty());
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"Blank.kwf", "Filled.kwf"}));
    EXPECT_EQ(testdocs::Files(wf.rejected()), std::vector<std::string>{"Locked_SW_NEEDS_PASSWORD.kwf"});
    const std::string db = wf.path + "ReturnedData.db";
    // Values of both pages are looked for in one row: FirstName and Agree come from page 1, City
    // from page 2. A ticked box is stored as -1.
    EXPECT_EQ(
        CountRows(
            db, "SELECT count(*) FROM Intake_person WHERE FirstName = 'Ada' AND Colour = 'B' AND Agree = -1 "
                "AND City = 'Paris' AND sw_Name_of_Returned_Form = 'Filled.kwf'"),
        1);
    // A text box left empty is stored as NULL, not as an empty text, and a box not ticked as 0.
    EXPECT_EQ(CountRows(db, "SELECT count(*) FROM Intake_person WHERE FirstName IS NULL AND Agree = 0 "
                            "AND sw_Name_of_Returned_Form = 'Blank.kwf'"),
              1);
    // The rows of the grid are in a table of their own and are tied to the return by
    // sw_ID_of_Returner. Both must be found: 12 with Pens, and Ink without a quantity.
    EXPECT_EQ(CountRows(db, "SELECT count(*) FROM Intake_items c JOIN Intake_person p ON c.sw_ID_of_Returner "
                            "= p.sw_ID_of_Returner "
                            "WHERE p.FirstName = 'Ada' AND ((c.Qty = 12 AND c.Item = 'Pens') OR (c.Qty IS "
                            "NULL AND c.Item = 'Ink'))"),
              2);
}

// Documents are read on a helper thread while the one before is stored: what a reading reports is
// still shown on the main thread, with the document it belongs to, and every document is filed.
TEST_F(Run, ReportsOfTheReadingAheadAreShownAndEveryDocumentIsFiled) {
    testdocs::DocumentPlan plan;
    plan.pages = {PageText(TextBox(1, "Answer", "Main", "kept")),
                  PageText(TextBox(1, "City", "Main", "lost"))};
    std::string body = testdocs::Body(plan);
    // The 8 is the length of "<PAGE_2>", so the replacement starts right after the opening tag and
    // stops before the closing one. The tags stay whole and only what stands between them becomes
    // unreadable.
    const std::size_t from = body.find("<PAGE_2>") + 8;
    body.replace(from, body.find("</PAGE_2>") - from, "not a compressed page");
    // The changed body is encrypted again under the usual form key, so the document opens normally
    // and the trouble first shows when page 2 is parsed.
    const std::string broken =
        common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                              common::EncryptString(body, common::Keys().FormDocumentKey));
    // Each good document carries its own file name as its answer, so 'kept' can come only from the
    // broken one.
    for (const char* name : {"a.kwf", "c.kwf", "d.kwf"})
        testdocs::Write(wf.inbox() + name, Doc(name));
    testdocs::Write(wf.inbox() + "b.kwf", broken);
    dialogs.answer(common::MsgAnswer::OK);

    RunSettings s;
    // Command arguments stand in for the address and the kind: with them the start checks ask
    // nothing, and the run works through what is in the inbox.
    s.commandArguments = "\"b.kwf\"";
    s.interval = "0";
    ASSERT_TRUE(processor.ProcessReturnedVeruz(s));

    // Exactly one report for four documents. A second one would mean that a report was repeated or
    // tied to a document that reads well.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Error in ParsePageControls");
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith("Page 2:")) << dialogs.asked()[0].text.toStdString();
    EXPECT_TRUE(testdocs::Files(wf.inbox()).empty());
    EXPECT_EQ(testdocs::Files(wf.processed()),
              (std::vector<std::string>{"a.kwf", "b.kwf", "c.kwf", "d.kwf"}));
    // The broken document counts as stored: the unreadable page 2 costs it that page alone, and
    // the answer of page 1 is in the table.
    EXPECT_EQ(CountRows(wf.path + "ReturnedData.db", "SELECT count(*) FROM Survey_main"), 4);
    EXPECT_EQ(
        CountRows(wf.path + "ReturnedData.db", "SELECT count(*) FROM Survey_main WHERE Answer = 'kept'"), 1);
}

// The checks come one after the other, and each ends the start with its own message. Without an
// address the run asks where; with an address but no kind it asks how. Both calls return false.
TEST_F(Run, StartChecksStopBeforeAnything) {
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    RunSettings s;
    EXPECT_FALSE(processor.ProcessReturnedVeruz(s));
    s.shownAddress = "/x";
    EXPECT_FALSE(processor.ProcessReturnedVeruz(s));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, "Please indicate WHERE you want the forms returned");
    EXPECT_EQ(dialogs.asked()[1].text, "Please indicate HOW you want the forms returned");
    EXPECT_EQ(dialogs.asked()[1].title, "Before we continue . . .");
}

TEST_F(Run, FilingNumbersClashes) {
    // For a processed document the number simply follows the name: a, a_#1, a_#2. For a reject the
    // number goes after the suffix already there and the suffix is then added once more, so the
    // filed name still ends in its reason.
    struct Case {
        std::vector<std::string> present; // already in the target folder
        std::string status, expected;
    } cases[] = {
        {{}, StatusProcessed, "ProcessedFiles/a.kwf"},
        {{"a.kwf"}, StatusProcessed, "ProcessedFiles/a_#1.kwf"},
        {{"a.kwf", "a_#1.kwf"}, StatusProcessed, "ProcessedFiles/a_#2.kwf"},
        {{}, StatusNeedsPassword, "RejectedFiles/a_SW_NEEDS_PASSWORD.kwf"},
        {{"a_SW_NEEDS_PASSWORD.kwf"},
         StatusNeedsPassword,
         "RejectedFiles/a_SW_NEEDS_PASSWORD_#1_SW_NEEDS_PASSWORD.kwf"},
        {{}, StatusBadPassword, "RejectedFiles/a_SW_HAS_BAD_PASSWORD.kwf"},
        {{}, StatusCorrupt, "RejectedFiles/a_FRM_HAS_CORRUPT_DATA_STRUCTURE.kwf"},
        {{}, StatusNoData, "RejectedFiles/a_FRM_HAS_NO_DATA.kwf"},
        {{}, StatusNotStored, "RejectedFiles/a_SW_COULD_NOT_STORE_DATA.kwf"},
        {{}, StatusCutShort, "RejectedFiles/a_FRM_IS_CUT_SHORT.kwf"},
    };
    for (const Case& c : cases) {
        // Each case has its own working folder, because files left by an earlier case would cause
        // clashes of their own.
        testdocs::WorkingFolder fresh;
        Processor p(fresh.path);
        // The target folder is read from the expected path up to its slash, so
        // "ProcessedFiles/a.kwf" gives "ProcessedFiles/", where the older files are laid out.
        const std::string sub = c.expected.substr(0, c.expected.find('/') + 1);
        for (const std::string& n : c.present)
            testdocs::Write(fresh.path + sub + n, "old " + n);
        testdocs::Write(fresh.inbox() + "a.kwf", "new");
        EXPECT_EQ(p.TransferData(fresh.inbox() + "a.kwf", c.status), fresh.path + c.expected) << c.expected;
        EXPECT_EQ(testdocs::Read(fresh.path + c.expected), "new");
        for (const std::string& n : c.present)
            EXPECT_EQ(testdocs::Read(fresh.path + sub + n), "old " + n) << "never replaced";
    }
    // An upper-case extension is filed under ".kwf".
    testdocs::Write(wf.inbox() + "A.KWF", "x");
    EXPECT_EQ(processor.TransferData(wf.inbox() + "A.KWF", StatusNoData),
              wf.rejected() + "A_FRM_HAS_NO_DATA.kwf");
    // The name itself keeps its capitals; only the extension is changed, for a processed document
    // as for a reject.
    testdocs::Write(wf.inbox() + "B.KWF", "x");
    EXPECT_EQ(processor.TransferData(wf.inbox() + "B.KWF", StatusProcessed), wf.processed() + "B.kwf");
}

// A document that went from the inbox before its filing is nothing to move, whatever its verdict: no
// new file, and no word of a failed move.
TEST_F(Run, ADocumentNoLongerThereIsNeitherFiledNorReported) {
    for (const std::string& status : {StatusProcessed, StatusNoData}) {
        std::string message;
        // The empty path says that nothing was moved, and the empty message that this was no
        // failure. A caller needs both to tell a vanished document from one that could not be
        // moved.
        EXPECT_EQ(processor.MoveDocument(wf.inbox() + "gone.kwf", status, &message), "") << status;
        EXPECT_EQ(message, "") << status;
    }
    EXPECT_EQ(testdocs::Files(wf.processed()), std::vector<std::string>{});
}

// The filing thread's moves keep the inbox and filing folders open from one document to the next: a
// filing folder removed meanwhile is made again and the document goes into the new one, a document no
// longer there is nothing to move, and a name taken is numbered as without the open folders.
TEST_F(Run, MovesThroughHeldFoldersFollowAFolderMadeAnew) {
    // One object serves all the moves of this test, so every later call meets folders that an
    // earlier one opened.
    common::HeldFolders folders;
    std::string message;
    const auto move = [&](const std::string& name, const std::string& status) {
        // The message is cleared before each move, so a text found afterwards belongs to that move
        // and not to an earlier one.
        message.clear();
        return processor.MoveDocument(wf.inbox() + name, status, &message, &folders);
    };
    testdocs::Write(wf.inbox() + "a.kwf", "a");
    EXPECT_EQ(move("a.kwf", StatusProcessed), wf.processed() + "a.kwf");

    // The folder held open since the first move is now gone from the disk. A move that relied on
    // the old one alone would fail or lose the document, so the file is then read back through its
    // path.
    QDir(QString::fromStdString(wf.processed())).removeRecursively();
    testdocs::Write(wf.inbox() + "b.kwf", "b");
    EXPECT_EQ(move("b.kwf", StatusProcessed), wf.processed() + "b.kwf") << message;
    EXPECT_EQ(testdocs::Read(wf.processed() + "b.kwf"), "b");

    EXPECT_EQ(move("gone.kwf", StatusProcessed), "");
    EXPECT_EQ(message, "") << "nothing was there to move";

    testdocs::Write(wf.inbox() + "b.kwf", "b again");
    EXPECT_EQ(move("b.kwf", StatusProcessed), wf.processed() + "b_#1.kwf") << message;
    EXPECT_EQ(testdocs::Read(wf.processed() + "b.kwf"), "b");
    testdocs::Write(wf.inbox() + "c.kwf", "c");
    // The same held folders are used for another target, the rejected folder, so what is held for
    // one folder must not be taken for the other.
    EXPECT_EQ(move("c.kwf", StatusNoData), wf.rejected() + "c_FRM_HAS_NO_DATA.kwf") << message;
}

TEST_F(Run, AnUnmovableInboxDocumentEndsTheRun) {
    // The filing folder is a file: every move fails, and the run must still end.
    testdocs::Write(wf.inbox() + "stuck.kwf", "");
    // The folder has to go before a file can take its name.
    QDir(QString::fromStdString(wf.rejected())).removeRecursively();
    testdocs::Write(wf.path + "RejectedFiles", "in the way");
    // Takes any dialog without an answer prepared for it, so the test depends on the run ending
    // and not on how many messages the failed move brings up.
    dialogs.onUnanswered = [](const common::DialogRequest&) {};
    RunSettings s;
    s.commandArguments = "\"x.kwf\"";
    // An interval other than "0", and a document that stays in the inbox: the call must still
    // return instead of trying the same document again and again.
    s.interval = "5";
    EXPECT_TRUE(processor.ProcessReturnedVeruz(s));
    EXPECT_EQ(testdocs::Files(wf.inbox()), std::vector<std::string>{"stuck.kwf"}) << "left for a later run";
}

// Every document a run takes up leaves a line in the session log saying where it went, or why it
// stayed, and the run ends in one line that counts them.
TEST_F(Run, EachDocumentIsLoggedAndTheRunCounted) {
    // Each case gives the content of the inbox, the log lines it must bring and the summary of the
    // run. An '@' in a line stands for the working folder, whose path is known only once the case
    // runs.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> inbox; // name, content
        bool rejectsBlocked;                                    // the rejected folder is a file
        std::string address;                                    // the stored source; the inbox when empty
        std::vector<std::string> lines;                         // in the log, each after " -- "
        std::string summary;
    };
    const std::string good1 = Doc("1"), good2 = Doc("2"), good3 = Doc("3");
    // With a single reason the summary names it without a number; with several, each is followed
    // by its count, as in 3 rejected = 2 without data + 1 without a password. The last case has no
    // documents: the incomplete address is logged as an error, and the run still returns true.
    const Case cases[] = {
        {"stored and rejected",
         {{"a.kwf", good1}, {"b.kwf", good2}, {"c.kwf", good3}, {"empty.kwf", ""}},
         false,
         "",
         {"Stored a.kwf, moved to @ProcessedFiles/a.kwf", "Stored b.kwf, moved to @ProcessedFiles/b.kwf",
          "Stored c.kwf, moved to @ProcessedFiles/c.kwf",
          "Rejected empty.kwf (it holds no data), moved to @RejectedFiles/empty_FRM_HAS_NO_DATA.kwf"},
         "3 forms stored, 1 rejected: it holds no data"},
        {"one needs a password",
         {{"a.kwf", good1}, {"locked.kwf", Protected("Vault")}},
         false,
         "",
         {"Stored a.kwf, moved to @ProcessedFiles/a.kwf",
          "Rejected locked.kwf (it needs a password that the password list does not hold), moved to "
          "@RejectedFiles/locked_SW_NEEDS_PASSWORD.kwf"},
         "1 form stored, 1 rejected: it needs a password that the password list does not hold"},
        {"rejected for two reasons",
         {{"empty.kwf", ""}, {"locked.kwf", Protected("Vault")}, {"none.kwf", ""}},
         false,
         "",
         {"Rejected empty.kwf (it holds no data), moved to @RejectedFiles/empty_FRM_HAS_NO_DATA.kwf",
          "Rejected locked.kwf (it needs a password that the password list does not hold), moved to "
          "@RejectedFiles/locked_SW_NEEDS_PASSWORD.kwf"},
         "0 forms stored, 3 rejected: it holds no data (2); it needs a password that the password list does not "
         "hold (1)"},
        {"one cannot be filed",
         {{"a.kwf", good1}, {"stuck.kwf", ""}},
         true,
         "",
         {"Stored a.kwf, moved to @ProcessedFiles/a.kwf",
          "Left @LocalInbox/stuck.kwf waiting for the next run: it could not be moved"},
         "1 form stored, 0 rejected, 1 waiting for the next run"},
        {"a mailbox address that lacks its parts",
         {},
         false,
         "ann@example.org",
         {"Error in ProcessReturnedVeruz: The mailbox address needs a server, an account and a password"},
         "No returned forms were waiting."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdocs::WorkingFolder fresh;
        common::DialogScript answers;
        answers.onUnanswered = [](const common::DialogRequest&) {};
        Processor p(fresh.path);
        for (const auto& [name, content] : c.inbox)
            testdocs::Write(fresh.inbox() + name, content);
        if (c.rejectsBlocked) {
            QDir(QString::fromStdString(fresh.rejected())).removeRecursively();
            testdocs::Write(fresh.path + "RejectedFiles", "in the way");
        }
        // The source is the inbox itself unless the case names another address, so the documents
        // are taken up where they were written.
        RunSettings s = FolderRun(fresh.inbox());
        if (!c.address.empty())
            s.address = s.shownAddress = c.address;
        ASSERT_TRUE(p.ProcessReturnedVeruz(s));
        const std::string log = testdocs::Read(fresh.path + "SysLogSW.log");
        for (std::string line : c.lines) {
            for (std::size_t at; (at = line.find('@')) != std::string::npos;)
                line.replace(at, 1, fresh.path);
            // The separator in front and the line end behind are part of the search, so the
            // expected text must be a whole entry and not a piece of a longer one.
            EXPECT_NE(log.find(" -- " + line + "\r\n"), std::string::npos) << line << "\n" << log;
        }
        std::size_t documentLines = 0;
        // Counts every entry that tells the fate of a document. Together with the searches above,
        // this shows that no document is logged twice and none is left out.
        for (const char* start : {" -- Stored ", " -- Rejected ", " -- Left "})
            for (std::size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1))
                ++documentLines;
        EXPECT_EQ(documentLines, c.inbox.size()) << "one line for each document\n" << log;
        EXPECT_EQ(p.LastRun().Text(), c.summary);
    }
}

TEST(CommandLine, SplitsOnTheOriginalText) {
    // Quotes are dropped, and paths without them are split at the space after a document's
    // extension, whatever its case. When only the first path is quoted, the space outside the
    // quotes does not split, and the last case gives a single piece.
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"\"/In/My Forms/A.kwf\" \"/In/b.KWF\"", {"/In/My Forms/A.kwf", "/In/b.KWF"}},
        {"/In/a.kwf /In/B.Kwf", {"/In/a.kwf", "/In/B.Kwf"}},
        {"/In/A.KWF", {"/In/A.KWF"}},
        {"\"/In/A.KWF\" \"/In/B.Kwf\"", {"/In/A.KWF", "/In/B.Kwf"}},
        {"/In/A.KWF /In/b.kwf", {"/In/A.KWF", "/In/b.kwf"}},
        {"/In/notes.txt", {"/In/notes.txt"}},
        {"\"/In/a.kwf\" /In/b.kwf", {"/In/a.kwf /In/b.kwf"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.text), c.pieces) << c.text;
    // Every path is quoted, even one without a space. That is the form which the split takes apart
    // again without loss.
    EXPECT_EQ(JoinArguments({"/a b/x.kwf", "/c.kwf"}), "\"/a b/x.kwf\" \"/c.kwf\"");
    EXPECT_TRUE(IsDocumentPath("/In/A.KWF"));
    // The extension counts only at the very end of the path.
    EXPECT_FALSE(IsDocumentPath("/In/a.kwf.bak"));
}

TEST(CommandLineRun, TwoQuotedPathsAreMovedProcessedAndTheProgramEnds) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    // The folder name has a space in it, so the paths reach the inbox only if each argument is
    // kept as one piece.
    const std::string in = source.str() + "/In Box/";
    QDir().mkpath(QString::fromStdString(in));
    testdocs::Write(in + "First.KWF", Doc("1"));
    testdocs::Write(in + "second.kwf", Doc("2"));
    QProcess program;
    testdocs::StartInHome(program, SORTWRIGHT_PATH, home,
                          {QString::fromStdString(in + "First.KWF"), QString::fromStdString(in + "second.kwf")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const std::string wf = testdocs::ProgramFolder(home);
    EXPECT_TRUE(testdocs::Files(in).empty());
    // The extension changes at filing, not on the way in: the log shows First.KWF arriving in the
    // inbox under its own name, and the filed document is First.kwf.
    EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles/"), (std::vector<std::string>{"First.kwf", "second.kwf"}));
    EXPECT_EQ(CountRows(wf + "ReturnedData.db", "SELECT count(*) FROM Survey_main"), 2);
    const std::string log = testdocs::Read(wf + "SysLogSW.log");
    EXPECT_NE(log.find("Program Entry Point"), std::string::npos);
    EXPECT_NE(log.find("-- Moved " + in + "First.KWF to " + wf + "LocalInbox/First.KWF"), std::string::npos);
    EXPECT_NE(log.find("-- Moved " + in + "second.kwf to " + wf + "LocalInbox/second.kwf"),
              std::string::npos);
}

// A database name that a NUL cut short named the program's config.ini: the run set it aside as a damaged
// database and looked for a free name without end. The name loses its NUL, and the run ends with the
// good document beside it stored.
TEST(CommandLineRun, ANulInTheDatabaseNameStopsNothing) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string in = source.str() + "/";
    testdocs::Write(in + "a.kwf", NulDatabaseName());
    testdocs::Write(in + "b.kwf", Doc("good"));
    QProcess program;
    testdocs::StartInHome(program, SORTWRIGHT_PATH, home,
                          {QString::fromStdString(in + "a.kwf"), QString::fromStdString(in + "b.kwf")});
    // The outcome is kept instead of being asserted at once, so that a program still running can
    // be killed and waited for before a failed ASSERT leaves the test.
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the run did not end";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const std::string wf = testdocs::ProgramFolder(home);
    EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles/"), (std::vector<std::string>{"a.kwf", "b.kwf"}));
    EXPECT_EQ(CountRows(wf + "ReturnedData.db", "SELECT count(*) FROM Survey_main WHERE Answer = 'good'"), 1);
    // Without its NUL the name is "config.ini.db", a database of its own beside the settings, and
    // the document's row must be there and not in ReturnedData.db.
    EXPECT_EQ(CountRows(wf + "config.ini.db", "SELECT count(*) FROM Survey_main WHERE Answer = 'nul'"), 1);
    for (const std::string& name : testdocs::Files(wf))
        EXPECT_EQ(name.find("_damaged_"), std::string::npos) << name;
    EXPECT_NE(testdocs::Read(wf + "config.ini").find("[Keys]"), std::string::npos) << "the settings are untouched";
}

// A fetch into the inbox and a save of the settings killed midway in an earlier run leave hidden
// temporary files; the next start takes them away and files the document it was given.
TEST(CommandLineRun, TheStartTakesAwayWhatKilledWritesLeft) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string wf = testdocs::ProgramFolder(home);
    // The program has not yet run in this home, so the inbox must be made here before anything can
    // be left in it.
    QDir().mkpath(QString::fromStdString(wf + "LocalInbox"));
    std::size_t left = 0;
    for (const char* file : {"LocalInbox/d00002.kwf", "config.ini"})
        left += testsupport::LeaveKilledWrite(wf + file).size();
    // One hidden file for each of the two writes. Without this check the searches after the start
    // could pass simply because there had been nothing to take away.
    ASSERT_EQ(left, 2u);
    testdocs::Write(source.str() + "/First.kwf", Doc("1"));

    std::string errors;
    EXPECT_EQ(RunSortwright(home, {QString::fromStdString(source.str() + "/First.kwf")}, &errors), 0) << errors;
    EXPECT_TRUE(testsupport::HiddenFiles(wf).empty());
    EXPECT_TRUE(testsupport::HiddenFiles(wf + "LocalInbox").empty());
    EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles/"), std::vector<std::string>{"First.kwf"});
}

// Folders of a temporary folder stand in for mounted volumes.
struct DriveRun : Run {
    testsupport::TempFolder mounts;
    // Makes the folder and gives its path with a closing slash, so tests can put a file name
    // straight behind it.
    std::string Mount(const std::string& name) {
        const std::string root = mounts.str() + "/" + name + "/";
        QDir().mkpath(QString::fromStdString(root));
        return root;
    }
    // The kind makes the run look for documents on the removable drives. The shown address is
    // filled because a start without one is refused.
    RunSettings Settings() const {
        RunSettings s;
        s.address = "Drive";
        s.shownAddress = "Drive";
        s.kind = "A Removable Drive";
        s.interval = "0";
        return s;
    }
};

TEST_F(DriveRun, TheChosenDocumentOfAReadyRemovableDriveIsCopiedAndFiled) {
    // Only one of the three passes both conditions: the first is ready but not removable, the
    // second removable but not ready, the third both. The first two hold documents with the answer
    // '0', as does the sub-folder of the third, so a search that went too far would show in the
    // table.
    const std::string fixed = Mount("fixed"), unready = Mount("unready"), usb = Mount("usb");
    testdocs::Write(fixed + "disk.kwf", Doc("0"));
    testdocs::Write(unready + "late.kwf", Doc("0"));
    testdocs::Write(usb + "notes.txt", "not a form");
    testdocs::Write(usb + "Wanted.KWF", Doc("7"));
    QDir().mkpath(QString::fromStdString(usb + "sub"));
    testdocs::Write(usb + "sub/deep.kwf", Doc("0"));
    // A document of the same name waiting in the inbox is not overwritten by the copy.
    testdocs::Write(wf.inbox() + "Wanted.KWF", Doc("8"));
    processor.volumes = [&] {
        return std::vector<::common::Volume>{{fixed, false, true}, {unready, true, false}, {usb, true, true}};
    };
    // A single answer is prepared, since one question is expected: Wanted.KWF is the only document
    // in the root of the ready drive.
    dialogs.answer(common::MsgAnswer::Yes);
    ASSERT_TRUE(processor.ProcessReturnedVeruz(Settings()));

    ASSERT_EQ(dialogs.asked().size(), 1u) << "only the ready removable drive's root is searched";
    EXPECT_EQ(dialogs.asked()[0].text, "Is the file called Wanted.KWF?");
    EXPECT_EQ(dialogs.asked()[0].title, "Velmora Form has been found.");
    EXPECT_EQ(dialogs.asked()[0].buttons, common::MsgButtons::YesNo);
    EXPECT_EQ(dialogs.asked()[0].icon, common::MsgIcon::Question);
    EXPECT_EQ(testdocs::Files(usb), (std::vector<std::string>{"Wanted.KWF", "notes.txt"}))
        << "the drive keeps its files";
    EXPECT_TRUE(testdocs::Files(wf.inbox()).empty());
    // Both documents of the same name were filed, the copy from the drive and the one that was
    // waiting. Their answers '7' and '8' in the table show that neither replaced the other.
    EXPECT_EQ(testdocs::Files(wf.processed()).size(), 2u);
    EXPECT_EQ(
        CountRows(wf.path + "ReturnedData.db", "SELECT count(*) FROM Survey_main WHERE Answer IN ('7', '8')"),
        2);
    EXPECT_EQ(CountRows(wf.path + "ReturnedData.db", "SELECT count(*) FROM Survey_main"), 2);
}

TEST_F(DriveRun, WithNothingChosenOnTheDrivesTheUserLocatesTheDocument) {
    const std::string usb = Mount("usb");
    testdocs::Write(usb + "other.kwf", Doc("1"));
    testsupport::TempFolder elsewhere;
    const std::string located = elsewhere.str() + "/located.kwf";
    testdocs::Write(located, Protected("Vault"));
    processor.volumes = [&] { return std::vector<::common::Volume>{{usb, true, true}}; };

    // The user cancels the file dialog, picks a path where nothing exists, or picks a real
    // document. The working folder is shared by the cases, which works because the first two must
    // leave nothing behind.
    struct Case {
        std::optional<QString> chosen;
        std::vector<std::string> processed, rejected;
    } cases[] = {
        {std::nullopt, {}, {}},
        {QString::fromStdString(elsewhere.str() + "/missing.kwf"), {}, {}},
        {QString::fromStdString(located), {}, {"located_SW_NEEDS_PASSWORD.kwf"}},
    };
    for (const Case& c : cases) {
        common::DialogScript script;
        // The order follows the dialogs: No to the document found on the drive, and then the
        // result of the file dialog, which appears only because nothing was chosen.
        script.answer(common::MsgAnswer::No).answer(c.chosen);
        // The run counts as carried out even when the user locates nothing, so true is expected in
        // all three cases.
        ASSERT_TRUE(processor.ProcessReturnedVeruz(Settings()));
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[1].kind, common::DialogKind::OpenFile);
        EXPECT_EQ(script.asked()[1].title, "File not found. Please locate.");
        EXPECT_EQ(testdocs::Files(wf.processed()), c.processed);
        EXPECT_EQ(testdocs::Files(wf.rejected()), c.rejected);
    }
    // The document that was refused stays on the drive, and no copy of it is filed in any of the
    // cases.
    EXPECT_EQ(testdocs::Files(usb), std::vector<std::string>{"other.kwf"});
    EXPECT_TRUE(QFile::exists(QString::fromStdString(located))) << "the located file is copied, not moved";
}

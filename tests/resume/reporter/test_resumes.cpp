// The resume list and page, notes, group names, deleting, and the blanking after Get Resumes.
#include "tests/resume/reporter/ReporterFixture.h"
#include "tests/resume/ResumeForm.h"

#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmNote.h"

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>

using namespace resume;
using testreporter::Reporter;

namespace {
// ReportPage() is compared with this text as a whole, so each CRLF, tag case and bare separator
// counts. The group name stands in it twice, as the title and in the blue cell. The "&" and the
// line break of the note come out as "&amp;" and "<br>", while the apostrophe in the name stays as
// it is.
const char* const kAnnPage =
    "<html>\r\n<head>\r\n<title>Team A</title>\r\n</head>\r\n<body>\r\n"
    "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\r\n<tr>\r\n"
    "<td width=50% valign=\"top\" align=\"left\"><font color=\"#0000FF\">Team A</font></td>\r\n"
    "<td width=50% align=\"right\"><font color=\"#FF0000\"><I><strong>Call &amp; ask<br>Soon</strong></I></font></td>\r\n"
    "</tr>\r\n</table>\r\n\r\n<p>\r\n"
    "<center><STRONG>\r\nAnn O'Hara</STRONG><br>\r\n1 Elm St<br>\r\nDover, DE 19901<br>\r\n"
    "Home 555-1000 Work 555-2000<br>\r\nann@mail.test<p>\r\n<i><b><u>EXECUTIVE SUMMARY</i></b></u></center><p>\r\n"
    "Line one<br>Line two<br>\r\n<P>\r\n"
    "<center><i><b><u>EDUCATION</i></b></u></center><p>\r\nBA: State U, 1999 -- History<br>\r\nTech, 2003<br>\r\n<P>\r\n"
    "<center><i><b><u>WORK HISTORY</i></b></u></center><p>\r\nAnalyst(2)<br>\r\n"
    "Acme from March 2001 to Unknown 2005<br>\r\nPlans<br>Budgets<p>\r\n<P>\r\n<P>\r\n"
    "<center><i><b><u>LANGUAGES</i></b></u></center><p>\r\nFrench -- Oral Ability: 80, Written Ability: 60<br>\r\n"
    "<P>\r\n<P>\r\n<P>\r\n"
    "<center><i><b><u>AWARDS</i></b></u></center><p>\r\nBronze from Club, 1998.<br>\r\nPlay<br>\r\n"
    "Gold from Guild, 2004.<br>\r\nWork<br>\r\n<P>\r\n<P>\r\n"
    "<center><i><b><u>CLEARANCES</i></b></u></center><p>\r\nTop Secret, granted in 2006.<br>\r\n"
    "Secret, granted in 2002.<br>\r\n<p>\r\n\r\n</body>\r\n\r\n</html>\r\n\r\n";
} // namespace

TEST_F(Reporter, TheResumeListIsSortedAndEachPageIsWrittenAsPlainText) {
    // Set before the list is opened, because opening it shows Ann's page at once. The CRLF inside
    // the note is what becomes the "<br>" between "ask" and "Soon" in kAnnPage.
    Exec("UPDATE Tallywright SET notes = 'Call & ask\r\nSoon', Batch = 'Team A' WHERE FullName = 'Ann O''Hara'");
    Click("View Resumes");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Ann O'Hara", "Bo Lee", "Cy & Dee"}));
    // The first name is shown at once.
    EXPECT_EQ(ReportPage(), kAnnPage);
    // The page source holds "&amp;"; reading a plain "&" back from the widget shows that the text
    // was escaped once and not twice.
    EXPECT_TRUE(window->wb->toPlainText().contains("Call & ask"));
    // The batch name is shown in blue, the notes in red.
    const auto shownColour = [this](const QString& text) {
        // The cursor that find() returns has the match selected, so charFormat() gives the format
        // of its last letter. Text that is not found gives an invalid QColor, which equals neither
        // blue nor red, so a missing text fails the check as well.
        QTextCursor found = window->wb->document()->find(text);
        return found.isNull() ? QColor() : found.charFormat().foreground().color();
    };
    EXPECT_EQ(shownColour("Team A"), QColor(Qt::blue));
    EXPECT_EQ(shownColour("Call & ask"), QColor(Qt::red));
    ClickEntry("Cy & Dee");
    const std::string cy = ReportPage();
    EXPECT_NE(cy.find("<STRONG>\r\nCy &amp; Dee</STRONG>"), std::string::npos) << cy;
    EXPECT_NE(cy.find("x&lt;5 &gt; 2<br>\r\n"), std::string::npos) << cy;
    EXPECT_TRUE(window->wb->toPlainText().contains("x<5 > 2"));
    // Without child rows only the separators stand.
    ClickEntry("Bo Lee");
    const std::string bo = ReportPage();
    EXPECT_EQ(bo.find("<center><i><b><u>"), std::string::npos) << bo;
    // The nine "<P>" are the ones that stand between and after the sections of kAnnPage, here with
    // nothing between them. The closing lower-case "<p>" follows them directly.
    EXPECT_NE(bo.find("<br>\r\n<P>\r\n<P>\r\n<P>\r\n<P>\r\n<P>\r\n<P>\r\n<P>\r\n<P>\r\n<P>\r\n<p>\r\n"), std::string::npos) << bo;
}

TEST_F(Reporter, FortyThousandResumesAreListed) {
    // The number is padded to five digits so that sorting by text gives the counting order: "Zed
    // 00002" comes before "Zed 00010", and "Zed 40000" is the last. Each row also gets a file name
    // of its own.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
         "INSERT INTO Tallywright (FullName, sw_Name_of_Returned_Form) SELECT printf('Zed %05d', i), "
         "printf('z%05d.kwf', i) FROM n");
    Click("View Resumes");
    // The 40000 new resumes and the three that were there before (Ann, Bo and Cy). "Zed" sorts
    // after all three, so the last index, 40002, holds "Zed 40000".
    ASSERT_EQ(window->LstMain->topLevelItemCount(), 40003);
    EXPECT_EQ(window->LstMain->topLevelItem(40002)->text(0), "Zed 40000");
}

TEST_F(Reporter, TheNoteIsStoredOnSaveAndAskedForOnClose) {
    Click("View Resumes");
    ClickEntry("Bo Lee");
    // The cases run in order on the same resume and build on each other. "thrown" is refused with
    // No, so the note of the first case must still be stored, and the last case must find the
    // "kept" of the third.
    struct Case {
        const char* typed;
        const char* button;
        std::vector<common::MsgAnswer> answers;
        const char* stored;
    } cases[] = {
        {"first\nline", "cmdSave", {}, "first\r\nline"},
        {"thrown", "cmdClose", {common::MsgAnswer::No}, "first\r\nline"},
        {"kept", "cmdClose", {common::MsgAnswer::Cancel, common::MsgAnswer::Yes}, "kept"},
        {nullptr, "cmdClose", {}, "kept"}, // no key, no question
    };
    for (const Case& c : cases) {
        // A script for each case, so that pending() below counts the answers of this case alone.
        common::DialogScript script;
        for (auto a : c.answers)
            script.answer(a);
        // Set up before "Add Note" is clicked, since this function works the dialog while it is
        // open.
        testsupport::WhenModal("frmNote", [&](QWidget* w) {
            auto* note = testsupport::Child<QPlainTextEdit>(w, "txtNote");
            if (c.typed) {
                // With everything selected, the first key replaces the note left by the case
                // before; without this the new text would be added to the old one.
                note->selectAll();
                // The text goes in key by key, as a user types it. A "\n" is sent as Return, and
                // the first case expects the stored note to hold CRLF for it.
                for (const char* at = c.typed; *at; ++at)
                    if (*at == '\n')
                        QTest::keyClick(note, Qt::Key_Return);
                    else
                        QTest::keyClick(note, *at);
            }
            testsupport::Child<QPushButton>(w, c.button)->click();
            // Only the third case needs this second click: its first close is answered with
            // Cancel, its second with Yes, and the note is stored then.
            if (w->isVisible()) // Cancel keeps it open: close again and answer Yes
                testsupport::Child<QPushButton>(w, c.button)->click();
        });
        Click("Add Note");
        EXPECT_EQ(script.pending(), 0u) << c.button;
        EXPECT_EQ(Value("SELECT notes FROM Tallywright WHERE FullName = 'Bo Lee'"), c.stored) << c.button;
    }
    // The entry was not picked again after the dialog closed, so the page on show must have been
    // written anew with the stored note.
    EXPECT_NE(ReportPage().find("<I><strong>kept</strong></I>"), std::string::npos);
}

TEST_F(Reporter, MarkingGivesTheSelectedResumesTheirGroupName) {
    Click("View Resumes");
    // Entries 0 and 2 are Ann and Cy. Bo between them stays unselected and shows below that only
    // selected resumes are marked.
    window->LstMain->topLevelItem(0)->setSelected(true);
    window->LstMain->topLevelItem(2)->setSelected(true);
    // Three answers in the order they are used: a name of 51 characters, which is one over the
    // limit of 50, OK to the message about it, and a name that fits. The spaces around the last
    // one must be gone when it is stored.
    dialogs.answer(std::optional<QString>(QString(51, 'x')))
        .answer(common::MsgAnswer::OK)
        .answer(std::optional<QString>("  Shortlist  "));
    Click("Mark List Items");
    EXPECT_EQ(dialogs.asked()[0].title, "Number of records selected: 2");
    EXPECT_EQ(dialogs.asked()[1].text.toStdString(), std::string(51, 'x') + " is 1 characters too long. Try again.");
    EXPECT_EQ(Rows("SELECT FullName || '=' || COALESCE(Batch, '') FROM Tallywright ORDER BY FullName"),
              (std::vector<std::string>{"Ann O'Hara=Shortlist", "Bo Lee=", "Cy & Dee=Shortlist"}));
    // The resume on show names its group without being picked again.
    EXPECT_NE(ReportPage().find(">Shortlist</font>"), std::string::npos) << ReportPage();
    // One entry asks first; No marks nothing.
    ClickEntry("Bo Lee");
    // A new script, so that asked()[0] is the question of this second marking and not one from the
    // first.
    common::DialogScript script;
    script.answer(common::MsgAnswer::No);
    Click("Mark List Items");
    EXPECT_EQ(script.asked()[0].title, "Only one item selected?");
    EXPECT_EQ(Value("SELECT COALESCE(Batch, '') FROM Tallywright WHERE FullName = 'Bo Lee'"), "");
}

TEST_F(Reporter, DeletingRemovesTheWholeResumeAndKeepsItsFile) {
    testdocs::Write(data + "ProcessedFiles/ann.kwf", "document");
    Click("View Resumes");
    dialogs.answer(common::MsgAnswer::Yes);
    Click("Delete Resume"); // Ann O'Hara, the first entry
    EXPECT_EQ(dialogs.asked()[0].text, "Are you sure that you want to delete Ann O'Hara?");
    EXPECT_EQ(dialogs.asked()[0].title, "DELETE BUTTON SELECTED");
    // The file name is the key that ties the rows of all these tables to one resume, so none of
    // them may keep a row with it.
    for (const std::string& table : ResumeTables())
        EXPECT_EQ(Value("SELECT COUNT(*) FROM " + table + " WHERE sw_Name_of_Returned_Form = 'ann.kwf'"), "0")
            << table;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tallywright_languages"), "1"); // Cy's row stays
    EXPECT_EQ(testdocs::Read(data + "ProcessedFiles/ann.kwf"), "document");
    // The entry that followed is selected and shown.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Bo Lee", "Cy & Dee"}));
    EXPECT_NE(ReportPage().find("Bo Lee"), std::string::npos);
}

TEST_F(Reporter, DeletingIsAllOrNothing) {
    Click("View Resumes");
    // A resume whose row went meanwhile deletes no one else's rows, even rows without a name.
    Exec("INSERT INTO tallywright_awards (AwardName, sw_Name_of_Returned_Form) VALUES ('Orphan', NULL)");
    // The list was filled before this, so Ann's entry is still there and selected although her row
    // is gone.
    Exec("DELETE FROM Tallywright WHERE FullName = 'Ann O''Hara'");
    dialogs.answer(common::MsgAnswer::Yes);
    Click("Delete Resume");
    // Ann's own two awards, the ones in kAnnPage, and the orphan: nothing was deleted on behalf of
    // a resume that no longer has a row.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tallywright_awards"), "3");
    // A table that fails part-way leaves every row of the resume in place.
    Exec("INSERT INTO tallywright_references (RefName, sw_Name_of_Returned_Form) VALUES ('Zoe', 'cy.kwf')");
    // The trigger fires for each deleted row, so it needs the Zoe row above to have any effect.
    // RAISE(ABORT) undoes only the statement that failed; rows deleted by earlier statements come
    // back only if the whole deletion is rolled back.
    Exec("CREATE TRIGGER refuse BEFORE DELETE ON tallywright_references BEGIN SELECT RAISE(ABORT, 'locked'); END");
    ClickEntry("Cy & Dee");
    // Yes confirms the deletion, OK closes the error message that follows it.
    dialogs.answer(common::MsgAnswer::Yes).answer(common::MsgAnswer::OK);
    Click("Delete Resume");
    EXPECT_TRUE(dialogs.asked().back().title.startsWith("Error # "));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tallywright_languages WHERE sw_Name_of_Returned_Form = 'cy.kwf'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Tallywright WHERE sw_Name_of_Returned_Form = 'cy.kwf'"), "1");
    // Ann's entry has left the list, as her row was already gone, while Cy's stays because his
    // deletion failed.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Bo Lee", "Cy & Dee"}));
}

TEST_F(Reporter, GetResumesBlanksThePlaceholders) {
    Exec("DELETE FROM sysTrash");
    // Each row names a table, a column and the placeholder text to blank there. The third names a
    // table that does not exist. The fourth holds a double quote and more SQL in its column name;
    // it must count as a column that does not exist, and sysQueries must still be there at the
    // end.
    Exec("INSERT INTO sysTrash VALUES ('Tallywright', 'HomeCity', 'Your city'), "
         "('tallywright_education', 'Ed_Inst_Name', 'O''Neil school'), ('Nowhere', 'X', 'y'), "
         "('Tallywright', 'HomeCity\" = HomeCity; DROP TABLE sysQueries; --', 'x')");
    Exec("UPDATE Tallywright SET HomeCity = 'Your city' WHERE FullName = 'Bo Lee'");
    // Only begins with the placeholder, so it must stay: a value is blanked when the whole of it
    // matches.
    Exec("UPDATE Tallywright SET HomeCity = 'Your city hall' WHERE FullName = 'Cy & Dee'");
    // The placeholder is listed with an apostrophe, yet the row written with a backtick is the one
    // to be blanked, and the row with the apostrophe keeps its text. Ordering by ID below keeps
    // the two apart.
    Exec("INSERT INTO tallywright_education (Ed_Inst_Name, sw_Name_of_Returned_Form) VALUES "
         "('O`Neil school', 'bo.kwf'), ('O''Neil school', 'bo.kwf')");
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK); // the two rows that name nothing
    Click("Get Resumes");
    EXPECT_EQ(Rows("SELECT FullName || '=' || HomeCity FROM Tallywright ORDER BY FullName"),
              (std::vector<std::string>{"Ann O'Hara=Dover", "Bo Lee=", "Cy & Dee=Your city hall"}));
    EXPECT_EQ(Rows("SELECT Ed_Inst_Name FROM tallywright_education WHERE sw_Name_of_Returned_Form = 'bo.kwf' "
                   "ORDER BY ID"),
              (std::vector<std::string>{"", "O'Neil school"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sysQueries'"), "1");
    EXPECT_EQ(window->ListMode(), "browse");
    EXPECT_EQ(ListTexts().size(), 3u);
    EXPECT_EQ(window->statusBar()->currentMessage(), "No resume was waiting.");
}

TEST_F(Reporter, ReturnedResumesAreTakenInListedAndShown) {
    // Emptied so that the list and the count below can come only from the three files taken in.
    for (const std::string& table : ResumeTables())
        Exec("DELETE FROM " + table);
    // Resumes as the designer compiles and the reader saves them.
    const std::string inbox = data + "LocalInbox/";
    // Saved in the order Cy, Ann, Bo, so the sorted list below cannot be the order of saving.
    ASSERT_FALSE(testresume::SaveResume(inbox, "cy", {"Cy & Dee", "x<5 > 2", false, {}}).empty());
    ASSERT_FALSE(testresume::SaveResume(inbox, "ann", {"Ann O'Hara", "Plans"}).empty());
    ASSERT_FALSE(testresume::SaveResume(inbox, "bo", {"Bo Lee", "", false, {}}).empty());
    common::SetWorkingFolder(data);
    Click("Get Resumes");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Ann O'Hara", "Bo Lee", "Cy & Dee"}));
    EXPECT_EQ(window->statusBar()->currentMessage(), "3 resumes taken in.") << "the intake's count stays in view";
    const std::string ann = ReportPage();
    // The school line has no "BA: " before it and no " -- History" after it, unlike kAnnPage: a
    // part that is absent takes its colon or dashes with it.
    EXPECT_NE(ann.find("<center><i><b><u>EDUCATION</i></b></u></center><p>\r\nState U, 1999<br>\r\nTech, 2003<br>\r\n"),
              std::string::npos) << ann;
    ClickEntry("Cy & Dee");
    EXPECT_NE(ReportPage().find("<STRONG>\r\nCy &amp; Dee</STRONG><br>"), std::string::npos) << ReportPage();
    EXPECT_NE(ReportPage().find("x&lt;5 &gt; 2<br>"), std::string::npos) << ReportPage();
    // Deleting keeps the returned document where the intake filed it.
    ClickEntry("Ann O'Hara");
    dialogs.answer(common::MsgAnswer::Yes);
    Click("Delete Resume");
    for (const std::string& table : ResumeTables())
        EXPECT_EQ(Value("SELECT COUNT(*) FROM " + table + " WHERE sw_Name_of_Returned_Form = 'ann.kwf'"), "0")
            << table;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(data + "ProcessedFiles/ann.kwf")));
}

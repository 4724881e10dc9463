// Printed resumes, name lists and data reports: what the report row holds and what reaches the PDF.
#include "tests/resume/reporter/ReporterFixture.h"

#include "resume/reporter/ReporterData.h"

#include <functional>

using namespace resume;
using testreporter::Reporter;

// Each case asks ResumeSectionTexts for one resume and compares one column with the whole expected
// text, line ends included, so a lost or doubled "\r\n" fails as surely as a wrong word. The title
// comes back through the third argument and carries its own line end.
TEST_F(Reporter, ThePrintedResumeSectionsAreBuiltFromTheRows) {
    // Only the first letter of the name is looked at: a name that starts with 'A' finds ann.kwf,
    // any other finds bo.kwf. A case for a third candidate would read Bo's row unless this lookup
    // is extended. std::stoll throws on text without a number, so a lookup that finds no ID ends
    // the test here.
    const auto id = [&](const char* name) {
        return std::stoll(Value(std::string("SELECT ID FROM Tallywright WHERE sw_Name_of_Returned_Form = '") +
                                (name[0] == 'A' ? "ann" : "bo") + ".kwf'"));
    };
    // Zoe goes in before Al, yet the expected text names Al first, so the section does not simply
    // follow the order of insertion. The doubled quote is SQL's escape for O'Neil, which the
    // resume text shows with a backtick, as O`Neil.
    Exec("INSERT INTO tallywright_references (RefName, RefType, RefContact, RefKnownSince, "
         "sw_Name_of_Returned_Form) VALUES ('Zoe', 'professional', 'zoe@x', '1999', 'ann.kwf'), "
         "('Al O''Neil', 'personal', 'al@x', '2001', 'ann.kwf')");
    // A resume without rows does not give the same text for every section: Bo's Education and
    // Languages still hold one "\r\n", while his WorkHistory and Clearances are empty. The cases
    // fix this difference, so a change to the closing line end of one section shows up here.
    struct Case {
        const char* name;
        const char* column;
        const char* text;
    } cases[] = {
        {"Ann O'Hara", "HeaderInfo", "1 Elm St\r\nDover, DE 19901\r\nHome 555-1000 Work 555-2000\r\nann@mail.test\r\n"},
        {"Ann O'Hara", "ExecSum", "Line one\r\nLine two\r\n"},
        {"Ann O'Hara", "Education", "BA: State U, 1999 -- History\r\nTech, 2003\r\n\r\n"},
        // a month that is missing takes its comma with it
        {"Ann O'Hara", "WorkHistory", "Acme from 3, 2001 to 2005\r\nAnalyst(2)\r\nPlans\r\nBudgets\r\n\r\n"},
        {"Ann O'Hara", "Clearances", "Secret in 2002."},
        {"Ann O'Hara", "Awards", "1998: Bronze from Club\r\n2004: Gold from Guild\r\n\r\n"},
        {"Ann O'Hara", "References",
         "Al O`Neil (al@x). Known personally since 2001\r\nZoe (zoe@x). Known professionally since 1999\r\n\r\n"},
        {"Bo Lee", "Education", "\r\n"},
        {"Bo Lee", "WorkHistory", ""},
        {"Bo Lee", "Clearances", ""},
        {"Bo Lee", "Languages", "\r\n"},
    };
    // The texts are built anew for each case, although several cases share a resume, so that each
    // one stands alone and its message names the candidate and column that failed.
    for (const Case& c : cases) {
        std::string title;
        const auto texts = ResumeSectionTexts(window->database(), id(c.name), &title);
        EXPECT_EQ(title, std::string(c.name) + "\r\n");
        EXPECT_EQ(texts.at(c.column), c.text) << c.name << " " << c.column;
    }
}

// Follows a resume from the click through the single row of PrintScreen to the preview and on to
// the text of the PDF. No entry is clicked before the first print, so that one takes the resume
// which View Resumes opens with, Ann's.
TEST_F(Reporter, PrintResumeShowsThePreviewThatPrintsTheResume) {
    Click("View Resumes");
    Click("Print Resume");
    ReportPreview* preview = window->Preview("RptResume");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "Print Preview Screen");
    // Heading and text are joined with '|' so that one comparison covers both columns and also
    // shows that the table holds exactly one row.
    EXPECT_EQ(Rows("SELECT lbl_Education || '|' || Education FROM PrintScreen"),
              (std::vector<std::string>{"Education|BA: State U, 1999 -- History\r\nTech, 2003\r\n\r\n"}));
    // The answer is set before the click because the print asks its question while the click is
    // still being handled.
    dialogs.answer(true);
    // The first print goes through the preview's button and the second calls Print() directly, so
    // both ways to the PDF are covered.
    QTest::mouseClick(preview->cmdPrint, Qt::LeftButton);
    const std::string text = PdfText();
    for (const char* piece : {"Ann O'Hara", "Dover, DE 19901", "Executive Summary", "BA: State U, 1999 -- History",
                              "Security Clearances", "Secret in 2002."})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // A second print shows the second resume in the same preview.
    ClickEntry("Cy & Dee");
    Click("Print Resume");
    // The same pointer means the preview is reused, not opened a second time. The count of one in
    // the next line shows that Cy's row replaced Ann's; a row left over would put two resumes into
    // the report.
    EXPECT_EQ(window->Preview("RptResume"), preview);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PrintScreen"), "1");
    dialogs.answer(true);
    preview->Print();
    // The characters "<" and ">" must reach the paper as they were typed. Text handled as markup
    // on the way would lose or change them.
    EXPECT_NE(PdfText().find("x<5 > 2"), std::string::npos);
}

// The head of a printed resume leaves out what the resume lacks together with its separator, and a line
// with nothing left on it.
TEST_F(Reporter, TheHeadOfThePrintLeavesOutMissingPartsWithTheirSeparators) {
    // The change is a piece of an SQL SET list. In the second case both phone types are set but
    // neither has a number: 'H' stands with '' and 'Work' with NULL, so the whole phone line goes.
    // In the first only the comma and the state go, and "Dover 19901" keeps its space.
    struct Case {
        const char* what;
        const char* change; // of Bo Lee's row
        const char* header;
    } cases[] = {
        {"a city without a state", "HomeState = ''", "1 Elm St\r\nDover 19901\r\nHome 555-1000 Work 555-2000\r\nbo@mail.test\r\n"},
        {"a phone type without its number", "BestPhoneType = 'H', BestPhone = '', NextBestPhone = NULL",
         "1 Elm St\r\nDover, DE 19901\r\nbo@mail.test\r\n"},
        {"no place at all", "HomeCity = '', HomeState = NULL, HomeZip = ''",
         "1 Elm St\r\nHome 555-1000 Work 555-2000\r\nbo@mail.test\r\n"},
    };
    const long long bo = std::stoll(Value("SELECT ID FROM Tallywright WHERE FullName = 'Bo Lee'"));
    for (const Case& c : cases) {
        // All the fields that a case may blank are filled again first, since the cases share Bo's
        // row. Without this the second case would still lack the state that the first one emptied
        // and could not expect "Dover, DE 19901".
        Exec("UPDATE Tallywright SET HomeCity = 'Dover', HomeState = 'DE', HomeZip = '19901', BestPhoneType = 'Home', "
             "BestPhone = '555-1000', NextBestType = 'Work', NextBestPhone = '555-2000' WHERE ID = " + std::to_string(bo));
        // This runs after the refill and overrides parts of it. The cases use both '' and NULL,
        // and the header must treat the two alike as missing.
        Exec(std::string("UPDATE Tallywright SET ") + c.change + " WHERE ID = " + std::to_string(bo));
        std::string title;
        EXPECT_EQ(ResumeSectionTexts(window->database(), bo, &title).at("HeaderInfo"), c.header) << c.what;
    }
}

// A line of a section leaves out the comma of a part that is missing: a school without its year, dates
// without their months.
TEST_F(Reporter, ASectionLineLeavesOutTheCommaOfAMissingPart) {
    // The year is empty text and the credential is not given at all. The expected line is the bare
    // school name, without the ", " before a year and without the " -- " that Ann's "BA: State U,
    // 1999 -- History" shows.
    Exec("INSERT INTO tallywright_education (Ed_Inst_Name, Ed_Inst_Year, sw_Name_of_Returned_Form) VALUES "
         "('Night School', '', 'bo.kwf')");
    // One month is NULL and the other is empty text, so both kinds of missing value pass through
    // the same line. Ann's start reads "from 3, 2001"; here the month and its comma go together
    // and leave "Mill from 1990 to 1995".
    Exec("INSERT INTO tallywright_workhistory (Organization, Title, HireType, FromMonth, FromYear, ToMonth, ToYear, "
         "Responsibilities, sw_Name_of_Returned_Form) VALUES ('Mill', 'Clerk', '1', NULL, '1990', '', '1995', 'Books', "
         "'bo.kwf')");
    std::string title;
    const auto texts = ResumeSectionTexts(
        window->database(), std::stoll(Value("SELECT ID FROM Tallywright WHERE FullName = 'Bo Lee'")), &title);
    // The first "\r\n" ends the school's own line and the second closes the section, as it does
    // after Ann's schools.
    EXPECT_EQ(texts.at("Education"), "Night School\r\n\r\n");
    EXPECT_EQ(texts.at("WorkHistory"), "Mill from 1990 to 1995\r\nClerk(1)\r\nBooks\r\n\r\n");
}

// A resume without work history, languages and the rest prints its name and head alone: no heading of
// an empty section, no room left for one.
TEST_F(Reporter, ThePrintLeavesOutTheSectionsTheResumeHasNothingFor) {
    Click("View Resumes");
    ClickEntry("Bo Lee");
    Click("Print Resume");
    ReportPreview* preview = window->Preview("RptResume");
    ASSERT_NE(preview, nullptr);
    // In SQLite a NULL on either side of || makes the whole result NULL, so a lone "|" shows that
    // both columns hold empty text. The heading is emptied along with the text, and the "\r\n"
    // that ResumeSectionTexts gives for Bo's Education does not reach the row.
    EXPECT_EQ(Rows("SELECT lbl_Education || '|' || Education FROM PrintScreen"), std::vector<std::string>{"|"});
    dialogs.answer(true);
    ASSERT_TRUE(preview->Print());
    const std::string text = PdfText();
    // Name and mail are looked for first, so that the missing headings below cannot be explained
    // by an empty page.
    EXPECT_NE(text.find("Bo Lee"), std::string::npos) << text;
    EXPECT_NE(text.find("bo@mail.test"), std::string::npos) << text;
    // A check for absence only means something if the words are spelled as they would be printed.
    // "Executive Summary" and "Security Clearances" are found in Ann's print with this spelling.
    for (const char* heading : {"Executive Summary", "Education", "Work History", "Computer Skills", "Languages",
                                "Professional Memberships", "Publications", "Awards", "References", "Security Clearances"})
        EXPECT_EQ(text.find(heading), std::string::npos) << heading << "\n" << text;
}

// The list runs from the query's result through sysTempList to the report, so the print holds the
// candidates who were listed and no others. Two questions are answered on the way, first the title
// of the list and then the print itself.
TEST_F(Reporter, TheNameListPrintsTheListedCandidates) {
    Click("Queries");
    Pick(window->cboTables, "ViewLanguages");
    Click("Run Query");
    ASSERT_EQ(ListTexts(), (std::vector<std::string>{"Ann O'Hara", "Cy & Dee"}));
    // A single entry is selected on purpose: the name list must still take both listed candidates,
    // as the check of sysTempList shows.
    ClickEntry("Cy & Dee");
    // The text given here becomes the heading of the printed list, which is why "Linguists" is
    // looked for in the PDF.
    dialogs.answer(std::optional<QString>("Linguists"));
    Click("Print Name List");
    EXPECT_EQ(dialogs.asked()[0].title, "Generating Report . . .");
    EXPECT_EQ(Rows("SELECT ListName FROM sysTempList"), (std::vector<std::string>{"Ann O'Hara", "Cy & Dee"}));
    ReportPreview* preview = window->Preview("RptList");
    ASSERT_NE(preview, nullptr);
    dialogs.answer(true);
    ASSERT_TRUE(preview->Print());
    const std::string text = PdfText();
    for (const char* piece : {"Linguists", "Candidate's Name", "Phone Number", "ann@mail.test", "cy@mail.test",
                              "555-1000", "Page 1"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // Bo is not in the query's result, so his name would only appear if the report read the
    // candidates themselves and not the list.
    EXPECT_EQ(text.find("Bo Lee"), std::string::npos);
}

// Rows are added for skills, memberships, publications and references so that the reports on them
// have a value to show. They belong to different candidates, and each value is looked for again
// among the pieces of its report.
TEST_F(Reporter, EveryStoredDataReportPrints) {
    Exec("INSERT INTO tallywright_computerskills (ProductType, Company, Product, Versions, YearsExp, "
         "sw_Name_of_Returned_Form) VALUES ('Database', 'Oracle', 'DB', '9', 4, 'ann.kwf')");
    Exec("INSERT INTO tallywright_profmemberships (MemOrganization, Year, sw_Name_of_Returned_Form) VALUES "
         "('Guild of Clerks', '1997', 'bo.kwf')");
    Exec("INSERT INTO tallywright_publications (PubYear, PubType, Description, sw_Name_of_Returned_Form) VALUES "
         "('2003', 'Book', 'On tallies', 'cy.kwf')");
    Exec("INSERT INTO tallywright_references (RefName, RefType, RefContact, RefKnownSince, sw_Name_of_Returned_Form) "
         "VALUES ('Zoe', 'professional', 'zoe@x', '1999', 'bo.kwf')");
    // The entry is the text clicked in the list, the report is the name under which its preview is
    // found, and the caption is the preview's window title. The three are separate: "Home City and
    // State" opens a window that speaks of "Cities and States".
    struct Case {
        const char* entry;
        const char* report;
        const char* caption;
        std::vector<const char*> pieces; // headings and a value
        bool landscape;
    } cases[] = {
        {"Awards", "RptAwards", "Print Preview -- Awards", {"Award Name", "Organization", "Reason", "Gold"}, false},
        {"Computer Skills", "RptComputerSkills", "Print Preview -- Computer Skills", {"Company", "Years Exp.", "Oracle"}, false},
        {"Education", "RptEducation", "Print Preview -- Education", {"Candidate", "Credential", "State U"}, false},
        {"Executive Summary", "RptExecutiveSummary", "Print Preview -- Executive Summary", {"Candidate:", "x<5 > 2"}, false},
        {"Foreign Languages", "RptForeignLanguages", "Print Preview -- Foreign Languages", {"Oral Ability (%)", "German"}, false},
        {"Home State", "RptHomeState", "Print Preview -- Home State", {"Home State", "Bo Lee"}, false},
        {"Home City and State", "RptHomeCityAndState", "Print Preview -- Cities and States", {"Home City", "Dover"}, false},
        {"Professional Memberships", "RptProfessionalMemberships", "Print Preview -- Professional Memberships",
         {"From", "Guild of Clerks"}, false},
        {"Publications", "RptPublications", "Print Preview -- Publications", {"Description", "On tallies"}, false},
        {"References", "RptReferences", "DataReport1", {"Known Since", "Contact Information", "zoe@x"}, false},
        {"Work Histories", "RptWorkHistory", "Print Preview -- Work Histories", {"Beginning", "Hire Type", "Budgets"}, true},
    };
    // The Reports page is opened once. The loop then goes from entry to entry, which also shows
    // that a printed report does not get in the way of the next one.
    Click("Reports");
    for (const Case& c : cases) {
        ClickEntry(c.entry);
        Click("Print Report");
        ReportPreview* preview = window->Preview(c.report);
        ASSERT_NE(preview, nullptr) << c.report;
        EXPECT_EQ(preview->windowTitle(), c.caption);
        dialogs.answer(true);
        ASSERT_TRUE(preview->Print()) << c.report;
        const std::string text = PdfText();
        // "%i" is the stored report's name.
        EXPECT_NE(text.find(c.entry), std::string::npos) << c.report << "\n" << text;
        for (const char* piece : c.pieces)
            EXPECT_NE(text.find(piece), std::string::npos) << c.report << ": " << piece << "\n" << text;
        // The orientation is read from the finished PDF and not from the design. A page wider than
        // it is high is landscape, which is expected of the work histories alone.
        const std::string info = PdfInfo();
        const std::size_t size = info.find("Page size:");
        ASSERT_NE(size, std::string::npos);
        double w = 0, h = 0;
        std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &w, &h);
        EXPECT_EQ(w > h, c.landscape) << c.report << "\n" << info;
    }
}

// The report groups by the candidate's name and not by the resume, so rows from ann.kwf and
// ann2.kwf must come together under one heading.
TEST_F(Reporter, TwoCandidatesOfOneNameShareTheirGroup) {
    AddResume("Ann O'Hara", "ann2.kwf");
    Exec("INSERT INTO tallywright_education (Ed_Inst_Name, Ed_Inst_Year, Ed_Inst_Credential, "
         "sw_Name_of_Returned_Form) VALUES ('Night School', '2010', 'MA', 'ann2.kwf')");
    // Cy's school comes after the group of the two Anns and marks its end: the schools of both
    // Anns must stand before "Art Hall".
    Exec("INSERT INTO tallywright_education (Ed_Inst_Name, Ed_Inst_Year, Ed_Inst_Credential, "
         "sw_Name_of_Returned_Form) VALUES ('Art Hall', '2011', 'BFA', 'cy.kwf')");
    // The report is opened directly with a title and a statement of its own, without the Reports
    // page. The title is expected above the first heading.
    ReportPreview* preview = window->ShowReport("RptEducation", "Schools", "SELECT * FROM qRptEducation");
    ASSERT_NE(preview, nullptr);
    dialogs.answer(true);
    ASSERT_TRUE(preview->Print());
    const std::string text = PdfText();
    // One heading for the name, then all three of that name's rows, then the next candidate.
    const std::size_t ann = text.find("Ann O'Hara");
    ASSERT_NE(ann, std::string::npos) << text;
    // The search starts one character after the first hit, so any further heading with the name is
    // found. Grouping by resume would print the name twice.
    EXPECT_EQ(text.find("Ann O'Hara", ann + 1), std::string::npos) << text;
    const std::size_t night = text.find("Night School"), art = text.find("Art Hall");
    EXPECT_LT(text.find("State U"), art);
    EXPECT_LT(night, art);
    EXPECT_LT(text.find("Schools"), ann);
}

// The page is compared as a whole, so tags, spaces and line ends are all fixed by this text. The
// name "Cy & Dee" must appear as "&amp;", because the page is HTML.
TEST_F(Reporter, TheStoredReportPageHasOneTablePerCandidate) {
    Click("Reports");
    ClickEntry("Home State");
    EXPECT_EQ(ReportPage(), "<p><font size = 5>Ann O'Hara</font>\r\n"
                            "<Table width = 100%><tr><td cellpadding = 2><b>State</b></td></tr>\r\n"
                            "<tr><td cellpadding = 2>DE</td></tr>\r\n</Table>\r\n"
                            "<p><font size = 5>Bo Lee</font>\r\n"
                            "<Table width = 100%><tr><td cellpadding = 2><b>State</b></td></tr>\r\n"
                            "<tr><td cellpadding = 2>DE</td></tr>\r\n</Table>\r\n"
                            "<p><font size = 5>Cy &amp; Dee</font>\r\n"
                            "<Table width = 100%><tr><td cellpadding = 2><b>State</b></td></tr>\r\n"
                            "<tr><td cellpadding = 2>DE</td></tr>\r\n</Table>\r\n");
    // No references have been added in this test, so the report has no rows and the page gives a
    // message in place of empty tables.
    ClickEntry("References");
    EXPECT_EQ(ReportPage(), "<html><h3><center>No Records Found</center></h3></html>\r\n");
}

// A resume text longer than a page goes on over the next pages: every line printed once, in order,
// under each page's footer, with the rows around it in their places.
TEST_F(Reporter, ASectionTallerThanAPageGoesOnOverTheNextPages) {
    // The design is built by hand, without a stored report, so that the heights and the long field
    // are known. The detail band is 600 high, with the name at 0 and the body at 300 below it.
    ReportDesign design;
    design.name = "RptLong";
    design.width = 9000;
    ReportControl body;
    body.kind = ReportControl::Kind::Field;
    body.text = "Body";
    body.top = 300;
    body.width = 9000;
    // This lets the body take more height than its place in the band. The long text depends on it
    // to run over several pages.
    body.grows = true;
    // The heading starts as a copy of the body and so keeps its width. It has to be moved to the
    // top and have its growth switched off again.
    ReportControl heading = body;
    heading.kind = ReportControl::Kind::Field;
    heading.text = "Name";
    heading.top = 0;
    heading.grows = false;
    design.detail = {600, {heading, body}};
    ReportControl footer;
    footer.text = "Page %p";
    footer.width = 3000;
    design.pageFooter = {400, {footer}};

    std::string longText;
    for (int i = 1; i <= 260; ++i)
        longText += "Line " + std::to_string(1000 + i) + (i < 260 ? "\r\n" : "");
    // A short row stands before and after the long one, to show that the break across pages
    // disturbs neither the row already printed nor the one that follows.
    ReportRows rows;
    rows.columns = {"Name", "Body"};
    rows.rows = {{QString("First Row"), QString("short")},
                 {QString("Long Row"), QString::fromStdString(longText)},
                 {QString("Last Row"), QString("end")}};
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Pdf());
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const int pages = RenderReport(design, rows, "Long", printer);
    // With at least three pages there is a middle one that the long text both enters and leaves,
    // which a text on two pages would not test.
    ASSERT_GE(pages, 3);
    const std::string info = PdfInfo();
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    // Skips the six characters of "Pages:"; std::stoi passes over the blanks and stops at the
    // first character that is not a digit. The returned count must agree with the file.
    EXPECT_EQ(std::stoi(info.substr(pagesAt + 6)), pages) << info;

    const std::string text = PdfText();
    // From here on, "at" only moves forward. Each search starts where the last one ended, so
    // finding a text also proves that it comes after the one before.
    std::size_t at = text.find("First Row");
    ASSERT_NE(at, std::string::npos) << text;
    at = text.find("Long Row", at);
    ASSERT_NE(at, std::string::npos) << text;
    for (int i = 1; i <= 260; ++i) {
        const std::string line = "Line " + std::to_string(1000 + i);
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        EXPECT_EQ(text.find(line, found + 1), std::string::npos) << line << " printed twice";
        at = found;
    }
    EXPECT_NE(text.find("Last Row", at), std::string::npos) << text;
    // Each page ends with its own footer, the slices of the long text between them.
    for (int page = 1; page <= pages; ++page)
        EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << page;
}

// Every print keeps half an inch of paper free on each side of its pages, whatever the design's width,
// and a resume section without rows prints its heading alone: no line of a lone ".".
TEST_F(Reporter, PrintsKeepHalfAnInchOfMarginAndNoLoneDots) {
    // The cases build on each other and must run in this order. Bo's case needs the resume page
    // that Ann's opened, the work histories go back to the menu first, and the home cities use the
    // Reports page left open by them.
    struct Case {
        const char* what;
        std::function<ReportPreview*()> show;
    } cases[] = {
        {"Ann's resume", [&] { Click("View Resumes"); ClickEntry("Ann O'Hara"); Click("Print Resume");
                               return window->Preview("RptResume"); }},
        {"Bo's resume, no section rows", [&] { ClickEntry("Bo Lee"); Click("Print Resume");
                                               return window->Preview("RptResume"); }},
        {"the landscape work histories", [&] { window->ReturnToMenuCommand(); Click("Reports");
                                               ClickEntry("Work Histories"); Click("Print Report");
                                               return window->Preview("RptWorkHistory"); }},
        {"the home cities", [&] { ClickEntry("Home City and State"); Click("Print Report");
                                  return window->Preview("RptHomeCityAndState"); }},
    };
    // A point is 1/72 inch, so half an inch is 36 points. The slack allows for word boxes that
    // reach slightly past the margin.
    constexpr double kHalfInch = 36, kSlack = 2; // points
    for (const Case& c : cases) {
        ReportPreview* preview = c.show();
        ASSERT_NE(preview, nullptr) << c.what;
        dialogs.answer(true);
        ASSERT_TRUE(preview->Print()) << c.what;
        QSizeF page;
        const std::vector<Word> words = PdfWords(&page);
        ASSERT_FALSE(words.empty()) << c.what;
        // Each extreme starts at the opposite edge of the page, so the first word already moves
        // all four and the rest only widen the box around the text.
        double left = page.width(), top = page.height(), right = 0, bottom = 0;
        for (const Word& w : words) {
            left = std::min(left, w.left);
            top = std::min(top, w.top);
            right = std::max(right, w.right);
            bottom = std::max(bottom, w.bottom);
            EXPECT_NE(w.text, ".") << c.what << " at " << w.left << ", " << w.top;
        }
        EXPECT_GE(left, kHalfInch - kSlack) << c.what;
        EXPECT_GE(top, kHalfInch - kSlack) << c.what;
        // On a page 612 points wide, for example, no word may reach beyond 612 - 36 + 2 = 578.
        EXPECT_LE(right, page.width() - kHalfInch + kSlack) << c.what;
        EXPECT_LE(bottom, page.height() - kHalfInch + kSlack) << c.what;
        // The first line stands close below the top margin.
        EXPECT_LT(top, kHalfInch + 12) << c.what;
    }
}

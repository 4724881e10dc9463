// The capability reports: their conditions, their figures and their pages.
#include "tests/resume/reporter/ReporterFixture.h"

#include "resume/reporter/frmCapabilities.h"
#include "tests/support/Waits.h"

#include <QListWidget>
#include <QPlainTextEdit>

using namespace resume;
using testreporter::Reporter;

// Checks the capability reports from the inside out: the number and keyword helpers as plain
// functions, then whole pages built from rows put in the fixture's database, then the same reports
// asked for through the window. Pages are compared as text, tags and line ends included, so a
// change of markup fails here as much as a wrong figure. Rows go in with Exec before a page is
// built, and a dialog's answer or handler is set up before the click that opens the dialog.
TEST(CapabilityFigures, TwoDecimalsWithoutALeadingZero) {
    // A third is cut to .33, while 12 is padded to 12.00; the zero before the point is dropped
    // only when the whole part is zero.
    const std::pair<double, const char*> cases[] = {{0.5, ".50"}, {2.5, "2.50"}, {12, "12.00"}, {1.0 / 3, ".33"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TwoDecimals(value), text);
}

TEST(CapabilityFigures, KeywordLines) {
    // Each line is one keyword, trimmed, and blank lines count for nothing, so the first text
    // gives two patterns. A text of line ends alone is not empty: it is searched for whole. Only
    // the empty text gives no condition. The apostrophe stays single because the values are bound
    // to the marks, not written into the SQL.
    struct Case {
        const char* text;
        const char* sql;
        QStringList patterns;
    } cases[] = {
        {"db\r\n\r\n  web ", "\"Product\" LIKE ? OR \"Product\" LIKE ?", {"%db%", "%web%"}},
        {"\r\n", "\"Product\" LIKE ?", {"%\r\n%"}},
        {"", "", {}},
        {"O'Neil", "\"Product\" LIKE ?", {"%O'Neil%"}},
    };
    for (const Case& c : cases) {
        const Condition condition = KeywordCondition("Product", c.text);
        EXPECT_EQ(condition.sql, c.sql) << c.text;
        QStringList patterns;
        for (const QVariant& v : condition.values)
            patterns << v.toString();
        // Comparing the whole list checks number and order too, which must follow the marks in the
        // SQL.
        EXPECT_EQ(patterns, c.patterns) << c.text;
    }
}

TEST_F(Reporter, CapabilityLinesRoundTheAveragesHalfToEven) {
    Exec("DELETE FROM tallywright_languages");
    // Rounding half up would give 81, 61 and 3, and cutting off would give 5 for 5.5, so the four
    // averages together tell the ways of rounding apart.
    Exec("INSERT INTO tallywright_languages (LanguageName, OralAbility, WrittenAbility, sw_Name_of_Returned_Form) "
         "VALUES ('French', 80, 61, 'a'), ('French', 81, 60, 'b'), ('Greek', 3, 5, 'c'), ('Greek', 2, 6, 'd')");
    const std::string page = CapabilityTablePage(window->database(), "Linguistic Capabilities", {});
    // 80.5 and 60.5 go to 80 and 60, 2.5 and 5.5 to 2 and 6.
    EXPECT_NE(page.find("<tr><td>French</td><td align=center>2</td><td align=center>80</td><td align=center>60</td></tr>\r\n"),
              std::string::npos) << page;
    EXPECT_NE(page.find("<tr><td>Greek</td><td align=center>2</td><td align=center>2</td><td align=center>6</td></tr>\r\n"),
              std::string::npos) << page;
    const std::string end = "</table></center><p>\r\n</html>\r\n\r\n";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    // The second choice matches no row; its apostrophe must not break the statement, and Greek
    // must still be found.
    const std::string chosen = CapabilityTablePage(window->database(), "Linguistic Capabilities by Language",
                                                   CheckedCondition("LanguageName", {"Greek", "O'x"}));
    EXPECT_EQ(chosen.find("French"), std::string::npos);
    EXPECT_NE(chosen.find("Greek"), std::string::npos);
}

TEST_F(Reporter, WorkExperienceCountsEmployeesAndAddsTheirYears) {
    // The years are the differences, 1 and 2, so the total is 3 and the average over two employees
    // 1.50. One row says Ledgers and the other ledgers: case must not matter.
    Exec("INSERT INTO tallywright_workhistory (Title, FromYear, ToYear, Responsibilities, sw_Name_of_Returned_Form) "
         "VALUES ('Clerk', '2000', '2001', 'Ledgers & tallies', 'ann.kwf'), "
         "('Clerk', '2002', '2004', 'ledgers', 'cy.kwf')");
    // The blank line between the keywords makes no section, while a keyword without a match keeps
    // its heading and shows no figures.
    const std::string page = WorkExperiencePage(window->database(), "Work Exp. Capabilities by Job Description",
                                                "ledgers\r\n\r\nnothing like it");
    EXPECT_EQ(page, "<center><i><b><u>Work Exp. Capabilities by Job Description</i></b></u></center><p><p>\r\n"
                    "<center><i><u>Ledgers-Related Work Experience</i></u></center><p>\r\n"
                    "Number of employees with ledgers-related work experience: 2<br>\r\n"
                    "Total years of ledgers-related work experience: 3<br>\r\n"
                    "Average years of experience in ledgers-related work per employee: 1.50<p>\r\n"
                    "<center><i><u>Nothing like it-Related Work Experience</i></u></center><p>\r\n"
                    "</table></center></body></html>\r\n\r\n");
}

TEST_F(Reporter, TheChooserWritesTheChosenReport) {
    // The angle brackets in the name must come out escaped in the page's HTML and as plain
    // characters in the printed text.
    Exec("INSERT INTO tallywright_computerskills (ProductType, Product, YearsExp, sw_Name_of_Returned_Form) VALUES "
         "('Database', 'Base<X>', 3, 'ann.kwf'), ('Language', 'Pascal', 2, 'cy.kwf')");
    Click("Reports");
    // A whole-database report writes at once.
    ClickEntry("Computer Capabilities");
    EXPECT_NE(ReportPage().find("<tr><td align=left>Base&lt;X&gt;</td><td>Database</td><td align=center>1</td>"),
              std::string::npos) << ReportPage();
    // Without a statement of its own the report prints the page shown; a Cancel prints all the same.
    dialogs.answer(false);
    Click("Print Report");
    EXPECT_NE(PdfText().find("Base<X>"), std::string::npos) << PdfText();
    // The filtered one waits for the ticks.
    testsupport::WhenModal("frmCapabilities", [](QWidget* w) {
        auto* list = testsupport::Child<QListWidget>(w, "LstParams");
        // the list is filled once the window is open
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->count() > 0; }, testsupport::kGuardMs));
        // The entry is found by its text, so the order of the list does not matter.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == "Language")
                list->item(i)->setCheckState(Qt::Checked);
        EXPECT_EQ(w->windowTitle(), "Computer Capabilities by Prod. Type");
        testsupport::Child<QPushButton>(w, "cmdGO")->click();
    });
    // The handler above has to be in place by now, since it works the dialog that this click
    // opens.
    ClickEntry("Computer Capabilities by Prod. Type");
    EXPECT_NE(ReportPage().find("Pascal"), std::string::npos);
    EXPECT_EQ(ReportPage().find("Base"), std::string::npos);
    EXPECT_EQ(window->SSTab1->currentIndex(), 0);
}

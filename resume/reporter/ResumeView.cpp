// The page of one resume: its group name and note, the personal block and the nine sections.
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/Errors.h"
#include "common/text/Text.h"

#include <QFile>
#include <QSqlRecord>

namespace resume {

namespace {

using Row = QSqlQuery;

// Reads a column by name and passes its text through HtmlText, so field values go into the page by
// this route while the literals around them stay markup.
std::string V(const QSqlQuery& q, const char* column) {
    return HtmlText(Text(q.value(column)));
}

// One section of the page as data for the loop in QueryOutput. table and order are spliced into
// the SQL text, so they must be fixed strings, and a non-empty order needs its leading space
// because it follows the "?" directly. lines is a plain function pointer, so the lambdas below
// cannot capture anything.
struct Section {
    const char* table;
    const char* order;
    const char* heading;
    std::string (*lines)(const QSqlQuery&);
};

// The entries appear on the page in this order, and QueryOutput treats the last one specially when
// it writes separators.
const Section kSections[] = {
    {"tallywright_education", "", "EDUCATION",
     [](const QSqlQuery& q) {
         const std::string credential = V(q, "Ed_Inst_Credential");
         const std::string studied = V(q, "Ed_WhatStudied");
         // The separators go in only with their values: "BSc", "Physics", "City College" and
         // "1990" give "BSc: City College, 1990 -- Physics", and with the first two empty just
         // "City College, 1990".
         return (credential.empty() ? "" : credential + ": ") + V(q, "Ed_Inst_Name") + ", " +
                V(q, "Ed_Inst_Year") + (studied.empty() ? "" : " -- " + studied) + "<br>\r\n";
     }},
    {"tallywright_workhistory", "", "WORK HISTORY",
     [](const QSqlQuery& q) {
         // LineBreaksToHtml is applied after V, so whatever markup it adds does not pass through
         // HtmlText. The entry ends in a paragraph instead of a line break, which sets one job
         // apart from the next.
         return V(q, "Title") + "(" + V(q, "HireType") + ")<br>\r\n" + V(q, "Organization") + " from " +
                GetMonthName(Text(q.value("FromMonth"))) + " " + V(q, "FromYear") + " to " +
                GetMonthName(Text(q.value("ToMonth"))) + " " + V(q, "ToYear") + "<br>\r\n" +
                LineBreaksToHtml(V(q, "Responsibilities")) + "<p>\r\n";
     }},
    {"tallywright_computerskills", "", "COMPUTER SKILLS",
     [](const QSqlQuery& q) {
         return V(q, "ProductType") + ": " + V(q, "Company") + " " + V(q, "Product") + ", " + V(q, "Versions") +
                ", " + V(q, "YearsExp") + " Years Exp.<br>\r\n";
     }},
    {"tallywright_languages", "", "LANGUAGES",
     [](const QSqlQuery& q) {
         return V(q, "LanguageName") + " -- Oral Ability: " + V(q, "OralAbility") +
                ", Written Ability: " + V(q, "WrittenAbility") + "<br>\r\n";
     }},
    {"tallywright_profmemberships", "", "PROFESSIONAL MEMBERSHIPS",
     [](const QSqlQuery& q) { return V(q, "MemOrganization") + ": Member Since " + V(q, "Year") + "<br>\r\n"; }},
    {"tallywright_publications", "", "PUBLICATIONS",
     [](const QSqlQuery& q) {
         return V(q, "PubYear") + ": " + V(q, "Description") + ", " + V(q, "PubType") + "<br>\r\n";
     }},
    {"tallywright_awards", " ORDER BY AwdYear", "AWARDS",
     [](const QSqlQuery& q) {
         return V(q, "AwardName") + " from " + V(q, "AwardingOrganization") + ", " + V(q, "AwdYear") +
                ".<br>\r\n" + V(q, "AwdReason") + "<br>\r\n";
     }},
    {"tallywright_references", " ORDER BY RefName", "REFERENCES",
     [](const QSqlQuery& q) {
         return V(q, "RefName") + ". " + V(q, "RefType") + " contact since " + V(q, "RefKnownSince") + ". " +
                V(q, "RefContact") + "<br>\r\n";
     }},
    {"tallywright_clearances", " ORDER BY ClearanceYear DESC", "CLEARANCES",
     [](const QSqlQuery& q) {
         return V(q, "Clearancelevel") + ", granted in " + V(q, "ClearanceYear") + "." + "<br>\r\n";
     }},
};

} // namespace

// Builds the page in memory from the selected row, writes it to Report.htm in folder_ and has it
// shown. The row's ID finds only the heading and the form name; that form name is then the key for
// the personal block and every section.
void frmReporter::QueryOutput() {
    SSTab1->setCurrentIndex(0);
    // With an empty list the method stops before it touches the file, so the last report stays on
    // disk.
    if (LstMain->topLevelItemCount() == 0)
        return;
    const std::string path = folder_ + "Report.htm";
    const auto id = SelectedId();
    // The old report goes before the selection is checked, so it is gone even when empty.htm is
    // shown instead.
    QFile::remove(common::FromAnsi(path));
    QFile file(common::FromAnsi(path));
    // The test of id comes first, so no file is created without a selection. It also makes the
    // later use of *id valid.
    if (!id || !file.open(QIODevice::WriteOnly)) {
        ShowPage(wb, folder_ + "empty.htm");
        return;
    }
    std::string page;
    // Runs one part of the page and reports its exception, so that a failing query costs only its
    // own part. Text that the part had already appended to page stays there.
    const auto step = [&](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Report(e);
        }
    };
    // Filled by the first step and read by the later ones. It stays empty if the row is not found
    // or its form name is null, and the later steps still run with that value.
    std::string form;
    step([&] {
        QSqlQuery q = Run(db_, "Select * from Tallywright WHERE ID = ?", {*id});
        if (!q.next())
            return;
        const std::string batch = V(q, "Batch");
        std::string notes = V(q, "notes");
        notes = LineBreaksToHtml(notes);
        const std::string Q = "\"";
        page += "<html>\r\n<head>\r\n<title>" + batch + "</title>\r\n</head>\r\n<body>\r\n";
        page += "<table border=" + Q + "0" + Q + " cellpadding=" + Q + "0" + Q + " cellspacing=" + Q + "0" + Q +
                " width=" + Q + "100%" + Q + ">\r\n<tr>\r\n";
        page += "<td width=50% valign=" + Q + "top" + Q + " align=" + Q + "left" + Q + ">" + "<font color=" + Q +
                "#0000FF" + Q + ">" + batch + "</font></td>\r\n";
        // The std::string is needed here because two string literals cannot be joined with "+".
        page += "<td width=50%" + std::string(" align=") + Q + "right" + Q + ">" + "<font color=" + Q +
                "#FF0000" + Q + "><I><strong>" + notes + "</strong></I></font>" + "</td>\r\n";
        page += "</tr>\r\n</table>\r\n\r\n";
        // The check stands after the heading is appended, so a null form name still leaves the
        // group name and note on the page.
        if (q.value("sw_Name_of_Returned_Form").isNull())
            throw DbFailure(94, "Invalid use of Null");
        form = Text(q.value("sw_Name_of_Returned_Form"));
    });
    page += "<p>\r\n";
    step([&] {
        QSqlQuery q = Run(db_, "Select * from Tallywright WHERE sw_Name_of_Returned_Form = ?",
                          {common::FromAnsi(form)});
        // Only the first row is used, so several rows with the same form name still give one
        // personal block.
        if (q.next()) {
            page += "<center><STRONG>\r\n" + V(q, "FullName") + "</STRONG><br>\r\n" + V(q, "HomeAddress") +
                    "<br>\r\n" + V(q, "HomeCity") + ", " + V(q, "HomeState") + " " + V(q, "HomeZip") +
                    "<br>\r\n" + V(q, "BestPhoneType") + " " + V(q, "BestPhone") + " " + V(q, "NextBestType") +
                    " " + V(q, "NextBestPhone") + "<br>\r\n" + V(q, "HomeEmail") + "<p>\r\n" +
                    "<i><b><u>EXECUTIVE SUMMARY</i></b></u></center><p>\r\n" +
                    LineBreaksToHtml(V(q, "Summary")) + "<br>\r\n";
        }
    });
    page += "<P>\r\n";
    for (const Section& section : kSections) {
        step([&] {
            // A table name and a sort order cannot be bound as parameters, so they are joined as
            // text and only the form name is bound. For awards this gives "Select * from
            // tallywright_awards WHERE sw_Name_of_Returned_Form = ? ORDER BY AwdYear".
            QSqlQuery q = Run(db_,
                              std::string("Select * from ") + section.table +
                                  " WHERE sw_Name_of_Returned_Form = ?" + section.order,
                              {common::FromAnsi(form)});
            // The heading waits for the first row, so a section without rows prints none.
            bool first = true;
            while (q.next()) {
                if (first)
                    page += std::string("<center><i><b><u>") + section.heading + "</i></b></u></center><p>\r\n";
                first = false;
                page += section.lines(q);
            }
        });
        // Compares addresses to leave out the separator after the last section. The loop must
        // therefore take section by reference; a copy would never match.
        if (&section != &kSections[std::size(kSections) - 1])
            page += "<P>\r\n";
    }
    page += "<p>\r\n\r\n</body>\r\n\r\n</html>\r\n\r\n";
    file.write(page.data(), static_cast<qint64>(page.size()));
    // Closing flushes the buffered bytes, so the file is complete on disk before the page is
    // shown.
    file.close();
    ShowReportPage();
}

} // namespace resume

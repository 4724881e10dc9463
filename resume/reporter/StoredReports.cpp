// The stored reports: listed, shown as a page with one table per candidate, and printed as their
// data report.
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmCapabilities.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/WindowPlacement.h"
#include "common/Errors.h"
#include "common/text/Text.h"

#include <QFile>
#include <QPrinter>
#include <QSqlRecord>
#include <map>

namespace resume {

// Fills the list with one item for each row of sysReports. The other methods later take an item's
// text as the Report_Name to look up.
void frmReporter::ShowReportList() {
    SetListMode("reports");
    // With sorting on, the tree would reorder items as they are added; off, they keep the order in
    // which the query returns them.
    LstMain->setSortingEnabled(false);
    LstMain->clear();
    LstMain->setHeaderLabel("Please Select a Report");
    try {
        QSqlQuery q = Run(db_, "Select * from sysReports");
        while (q.next())
            AddItem(Text(q.value("Report_Name")) + Text(q.value("Report_Id")), Text(q.value("Report_Name")),
                    q.value("Report_Id"));
    } catch (const std::exception& e) {
        // After a failure the items already added remain, and the menu and selection below are
        // still set up.
        Report(e);
    }
    BuildMenu(kReportsMenu);
    SelectFirstItem();
}

namespace {
// Returns the query already positioned on the first match, so callers read its values without
// calling next(). No match gives nullopt, and further rows of the same name are ignored.
std::optional<QSqlQuery> FindReport(const QSqlDatabase& db, const QString& name) {
    QSqlQuery q = Run(db, "Select * from sysReports WHERE Report_Name = ?", {name});
    if (!q.next())
        return std::nullopt;
    return q;
}
} // namespace

// Builds one table for each FullName. Column 0 is left out of the tables, so the statement should
// select FullName first: FullName, City, Year gives tables of City and Year under each name.
std::string StoredReportPage(const QSqlDatabase& db, const std::string& sql) {
    // One reading of the statement: the rows are grouped by name in the order of each name's first row.
    QSqlQuery q = Run(db, sql);
    const QSqlRecord record = q.record();
    const int nameColumn = record.indexOf("FullName");
    // Checked before any row is read, so a statement without this column fails even when it
    // returns no rows.
    if (nameColumn < 0)
        throw DbFailure(3265, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    std::vector<std::string> order;
    std::map<std::string, std::string> rows;
    while (q.next()) {
        if (q.value(nameColumn).isNull())
            continue;
        const std::string name = Text(q.value(nameColumn));
        // The map sorts by name, so order keeps the sequence of first appearance. An empty string
        // marks a new name, since each row appends at least its tags: rows for Bob, Ann, Bob give
        // the order Bob, Ann, with both of Bob's rows in one table.
        std::string& lines = rows[name];
        if (lines.empty())
            order.push_back(name);
        lines += "<tr>";
        for (int c = 1; c < record.count(); ++c)
            lines += "<td cellpadding = 2>" + LineBreaksToHtml(HtmlText(Text(q.value(c)))) + "</td>";
        lines += "</tr>\r\n";
    }
    // Also reached when every row had a null name, as those are skipped above.
    if (order.empty())
        return "<html><h3><center>No Records Found</center></h3></html>\r\n";
    // Built once and repeated for each name. It opens the table that the loop below closes.
    std::string header = "<Table width = 100%><tr>";
    for (int c = 1; c < record.count(); ++c)
        header += "<td cellpadding = 2><b>" + HtmlText(GetLabel(db, common::ToAnsi(record.fieldName(c)))) + "</b></td>";
    header += "</tr>\r\n";
    std::string page;
    for (const std::string& name : order)
        page += "<p><font size = 5>" + HtmlText(name) + "</font>\r\n" + header + rows[name] + "</Table>\r\n";
    return page;
}

void frmReporter::ShowSelectedReport() {
    QTreeWidgetItem* item = Selected();
    // Any report whose name contains this word opens the chooser dialog instead of running a
    // stored statement.
    if (item && item->text(0).contains("Capabilities")) {
        frmCapabilities chooser(this);
        common::ExecInFront(chooser, this);
        return;
    }
    try {
        if (!item)
            throw DbFailure(91, "No report is selected.");
        std::string sql;
        if (auto row = FindReport(db_, item->text(0)))
            sql = Text(row->value("Report_SQL"));
        // Covers a report no longer in sysReports as well as a blank statement, because sql stays
        // empty when no row is found.
        if (common::Trim(sql).empty())
            throw DbFailure(3709, "The report has no statement.");
        // The page is built before the old file is removed, so a failing statement leaves the
        // previous report on disk.
        const std::string page = StoredReportPage(db_, sql);
        const std::string path = folder_ + "Report.htm";
        QFile::remove(common::FromAnsi(path));
        QFile file(common::FromAnsi(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(page.data(), static_cast<qint64>(page.size())) < 0)
            throw DbFailure(75, "Path/File access error");
        file.close();
        SSTab1->setCurrentIndex(0);
        ShowReportPage();
    } catch (const std::exception& e) {
        Report(e);
    }
}

// Prints either the page in the browser, when the report has no statement, or the data report that
// its statement names. A name no longer in sysReports ends the method without a message.
void frmReporter::PrintSelectedReport() {
    try {
        QTreeWidgetItem* item = Selected();
        if (!item)
            throw DbFailure(91, "No report is selected.");
        auto row = FindReport(db_, item->text(0));
        if (!row)
            return;
        const std::string sql = Text(row->value("Report_SQL"));
        const std::string title = Text(row->value("Report_Name"));
        if (sql.empty()) {
            // The page the browser shows, as it shows it.
            QPrinter printer(QPrinter::HighResolution);
            PreparePrinter(printer);
            common::PrintDialog(&printer, this);
            wb->document()->print(&printer);
            return;
        }
        // Drops everything up to and including the "q": "SELECT * FROM qRptAwards" becomes
        // "RptAwards". A statement without "qRpt" is compared whole, so a bare "RptAwards" matches
        // too.
        const std::size_t at = sql.find("qRpt");
        const std::string report = at == std::string::npos ? sql : sql.substr(at + 1);
        static const char* const reports[] = {"RptAwards",       "RptComputerSkills",   "RptEducation",
                                              "RptExecutiveSummary", "RptForeignLanguages", "RptHomeState",
                                              "RptHomeCityAndState", "RptProfessionalMemberships",
                                              "RptPublications", "RptReferences",       "RptWorkHistory"};
        // The match is exact, so text after the name, such as a ";", prevents it, and a report
        // that matches no entry prints nothing. The query is rebuilt from the matched name, as in
        // "SELECT * FROM qRptAwards", so the stored statement itself is not run.
        for (const char* name : reports)
            if (report == name) {
                ShowReport(name, title, "SELECT * FROM q" + report);
                return;
            }
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume

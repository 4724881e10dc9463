/*
 * Takes one report from its id to written pages. Preview and Publish both start with Gather, which
 * loads the report's rows into the shared lists, checks that the report can be drawn, and builds
 * the SELECT texts of the child tables and then of the parent. A failed check or builder shows a
 * message, sets the progress back to 0 and yields no texts, and the caller returns false without
 * writing. The lists, the prompts and the progress are members: they outlive a run, and the next
 * Gather sets them anew.
 */
#include "console/webreports/ReportEngine.h"

#include "console/core/ModMain.h"
#include "console/core/Workflow.h"
#include "console/webreports/ReportError.h"
#include "console/webreports/ReportPublisher.h"
#include "console/webreports/ReportSql.h"
#include "console/webreports/TargetSchema.h"
#include "common/dialogs/Dialogs.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace console::reports {

namespace {

QVariant Id(long id) {
    return QVariant(static_cast<qlonglong>(id));
}

void Refuse(const std::string& text) {
    common::MsgBox(QString::fromStdString(text), common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast...");
}

int ParentCount(long reportId) {
    QSqlQuery q = RunWorkflow("SELECT COUNT(*) FROM ReportTables WHERE RT_REPORT_ID = ? AND RT_TYPE = 'Parent'", {Id(reportId)});
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

bool ReportHasMoreThanOneParent(long reportId) {
    return ParentCount(reportId) > 1;
}

// Names may repeat; the order by id makes the lowest id the one that answers.
std::string GetReportTitle(const std::string& reportName) {
    QSqlQuery q = RunWorkflow("SELECT REPORT_TITLE FROM Reports WHERE REPORT_NAME = ? ORDER BY REPORT_ID",
                              {QString::fromStdString(reportName)});
    return q.next() ? ColumnText(q, "REPORT_TITLE", true) : std::string();
}

// The value is clamped before it is stored, so Gather's steps of 5 cannot run past 100: from 20,
// the sixteenth child reaches 100 and the seventeenth stays there.
void ReportEngine::Progress(int value) {
    progress_ = std::clamp(value, 0, 100);
    if (onProgress)
        onProgress(progress_);
}

std::optional<ReportTexts> ReportEngine::Gather(long reportId, const std::string& reportTitle) {
    prompts_.Reset();
    Progress(5);
    // Loaded before the checks, so after a refusal Lists() already holds this report's rows.
    lists_.Load(reportId);
    Progress(15);
    const int parents = ParentCount(reportId);
    if (parents == 0) {
        Refuse("Every report needs a primary table. Please set one.");
        Progress(0);
        return std::nullopt;
    }
    // With 3 parents the message asks for the other 2 to go. Past this point the count was exactly
    // one, which the read of the parent row after the child loop relies on.
    if (parents > 1) {
        Refuse("This report cannot have more than one primary table. Please delete the other " +
               std::to_string(parents - 1) + " from the tree view. You can create other reports to use what you are deleting.");
        Progress(0);
        return std::nullopt;
    }
    if (!RunWorkflow("SELECT * FROM qReportTableFields WHERE RTF_IS_SELECTED <> 0 AND REPORT_ID = ?", {Id(reportId)}).next()) {
        Refuse("No fields have been selected. Please select the fields.");
        Progress(0);
        return std::nullopt;
    }
    if (!RunWorkflow("SELECT * FROM qReportFieldOrdering WHERE REPORT_ID = ?", {Id(reportId)}).next()) {
        Refuse("None of the Report's fields have been ordered. Please make sure to set the ''Field Display Order'' "
               "property for each field that you have selected. A field will not appear in the report if that "
               "property is blank.");
        Progress(0);
        return std::nullopt;
    }
    Progress(20);
    TargetSchema schema(target_);
    ReportSqlBuilder builder(lists_, schema, brand_, reportId);
    ReportTexts texts;
    texts.reportTitle = reportTitle;
    std::vector<std::string> distinctJoins;
    // Children come before the parent because the parent's builder needs the join columns
    // collected here. The order by id keeps the child texts in the same order from run to run.
    QSqlQuery children = RunWorkflow("SELECT * FROM ReportTables WHERE RT_REPORT_ID = ? AND RT_TYPE = 'Child' "
                                     "ORDER BY REPORT_TABLE_ID",
                                     {Id(reportId)});
    while (children.next()) {
        const std::string table = ColumnText(children, "RT_TABLE_NAME", true);
        const std::string foreign = ColumnText(children, "RT_FOREIGN_JOIN_FIELD", true);
        std::string sql;
        try {
            // A child that throws ends the whole run; the texts built for earlier children are
            // dropped with it.
            sql = builder.ChildSQLBuilder(table, static_cast<long>(children.value("REPORT_TABLE_ID").toLongLong()),
                                          ColumnText(children, "RT_LOCAL_JOIN_FIELD", true));
        } catch (const std::exception& e) {
            common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                           "Error in ChildSQLBuilder");
            WriteSysLog(std::string("Error in ChildSQLBuilder: ") + e.what());
            Progress(0);
            return std::nullopt;
        }
        // The three lists grow together, so one index means the same child in all of them. A child
        // with an empty text is left out of all three, and its join column does not reach the
        // parent.
        if (!sql.empty()) {
            texts.childSql.push_back(sql);
            texts.foreignJoin.push_back(foreign);
            texts.childTables.push_back(table);
            // Each join column once, compared whole (a column named inside another's name still counts).
            if (!foreign.empty() && std::find(distinctJoins.begin(), distinctJoins.end(), foreign) == distinctJoins.end())
                distinctJoins.push_back(foreign);
        }
        Progress(progress_ + 5);
    }
    QSqlQuery parent = RunWorkflow("SELECT * FROM ReportTables WHERE RT_REPORT_ID = ? AND RT_TYPE = 'Parent'", {Id(reportId)});
    parent.next();
    texts.parentTable = ColumnText(parent, "RT_TABLE_NAME", true);
    texts.parentTitle = ColumnText(parent, "RT_TABLE_TITLE", true);
    try {
        texts.parentSql = builder.ParentSQLBuilder(texts.parentTable,
                                                   static_cast<long>(parent.value("REPORT_TABLE_ID").toLongLong()),
                                                   distinctJoins);
    } catch (const std::exception& e) {
        common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Error in ReportPreview");
        Progress(0);
        return std::nullopt;
    }
    return texts;
}

bool ReportEngine::Preview(long reportId, const std::string& reportTitle, const std::string& path) {
    std::optional<ReportTexts> texts = Gather(reportId, reportTitle);
    if (!texts)
        return false;
    ReportPreview preview(target_, lists_, prompts_, brand_);
    // The bar goes on from where Gather left it, 30 after two children (20 + 5 + 5), and the
    // preview's steps pass through Progress, so they are clamped too.
    preview.StartAt(progress_);
    preview.onProgress = [this](int v) { Progress(v); };
    preview.Write(*texts, path);
    Progress(0);
    return true;
}

bool ReportEngine::Publish(long reportId, const std::string& reportTitle, const std::string& targetFolder,
                           const std::string& workingFolder, long configId) {
    // Gathered once, so both kinds of pages are written from the same texts and lists.
    std::optional<ReportTexts> texts = Gather(reportId, reportTitle);
    if (!texts)
        return false;
    const PublishPlace place{targetFolder, workingFolder, configId, brand_};
    for (const char* kind : {"ASP", "XLS"})
        PublishReport(*texts, lists_, kind, place);
    Progress(0);
    return true;
}

} // namespace console::reports

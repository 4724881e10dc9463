#pragma once
// One run of a report: its definition checked, its snapshot taken, its SELECT texts built and handed to
// the preview (or the publisher).
#include "console/webreports/ReportLists.h"
#include "console/webreports/ReportPreview.h"
#include "console/webreports/ReportPrompts.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <string>

namespace console::reports {

// True when the report has more than one parent table.
bool ReportHasMoreThanOneParent(long reportId);
// REPORT_TITLE of the first report of that name; empty text when there is none.
std::string GetReportTitle(const std::string& reportName);

class ReportEngine {
public:
    ReportEngine(QSqlDatabase target, std::string brand) : target_(target), brand_(std::move(brand)), prompts_(lists_, brand_) {}
    std::function<void(int)> onProgress;

    // Loads the snapshot and builds the texts; std::nullopt after a refusal ("Not so fast...") or a
    // builder's failure, each shown.
    std::optional<ReportTexts> Gather(long reportId, const std::string& reportTitle);
    // Gather, then write and open the preview page; false when the report was refused.
    bool Preview(long reportId, const std::string& reportTitle, const std::string& path);

    // Gather, then write the "ASP" pages and the "XLS" pages into the site folder.
    bool Publish(long reportId, const std::string& reportTitle, const std::string& targetFolder,
                 const std::string& workingFolder, long configId);

    const ReportLists& Lists() const { return lists_; }

private:
    void Progress(int value);
    QSqlDatabase target_;
    std::string brand_;
    ReportLists lists_;
    PromptFilter prompts_;
    int progress_ = 0;
};

} // namespace console::reports

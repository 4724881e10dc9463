#pragma once
// Report.htm: the report's rows read from the target database and written as one HTML page, each child
// table's rows nested under their parent row, a footer under a table with a sum option.
#include "console/webreports/ReportLists.h"
#include "console/webreports/ReportPrompts.h"

#include <QSqlDatabase>
#include <functional>
#include <string>
#include <vector>

namespace console::reports {

// What the engine hands to the preview and the publisher; entry k of the three child lists belongs to
// the same child table.
struct ReportTexts {
    std::string parentSql;
    std::vector<std::string> childSql, foreignJoin, childTables;
    std::string parentTable, parentTitle, reportTitle;
};

// A value as a page shows it: "&", "<", ">" and '"' written as entities.
std::string HtmlText(const std::string& text);
// A footer figure: "." as the decimal point, up to 15 significant digits.
std::string FooterNumber(double value);

class ReportPreview {
public:
    ReportPreview(QSqlDatabase target, const ReportLists& lists, PromptFilter& prompts, std::string brand)
        : db_(target), lists_(lists), prompts_(prompts), brand_(std::move(brand)) {}
    // Moves the Report tab's bar (0 to 100); the preview holds the value it last set.
    std::function<void(int)> onProgress;
    int progress() const { return progress_; }
    // Where the bar stands when the page begins.
    void StartAt(int value) { progress_ = value; }

    // Writes the page; false, with nothing written, when an answer to a parent prompt was left empty.
    // A failing step is shown titled "Error in ReportPreview" and the page goes on with the next one.
    bool Write(const ReportTexts& texts, const std::string& path);

private:
    class Impl;
    QSqlDatabase db_;
    const ReportLists& lists_;
    PromptFilter& prompts_;
    std::string brand_;
    int progress_ = 0;
};

// Opens a page: a local file by its file URL; a web address only when it is http or https.
bool HTTPShellOut(const std::string& address);

} // namespace console::reports

#pragma once
// A report published into its site: the report page made from the kind's template, the parameter page
// when the parent table asks for values, and the start page that offers the reports.
#include "console/webreports/ReportLists.h"
#include "console/webreports/ReportPreview.h"

#include <string>

namespace console::reports {

// The publication title as a file name: blanks, "/", "\" and control characters become "_".
std::string FileStem(const std::string& publicationTitle);
// A text as it may stand inside a double-quoted page-script string: '"' doubled, and "%>" split so that
// it cannot end the script block.
std::string ScriptStringText(const std::string& text);
// The parameter page of a report whose parent table holds prompt tokens; empty text when it holds none.
std::string ParameterPage(const ReportLists& lists, const std::string& parentTable, const std::string& stem,
                          const std::string& displayTitle);

struct PublishPlace {
    std::string targetFolder;  // the report's site folder
    std::string workingFolder; // where WebFrontEnds/Reports holds the templates
    long configId = 0;
    std::string brand = {};    // the target database's brand, for the quoting of literals
};

// Writes the pages of one kind ("ASP" or "XLS"). A failing step is logged and shown titled "Publish", and
// the next step still runs.
void PublishReport(const ReportTexts& texts, const ReportLists& lists, const std::string& kind, const PublishPlace& place);

} // namespace console::reports

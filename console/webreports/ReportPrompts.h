#pragma once
// Prompt tokens of a report: the next free one, the check that two fields do not share one, the
// questions a preview asks, and the splices a published page makes of them.
#include "console/webreports/ReportLists.h"

#include <optional>
#include <string>

namespace console::reports {

// "{Prompt" + the last two digits of n + "}".
std::string PromptToken(int n);
// The token of the smallest number not used by the report's stored values nor by the two boxes' texts
// (anywhere inside a value counts); empty text when all 99 are used.
std::string GetLatestPrompt(long reportId, const std::string& value1Box, const std::string& value2Box);
// True when a box holds a token that another column's field of the report already holds in the same
// place; the duplicate is shown titled "Field Not Saved.".
bool HasUniquePrompts(long reportId, const std::string& value1Box, const std::string& value2Box,
                      const std::string& columnName);

// Asks for every prompt token of a statement and puts the answers in: between apostrophes with each
// apostrophe doubled, bare only as a number (another answer asks again). The counter numbers the
// questions of one run.
class PromptFilter {
public:
    PromptFilter(const ReportLists& lists, std::string brand) : lists_(lists), brand_(std::move(brand)) {}
    void Reset() { counter_ = 0; }
    // std::nullopt when an answer was left empty.
    std::optional<std::string> Filter(const std::string& table, const std::string& sql);

private:
    const ReportLists& lists_;
    std::string brand_;
    int counter_ = 0;
};

// True when the token at `pos` of the statement stands inside an apostrophe-quoted literal: right after
// an apostrophe, or after an apostrophe and a wildcard.
bool TokenIsQuoted(const std::string& sql, std::size_t pos);

// The statement as the text of a double-quoted page-script string, each token a splice of the posted
// value of the same name: quoted values as the brand's literals take them (apostrophes doubled, and
// backslashes where the brand reads them as escapes), bare ones through the page's number check.
// Double quotes of the statement are doubled first.
std::string PromptsInASP(const std::string& sql, const std::string& brand = {});

} // namespace console::reports

/*
 * Handles prompt tokens from the field editor to the finished statement. Two functions read the
 * report's stored values, one to propose a free token and one to refuse a token another column
 * holds. The other two replace the tokens of a statement: Filter with answers typed now,
 * PromptsInASP with script that reads them from a request later. Both let TokenIsQuoted decide,
 * place by place, between a text literal and a bare number.
 */
#include "console/webreports/ReportPrompts.h"

#include "console/core/Workflow.h"
#include "console/webreports/ReportSql.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

namespace console::reports {

namespace {

using common::FromAnsi;

// Yields one row per field of the report. It ends inside its WHERE clause so that HasUniquePrompts
// can append further conditions, whose values then bind after the report id.
const char* kReportValues = "SELECT Reports.REPORT_ID, ReportTableFields.RTF_PARAM_VALUE_1, "
                            "ReportTableFields.RTF_PARAM_VALUE_2 FROM Reports "
                            "INNER JOIN ReportTables ON Reports.REPORT_ID = ReportTables.RT_REPORT_ID "
                            "INNER JOIN ReportTableFields ON ReportTables.REPORT_TABLE_ID = ReportTableFields.RTF_TABLE_ID "
                            "WHERE Reports.REPORT_ID = ?";

} // namespace

// Two digits keep every token from 1 to 99 at ten characters, the length the replacing functions
// cut out: 7 gives "{Prompt07}".
std::string PromptToken(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "{Prompt%02d}", n % 100);
    return buf;
}

std::string GetLatestPrompt(long reportId, const std::string& value1Box, const std::string& value2Box) {
    std::string used = "|" + value1Box + "|" + value2Box + "|";
    QSqlQuery q = RunWorkflow(kReportValues, {QVariant(static_cast<qlonglong>(reportId))});
    while (q.next()) {
        for (const char* column : {"RTF_PARAM_VALUE_1", "RTF_PARAM_VALUE_2"}) {
            const std::string v = common::Trim(ColumnText(q, column, true));
            // A value already contained in the gathered text brings no new token, so it can be
            // skipped. With {Prompt01} stored and {Prompt03} in a box, the loop below returns
            // {Prompt02}.
            if (!v.empty() && used.find(v) == std::string::npos)
                used += v + "|";
        }
    }
    for (int n = 1; n <= 99; ++n)
        if (used.find(PromptToken(n)) == std::string::npos)
            return PromptToken(n);
    return {};
}

// True is the refusing answer. Each box is compared as a whole text with the same value column,
// and the field's own column is left out so that saving it again does not clash with itself. Texts
// without a token may repeat freely.
bool HasUniquePrompts(long reportId, const std::string& value1Box, const std::string& value2Box,
                      const std::string& columnName) {
    bool duplicate = false;
    const std::pair<const std::string*, const char*> boxes[] = {{&value1Box, "RTF_PARAM_VALUE_1"},
                                                                 {&value2Box, "RTF_PARAM_VALUE_2"}};
    for (const auto& [box, column] : boxes) {
        if (box->find("{Prompt") == std::string::npos)
            continue;
        QSqlQuery q =
            RunWorkflow(QString(kReportValues) + " AND ReportTableFields." + column +
                            " = ? AND ReportTableFields.RTF_COL_NAME <> ?",
                        {QVariant(static_cast<qlonglong>(reportId)), FromAnsi(*box), FromAnsi(columnName)});
        if (q.next()) {
            common::MsgBox(FromAnsi("You have a duplicate parameter prompt: " +
                                    common::Trim(ColumnText(q, column, true)) + ". Please correct."),
                           common::MsgButtons::OK, common::MsgIcon::Information, "Field Not Saved.");
            duplicate = true;
        }
    }
    return duplicate;
}

// True for '{Prompt01}' and '%{Prompt01}%', false for = {Prompt01}. The tests on `pos` keep the
// look back from running past the start of the statement.
bool TokenIsQuoted(const std::string& sql, std::size_t pos) {
    if (pos >= 1 && sql[pos - 1] == '\'')
        return true;
    return pos >= 2 && (sql[pos - 1] == '%' || sql[pos - 1] == '*') && sql[pos - 2] == '\'';
}

std::optional<std::string> PromptFilter::Filter(const std::string& table, const std::string& sql) {
    std::string out = sql;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = out.find("{Prompt", from);
        if (at == std::string::npos)
            return out;
        const std::string token = out.substr(at, 10);
        if (!IsPromptToken(token)) {
            // Text that only begins like a token stays as it is; moving on one character keeps the
            // search from finding it again.
            from = at + 1;
            continue;
        }
        // One answer serves every place of the token, so a single bare place is enough to demand a
        // number. In A = '{Prompt01}' AND B = {Prompt01}, the answer 5 gives A = '5' AND B = 5
        // after one question.
        bool bare = false;
        for (std::size_t p = out.find(token); p != std::string::npos; p = out.find(token, p + 1))
            bare = bare || !TokenIsQuoted(out, p);
        const std::string header = lists_.GetParamColHeader(table, token);
        ++counter_;
        std::string answer;
        for (;;) {
            const std::optional<QString> typed =
                common::InputBox(FromAnsi(std::to_string(counter_) + ") Please enter a value for " + header),
                                 "Parameter needed");
            // A cancelled box and a blank answer count the same: the whole statement is given up.
            answer = typed ? common::ToAnsi(*typed) : std::string();
            if (common::Trim(answer).empty())
                return std::nullopt;
            if (!bare || IsNumberText(answer))
                break;
        }
        // Each place gets the answer in the form its own context takes.
        std::size_t next = at;
        for (std::size_t p = out.find(token); p != std::string::npos;) {
            const std::string piece = TokenIsQuoted(out, p) ? QuotedLiteralText(answer, brand_) : common::Trim(answer);
            out.replace(p, token.size(), piece);
            if (p == at)
                next = at + piece.size();
            // Continues behind the inserted answer, so the loop ends even when the answer itself
            // contains the token.
            p = out.find(token, p + piece.size());
        }
        from = next;
    }
}

std::string PromptsInASP(const std::string& sql, const std::string& brand) {
    std::string out;
    out.reserve(sql.size() + 64);
    for (std::size_t i = 0; i < sql.size();) {
        const std::string token = sql.substr(i, 10);
        if (sql[i] == '{' && IsPromptToken(token)) {
            // Drops the braces: "{Prompt01}" is requested as "Prompt01".
            const std::string name = token.substr(1, 8);
            // Looks at the original statement, since the output already holds added script. Each
            // splice closes the string, joins the value and reopens it, so its own double quotes
            // must stay single; only those copied from the statement are doubled.
            if (TokenIsQuoted(sql, i))
                out += "\" & " + QuotedLiteralScript("Request(\"" + name + "\")", brand) + " & \"";
            else
                out += "\" & NumberParam(Request(\"" + name + "\")) & \"";
            i += 10;
            continue;
        }
        if (sql[i] == '"')
            out += '"';
        out += sql[i++];
    }
    return out;
}

} // namespace console::reports

/*
 * Puts together the text of a merge map, settles the file name it is to have, and builds the
 * SELECT statement for a bulk merge. The functions keep no state between calls and write no file:
 * the map, its path and the statement all go back to the caller as strings. MaskMapPassword works
 * on a finished map text, and a statement from BuildMergeSQL has the form that MergeSource carries
 * in its sql member.
 */
#include "console/configurations/MergeMap.h"

#include "console/core/ModMain.h"
#include "console/core/TargetDatabase.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QFileInfo>
#include <stdexcept>

namespace console {

namespace {

using common::Upper;

// Parts are counted from 0: in "Page 2|Amount|x" index 1 gives "Amount". The last part runs to the
// end of the text, and an index past it gives an empty string.
std::string Field(const std::string& entry, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = entry.find('|', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const std::size_t end = entry.find('|', start);
    return entry.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Only the first character counts, and the table's order gives each digit its code: "3" gives
// "SYS_VAR". Other kinds give an empty code.
const char* Code(const std::string& kind) {
    static const char* codes[] = {"FRM_FLD", "SQL_FNN", "SYS_VAR", "TXT_STR", "TXT_FIL", "TBL_FLD"};
    if (kind.size() >= 1 && kind[0] >= '1' && kind[0] <= '6')
        return codes[kind[0] - '1'];
    return "";
}

bool IsNumber(const std::string& s) {
    bool ok = false;
    QString::fromStdString(common::Trim(s)).toDouble(&ok);
    return ok;
}

} // namespace

std::string MergeMapName(const std::string& formFile) {
    std::string name = "MERGE_MAP_FOR_" + Upper(formFile);
    // The name is upper case by now, so ".kwf" is found too: "order.kwf" gives
    // "MERGE_MAP_FOR_ORDER.XML".
    for (std::size_t at = name.find(".KWF"); at != std::string::npos; at = name.find(".KWF", at + 4))
        name.replace(at, 4, ".XML");
    return name;
}

std::string MergeMapText(const std::string& templates, const std::string& formFile, const MergeSource& s,
                         const std::string& target, const std::vector<MergeLink>& links) {
    std::string out;
    auto line = [&](int indent, const std::string& text) { out += std::string(static_cast<std::size_t>(indent), ' ') + text + "\r\n"; };
    line(0, "<xml>");
    line(5, "<KwfFiller>");
    line(9, "<Status>");
    line(13, "<MERGE_IS_COMPLETE>False</MERGE_IS_COMPLETE>");
    line(13, "<MERGE_COMPLETED_ON></MERGE_COMPLETED_ON>");
    line(9, "</Status>");
    line(9, "<Params>");
    line(13, "<SOURCE_PATH_AND_FILE>" + templates + formFile + "</SOURCE_PATH_AND_FILE>");
    line(13, "<ODBC>" + s.dsn + "</ODBC>");
    line(13, "<UID>" + s.logon + "</UID>");
    line(13, "<PW>" + s.password + "</PW>");
    line(13, "<SQL>" + s.sql + "</SQL>");
    line(13, "<TARGET_PATH>" + target + "</TARGET_PATH>");
    line(9, "</Params>");
    line(9, "<Controls>");
    std::string open; // the "Page " field of the open block
    for (const MergeLink& l : links) {
        const std::string page = Field(l.target, 0);
        // Each link is compared with the open block only. Links of pages 1, 1, 2, 1 therefore give
        // three blocks, the last a second one for page 1, so the caller's order decides the
        // grouping.
        if (page != open) {
            if (!open.empty())
                line(13, "</Page_" + open.substr(5) + ">");
            open = page;
            // 5 is the length of "Page ", so "Page 2" opens "<Page_2>".
            line(13, "<Page_" + open.substr(std::min<std::size_t>(5, open.size())) + ">");
        }
        const std::string control = Field(l.target, 1);
        line(17, "<" + control + ">" + Code(l.kind) + ":=" + l.value + "</" + control + ">");
    }
    // No further link follows to close the last block, so it is closed here; without links nothing
    // was opened.
    if (!open.empty())
        line(13, "</Page_" + open.substr(std::min<std::size_t>(5, open.size())) + ">");
    line(9, "</Controls>");
    line(5, "</KwfFiller>");
    line(0, "</xml>");
    return out;
}

// Only the first pair of tags is masked, one asterisk for each byte: "<PW>abc</PW>" becomes
// "<PW>***</PW>". Text without the pair comes back unchanged.
std::string MaskMapPassword(const std::string& text) {
    const std::size_t open = text.find("<PW>");
    const std::size_t close = open == std::string::npos ? open : text.find("</PW>", open);
    if (close == std::string::npos)
        return text;
    std::string out = text;
    for (std::size_t i = open + 4; i < close; ++i)
        out[i] = '*';
    return out;
}

std::string ChooseMergeMapPath(const std::string& folder, const std::string& formFile) {
    std::string name = MergeMapName(formFile);
    // A typed name is tested here again, so one that also exists brings the question back.
    while (QFileInfo::exists(common::FromAnsi(folder + name))) {
        if (common::MsgBox(common::FromAnsi(name + " Exists. Overwrite?"), common::MsgButtons::YesNo,
                           common::MsgIcon::Question) == common::MsgAnswer::Yes)
            break;
        const std::optional<QString> typed = common::InputBox("Please enter another file name", "Output File Name");
        name = typed ? common::ToAnsi(*typed) : std::string();
        // A typed name is a name in this folder, never a path elsewhere.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            name.clear();
        // A cancelled or cleared name is empty and becomes ".XML" here, which the next test takes
        // as no choice. "report" becomes "report.XML", while "report.xml" stays.
        if (name.size() < 4 || common::Lower(name.substr(name.size() - 4)) != ".xml")
            name += ".XML";
        if (name == ".XML")
            return {};
    }
    return folder + name;
}

std::string BuildMergeSQL(const std::string& table, const std::vector<WhereLine>& lines) {
    auto checked = [](const std::string& name) {
        if (!IsSafeName(name))
            throw std::invalid_argument("The name \"" + name +
                                        "\" cannot stand in the merge statement: it may hold only letters, digits and "
                                        "\"_\" and may not start with a digit.");
        return name;
    };
    std::string sql = "SELECT * FROM " + checked(table);
    if (lines.empty())
        return sql + ";";
    sql += " WHERE ";
    for (const WhereLine& l : lines) {
        const std::string field = checked(l.field);
        const std::string op = GetSQLOperator(l.op);
        const std::string front = GetMergeLiteral(table, l.field, common::Lower(op), "front");
        const std::string back = GetMergeLiteral(table, l.field, common::Lower(op), "back");
        std::string value = l.value;
        // An empty front literal means the value stands without apostrophes: "12.5" and "{Amount}"
        // pass, "abc" throws.
        if (front.empty()) {
            const bool formField = value.size() >= 2 && value.front() == '{' && value.back() == '}';
            if (!formField && !IsNumber(value))
                throw std::invalid_argument("The value \"" + value + "\" of " + l.field + " is not a number.");
        } else {
            // Stepping by 2 passes both the added apostrophe and the original; a step of 1 would
            // find the original again and never end. "O'Brien" becomes "O''Brien".
            for (std::size_t at = value.find('\''); at != std::string::npos; at = value.find('\'', at + 2))
                value.insert(at, 1, '\'');
        }
        // The loop does not stop at "END", so the caller must give it to the last line and to no
        // other.
        sql += field + " " + op + " " + front + value + back + (l.end == "END" ? ";" : " " + l.end + " ");
    }
    return sql;
}

} // namespace console

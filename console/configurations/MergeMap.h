#pragma once
// The merge map: the file that tells the service which template to fill, from which rows, and where
// each chosen control of each page takes its value; and the statement that picks a bulk merge's rows.
#include <string>
#include <vector>

namespace console {

struct MergeLink {
    std::string target; // "Page " + n + "|" + control + "|" + name, as the target list shows it
    std::string kind;   // the source kind digit "1" to "6"
    std::string value;  // the source value
};

struct MergeSource {
    std::string dsn, logon, password, sql; // all empty for a single merge
};

// "MERGE_MAP_FOR_" + the form's file name upper-cased, ".KWF" turned to ".XML".
std::string MergeMapName(const std::string& formFile);
// The whole file: one byte a character, every line ended by CR LF. Each run of links of one page is
// one page block, in link order.
std::string MergeMapText(const std::string& templatesFolder, const std::string& formFile, const MergeSource& source,
                         const std::string& targetFolder, const std::vector<MergeLink>& links);
// The map as it is shown: the password between <PW> and </PW> as asterisks.
std::string MaskMapPassword(const std::string& mapText);
// The file to write in the folder (with its trailing "/"): the default name, or when that exists and
// is not to be overwritten, a name the user types. Empty when the user typed none.
std::string ChooseMergeMapPath(const std::string& folder, const std::string& formFile);

struct WhereLine {
    std::string field, op, value, end; // op is the operator word; end "AND", "OR" or "END"
};
// "SELECT * FROM table[ WHERE ...]". The table and every field must pass the name rule; a value that
// stands between apostrophes has each apostrophe doubled, and one that stands bare (a number column)
// must be a number or a form field in braces. Throws std::invalid_argument with the reason otherwise.
std::string BuildMergeSQL(const std::string& table, const std::vector<WhereLine>& lines);

} // namespace console

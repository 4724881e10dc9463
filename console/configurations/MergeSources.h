#pragma once
// What the merge wizard offers as sources: the primary form's fields, the columns of a bulk merge's
// table, and the line ends of its conditions; and the writing of the map into the merge maps folder.
#include "console/configurations/MergeMap.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace console {

// The configuration's own form fields: the first table's "<table>.sw_Form_ID.0", then
// "<table>.<field>.<row>" of every row whose name does not begin with "sw_".
std::vector<std::string> PrimaryFormFields(long configId);
// "{" + value + "}" when the value is one of the entries (a field of the primary form), else the value.
std::string MarkFormFieldValue(const std::string& value, const std::vector<std::string>& entries);
// Thrown when the data source itself cannot be opened (as against a table that cannot be read).
class MergeConnectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The columns of a table or view of a data source, in column order; the table must pass the name rule.
// Throws MergeConnectionError when the source does not open, std::runtime_error with the reason when
// the table cannot be read.
std::vector<std::string> MergeTableColumns(const std::string& dsn, const std::string& logon, const std::string& password,
                                           const std::string& table);
// The line ends a condition may take: a table of exactly nine columns takes "END" alone.
std::vector<std::string> LineEnds(std::size_t columnCount);
// Writes the map of `formFile` to `path` (chosen with ChooseMergeMapPath); false with the reason when
// the file cannot be written, the old file then left whole. The path is handed back as written.
bool WriteMergeMapFile(const std::string& path, const std::string& templatesFolder, const std::string& formFile,
                       const MergeSource& source, const std::string& targetFolder, const std::vector<MergeLink>& links,
                       std::string* error);

} // namespace console

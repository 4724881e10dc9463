#pragma once
// What a generation does in the target database: the search index table and the sample rows.
#include <string>
#include <vector>

namespace console {
struct MatchRow;
}

namespace console::webfront {

// The statements that make the index table of form table T for a brand: the drop (whose failure is
// expected on a first run) and the statements after it, in order. None after the drop for an unknown
// brand.
struct IndexStatements {
    std::string drop;
    std::vector<std::string> create;
};
IndexStatements IndexTableStatements(const std::string& brand, const std::string& table);

// Drops and makes the index table of the configuration's first single-field table. False (after its
// message) when no single field is mapped. A failing statement is reported and the rest still run.
bool MakeIndexTable();
// The same from the configuration's mapping rows, read by the caller (MatchRows).
bool MakeIndexTable(const std::vector<MatchRow>& mapping);

// Ten sample rows into every form table of the configuration whose count reads 0, parents first. True
// when any table got rows.
bool AddSampleData();
bool AddSampleRows(const std::string& table, bool child);

} // namespace console::webfront

#pragma once
// A snapshot of one report's tables and fields, taken at the start of every run. The rows are kept
// aligned by construction; the "|" texts exist only for the pages that are published.
#include <string>
#include <unordered_map>
#include <vector>

namespace console::reports {

struct ReportTableRow {
    std::string name{}, title{}, type{}, related{}, localJoin{}, foreignJoin{};
};

struct ReportFieldRow {
    std::string table{}, column{}, header{}, visible{}, sumOption{}, order{}, sqlOrder{};
    std::string value1{}, value2{}, type1{}, type2{};
};

class ReportLists {
public:
    // Reads the report's tables, then its fields (every field, chosen or not), from the workflow database.
    void Load(long reportId);
    // For tests and callers that already hold the rows.
    void Set(std::vector<ReportTableRow> tables, std::vector<ReportFieldRow> fields);

    const std::vector<ReportFieldRow>& Fields() const { return fields_; }
    // Each element followed by "|"; empty text without rows.
    std::string TableText(std::string ReportTableRow::*member) const;
    std::string FieldText(std::string ReportFieldRow::*member) const;

    // The first listed element wins in every look-up.
    const ReportFieldRow* Field(const std::string& table, const std::string& column) const;
    std::string GetTableTitle(const std::string& table) const;
    // 1 when the column is listed for the table and its visibility reads "show" in any case.
    int GetVisibility(const std::string& table, const std::string& column) const;
    // The first field of the table with a sum option; nullptr when it has none.
    const ReportFieldRow* MathField(const std::string& table) const;
    bool TableHasMath(const std::string& table) const { return MathField(table) != nullptr; }
    // The first field of the table whose trimmed column matches and whose trimmed sort is set: its sort
    // in lower case; empty text otherwise.
    std::string GetSQLOrder(const std::string& table, const std::string& column) const;
    // The trimmed header (else the column name) of the field of that table that holds the token as its
    // first value, else as its second; empty text when none does.
    std::string GetParamColHeader(const std::string& table, const std::string& token) const;

private:
    void Index();
    std::vector<ReportTableRow> tables_;
    std::vector<ReportFieldRow> fields_;
    std::unordered_map<std::string, std::size_t> byColumn_, byTitle_, byMath_, bySort_, byValue1_, byValue2_;
};

} // namespace console::reports

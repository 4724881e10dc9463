#pragma once
// The tables, views and columns that a target database lists. A name typed into a report reaches a
// statement only in the spelling read here.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <map>
#include <string>
#include <vector>

namespace console::reports {

class TargetSchema {
public:
    TargetSchema() = default;
    explicit TargetSchema(QSqlDatabase db) : db_(db) {}
    // The listed spelling of a table or view (letter case aside); throws ReportError when it is not listed.
    std::string Table(const std::string& typed) const;
    // The column as the table's record spells it; throws ReportError when the record lacks it.
    std::string Column(const std::string& table, const std::string& typed) const;
    // The table's columns as its record spells them, first to last; throws ReportError when the table is
    // not listed.
    std::vector<std::string> Columns(const std::string& table) const;
    // "I" for whole numbers, "D" for floating ones, "L" for anything else; empty when the column is unknown.
    std::string TypeLetter(const std::string& table, const std::string& column) const;

private:
    const QSqlRecord* Record(const std::string& listedTable) const;
    QSqlDatabase db_;
    mutable std::map<std::string, std::string> tables_; // upper-case name -> listed name
    mutable std::map<std::string, QSqlRecord> records_;
};

} // namespace console::reports

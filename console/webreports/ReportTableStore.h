#pragma once
// The writes of the Table panel and of the field picker: the placeholder table, a table saved from the
// panel, a table made from the panel by the picker, the columns imported for it and the ticks saved.
#include <functional>
#include <string>
#include <vector>

namespace console::reports {

// What the Table panel holds.
struct TableEntry {
    std::string name, title, type, related, localJoin, foreignJoin;
};

// Adds the "NEW_TABLE_NAME" placeholder to a report; returns its id.
long AddPlaceholderTable(long reportId);
// True when no ReportTables row of that id holds the name (the name is bound, compared as the
// workflow database compares text).
bool WasTableNameEdited(long reportTableId, const std::string& name);
// Writes the panel into the table's row; a changed name drops the table's field rows in the same
// transaction, since they belonged to the old table.
void SaveReportTable(long reportTableId, const TableEntry& entry);
// A table row made from the panel for the report; returns the new id. An empty or "parent" type makes a
// parent; any other type a child joined as the panel says.
long AddTableFromEditor(long reportId, const TableEntry& entry);
// The title the picker gives a table it makes: underscores dropped, proper case.
std::string PickedTableTitle(const std::string& table);
// The header a column gets from the picker: underscores as blanks, proper case.
std::string PickedHeader(const std::string& column);

// One field row per column, header in proper case; a failing insert is reported through onError and
// the next column goes on.
void ImportTable(long reportTableId, const std::vector<std::string>& columns,
                 const std::function<void(const std::string&)>& onError);

struct FieldPick {
    long fieldId = 0;
    std::string column;
    bool ticked = false;
};
// Marks each row chosen or not; the chosen ones get the orders "001", "002", ... in the order given, the
// proper-case header and "Show". One transaction: a failure leaves every row as it was.
void SaveFieldPicks(const std::vector<FieldPick>& picks);

// Takes a field out of its report: no longer chosen, no display order; its other settings stay.
void UnselectField(long fieldId);

} // namespace console::reports

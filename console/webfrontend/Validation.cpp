#include "Validation.h"

#include "Generation.h"
#include "SiteScripts.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/Text.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace console::webfront {

namespace {

// The mapping columns end with IsMatched; every later column is a validation column.
constexpr const char* kLastMappingColumn = "IsMatched";

struct Catalogue {
    std::string column, event, method;
};

bool IsValidationColumn(const QSqlRecord& record, const std::string& column) {
    const int last = record.indexOf(kLastMappingColumn);
    return last >= 0 && IsSafeName(column) && record.indexOf(QString::fromStdString(column)) > last;
}

QString Quoted(const std::string& column) {
    return "\"" + QString::fromStdString(column) + "\"";
}

std::vector<Catalogue> CatalogueRows() {
    const QSqlRecord record = WorkflowConnection().record("FormDatabaseMatch");
    std::vector<Catalogue> rows;
    QSqlQuery q = RunWorkflow("SELECT JS_Field, JS_Event, JS_Method FROM JavaScript ORDER BY JS_Order_Number");
    while (q.next()) {
        Catalogue c{q.value(0).toString().toStdString(), q.value(1).toString().toStdString(),
                    q.value(2).toString().toStdString()};
        if (IsValidationColumn(record, c.column))
            rows.push_back(c);
    }
    return rows;
}

// The validations ticked on a field's row, in column order, with their event and function.
std::vector<Catalogue> Ticked(const std::string& table, const std::string& field, long row,
                              const std::vector<Catalogue>& catalogue) {
    std::vector<Catalogue> out;
    if (catalogue.empty())
        return out;
    QString columns;
    for (const Catalogue& c : catalogue)
        columns += (columns.isEmpty() ? "" : ", ") + Quoted(c.column);
    QSqlQuery q = RunWorkflow("SELECT " + columns + " FROM FormDatabaseMatch WHERE ConfigurationID = ? AND "
                              "DB_Table = ? AND DB_FieldName = ? AND FormRow = ? ORDER BY ID",
                              {CurrentConfig(), QString::fromStdString(table),
                               QString::fromStdString(field), QVariant(static_cast<qlonglong>(row))});
    if (!q.next())
        return out;
    // Columns sit in table order; the catalogue's order follows it when both list them alike.
    const QSqlRecord record = WorkflowConnection().record("FormDatabaseMatch");
    std::vector<std::pair<int, Catalogue>> byPosition;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (q.value(static_cast<int>(i)).toLongLong() != 0)
            byPosition.push_back({record.indexOf(QString::fromStdString(catalogue[i].column)), catalogue[i]});
    std::sort(byPosition.begin(), byPosition.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [_, c] : byPosition)
        out.push_back(c);
    return out;
}

std::string Lines(const std::string& fieldList, const char* event,
                  const std::function<std::string(const std::string& entry, const std::string& method)>& line) {
    const std::vector<Catalogue> catalogue = CatalogueRows();
    std::string out;
    for (const FieldEntry& e : SplitFieldList(fieldList)) {
        const std::string entry = e.table + "_xqx_" + e.field + "_xqx_" + e.row;
        for (const Catalogue& c : Ticked(e.table, e.field, static_cast<long>(common::Val(e.row)), catalogue))
            if (c.event == event)
                out += line(entry, c.method) + "\r\n";
    }
    return out;
}

} // namespace

bool IsValidationColumn(const std::string& column) {
    return IsValidationColumn(WorkflowConnection().record("FormDatabaseMatch"), column);
}

std::map<long, bool> ValidationTicks(const std::string& column) {
    std::map<long, bool> out;
    if (!IsValidationColumn(column))
        return out;
    QSqlQuery q = RunWorkflow("SELECT ID, " + Quoted(column) + " FROM FormDatabaseMatch WHERE ConfigurationID = ?",
                              {CurrentConfig()});
    while (q.next())
        if (q.value(1).toLongLong() != 0)
            out[static_cast<long>(q.value(0).toLongLong())] = true;
    return out;
}

void SetValidationTick(const std::string& column, const std::vector<long>& ids, bool on) {
    if (!IsValidationColumn(column))
        throw std::runtime_error("The field table has no validation column " + column + ".");
    for (long id : ids)
        RunWorkflow("UPDATE FormDatabaseMatch SET " + Quoted(column) + " = ? WHERE ID = ?",
                    {on ? kTrue : 0, QVariant(static_cast<qlonglong>(id))});
}

std::vector<std::string> ValidationColumns() {
    std::vector<std::string> out;
    for (const Catalogue& c : CatalogueRows())
        out.push_back(c.column);
    return out;
}

std::string GetOnLostFocusReference(const std::string& table, const std::string& field, int row) {
    for (const Catalogue& c : Ticked(table, field, row, CatalogueRows()))
        if (c.event == "LostFocus")
            return " onBlur=\"FixOnTheFly(this);\" ";
    return {};
}

std::string SubmitCalls(const std::string& fieldList) {
    return Lines(fieldList, "Submit", [](const std::string& entry, const std::string& method) {
        return "i = i + " + method + "(parent.DataEntry.document.Main." + entry + ");";
    });
}

std::string LostFocusCases(const std::string& fieldList) {
    return Lines(fieldList, "LostFocus", [](const std::string& entry, const std::string& method) {
        return "if (FormControl.name == \"" + entry + "\") " + method + "(FormControl);";
    });
}

} // namespace console::webfront

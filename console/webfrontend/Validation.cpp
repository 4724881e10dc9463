/*
 * Turns the validations ticked for form fields into script text for the generated pages, and reads
 * and stores the ticks themselves. The JavaScript table is the catalogue: an entry names a column
 * of FormDatabaseMatch, an event and a method, and a nonzero value in that column applies the
 * method to the row's field. ValidationLookup loads catalogue and ticks once, and its methods then
 * answer from memory. A column name has to pass IsValidationColumn before it goes into a
 * statement, because a name cannot be bound as a parameter.
 */
#include "Validation.h"

#include "Generation.h"
#include "SiteScripts.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/text/Text.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>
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
    // A missing column has index -1, which is never above last, so the one comparison refuses
    // unknown names as well as mapping columns.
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
        // Entries without a usable column are dropped here, so the lookup's constructor can put
        // every remaining name into its SELECT.
        if (IsValidationColumn(record, c.column))
            rows.push_back(c);
    }
    return rows;
}

// A field's row is known by its target table, column and form row; the first row by ID answers.
struct RowKey {
    std::string table, field;
    long long row;
    // Orders keys by table, field and row for the map. Names compare with regard to case, so "Qty"
    // does not find "qty".
    auto operator<=>(const RowKey&) const = default;
};

// FormRow as the statement "FormRow = ?" compares it with a whole number: only a number equals one.
std::optional<long long> WholeRow(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    const QMetaType::Type type = static_cast<QMetaType::Type>(v.typeId());
    // Text is refused even when it reads as a number: 7 and 7.0 give 7, while 7.5 and the text "7"
    // give nothing, and the row then stays out of the lookup.
    if (!ok || type == QMetaType::QString || type == QMetaType::QByteArray || d != std::floor(d))
        return std::nullopt;
    return static_cast<long long>(d);
}

} // namespace

// The catalogue and every ticked row of the configuration, in one read each.
struct ValidationLookup::Data {
    std::vector<Catalogue> catalogue;
    // The entries ticked for a row, in the order their script lines are written; a row that was
    // read but has no tick holds an empty list.
    std::map<RowKey, std::vector<Catalogue>> ticked;
};

ValidationLookup::ValidationLookup() : data_(std::make_shared<Data>()) {
    data_->catalogue = CatalogueRows();
    const std::vector<Catalogue>& catalogue = data_->catalogue;
    if (catalogue.empty())
        return;
    QString columns;
    for (const Catalogue& c : catalogue)
        columns += ", " + Quoted(c.column);
    QSqlQuery q = RunWorkflow("SELECT DB_Table, DB_FieldName, FormRow" + columns +
                                  " FROM FormDatabaseMatch WHERE ConfigurationID = ? ORDER BY ID",
                              {CurrentConfig()});
    // Columns sit in table order; the catalogue's order follows it when both list them alike.
    const QSqlRecord record = WorkflowConnection().record("FormDatabaseMatch");
    // Pairs of column position and catalogue index. If the catalogue lists A (position 12) before
    // B (position 10), the sorted order is B, A, and the script lines follow it.
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        order.push_back({record.indexOf(QString::fromStdString(catalogue[i].column)), i});
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    while (q.next()) {
        const std::optional<long long> row = WholeRow(q.value(2));
        if (q.value(0).isNull() || q.value(1).isNull() || !row)
            continue;
        const RowKey key{q.value(0).toString().toStdString(), q.value(1).toString().toStdString(), *row};
        if (data_->ticked.contains(key))
            continue;
        // Makes the key even when nothing is ticked, so a later row with the same key is skipped
        // and cannot add its own ticks.
        std::vector<Catalogue>& out = data_->ticked[key];
        // The SELECT names the columns in catalogue order behind three key columns, so entry i is
        // read at 3 + i wherever the sort has put it.
        for (const auto& [_, i] : order)
            if (q.value(3 + static_cast<int>(i)).toLongLong() != 0)
                out.push_back(catalogue[i]);
    }
}

// One attribute serves any number of LostFocus validations, so the first one found is enough;
// which methods run is left to the lines of LostFocusCases.
std::string ValidationLookup::OnLostFocusReference(const std::string& table, const std::string& field,
                                                   long row) const {
    const auto found = data_->ticked.find(RowKey{table, field, row});
    if (found != data_->ticked.end())
        for (const Catalogue& c : found->second)
            if (c.event == "LostFocus")
                return " onBlur=\"FixOnTheFly(this);\" ";
    return {};
}

// Walks the fields in the order of the list and writes a line for each ticked entry of the wanted
// event. Fields without a stored row add nothing.
std::string ValidationLookup::Lines(const std::string& fieldList, const char* event,
                                    const std::function<std::string(const std::string&, const std::string&)>& line) const {
    std::string out;
    for (const FieldEntry& e : SplitFieldList(fieldList)) {
        const auto found = data_->ticked.find(RowKey{e.table, e.field, static_cast<long>(common::TruncatedInt64(common::Val(e.row)))});
        if (found == data_->ticked.end())
            continue;
        // The name keeps the row as the list writes it, while the search above uses its number:
        // row "07" is looked up as 7 but gives "orders_xqx_qty_xqx_07".
        const std::string entry = e.table + "_xqx_" + e.field + "_xqx_" + e.row;
        for (const Catalogue& c : found->second)
            if (c.event == event)
                out += line(entry, c.method) + "\r\n";
    }
    return out;
}

// A method CheckQty gives "i = i +
// CheckQty(parent.DataEntry.document.Main.orders_xqx_qty_xqx_07);", so the results of all calls
// add up in i.
std::string ValidationLookup::SubmitCalls(const std::string& fieldList) const {
    return Lines(fieldList, "Submit", [](const std::string& entry, const std::string& method) {
        return "i = i + " + method + "(parent.DataEntry.document.Main." + entry + ");";
    });
}

std::string ValidationLookup::LostFocusCases(const std::string& fieldList) const {
    return Lines(fieldList, "LostFocus", [](const std::string& entry, const std::string& method) {
        return "if (FormControl.name == \"" + entry + "\") " + method + "(FormControl);";
    });
}

bool IsValidationColumn(const std::string& column) {
    return IsValidationColumn(WorkflowConnection().record("FormDatabaseMatch"), column);
}

// A name that is no validation column gives an empty map here, whereas SetValidationTick throws
// for it.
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
    // An empty list of ids writes nothing, though the column has been checked by then.
    for (long id : ids)
        RunWorkflow("UPDATE FormDatabaseMatch SET " + Quoted(column) + " = ? WHERE ID = ?",
                    {on ? kTrue : 0, QVariant(static_cast<qlonglong>(id))});
}

// Builds a whole lookup for one answer, so it sees the ticks as they are now but reads all the
// configuration's rows each time; SubmitCalls and LostFocusCases below do the same.
std::string GetOnLostFocusReference(const std::string& table, const std::string& field, int row) {
    return ValidationLookup().OnLostFocusReference(table, field, row);
}

std::string SubmitCalls(const std::string& fieldList) {
    return ValidationLookup().SubmitCalls(fieldList);
}

std::string LostFocusCases(const std::string& fieldList) {
    return ValidationLookup().LostFocusCases(fieldList);
}

} // namespace console::webfront

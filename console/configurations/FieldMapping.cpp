/*
 * Carries a form's fields from the document into FormDatabaseMatch and from there to the columns
 * of a target table. ReadFormFields builds the catalogue, HasMappingChanged holds it against the
 * stored rows and MapFields stores it anew; both of these take row numbers and parent flags from
 * StoredRows, so they agree on how an entry is stored. The link functions then work on the stored
 * rows by ID, filling or clearing their DB_ columns and IsMatched. A rebuild deletes the rows, so
 * links made before it are gone and must be made after it.
 */
#include "console/configurations/FieldMapping.h"

#include "console/core/FormReader.h"
#include "console/core/Workflow.h"

#include "common/text/Text.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <set>

namespace console {

namespace {

using common::FromAnsi;

// QVariant has no constructor for long, and a plain long would be ambiguous among its integer
// ones, hence the cast.
QVariant Id(long id) {
    return QVariant(static_cast<qlonglong>(id));
}

// A name shorter than three characters simply compares unequal. The test is case-sensitive, so
// "SW_x" is not a system name.
bool BeginsSystem(const std::string& name) {
    return name.compare(0, 3, "sw_") == 0;
}

// A blank row counts as row 0, the same as "0".
int RowNumber(const std::string& row) {
    const std::string r = common::Trim(row);
    return r.empty() ? 0 : common::ValInt(r);
}

// The rows of a query on FormDatabaseMatch; the columns are looked up once, not per row.
std::vector<MatchRow> Rows(QSqlQuery q) {
    // The record describes the result's columns, so it can be read before the first next(), even
    // when the query gives no rows.
    const QSqlRecord r = q.record();
    const int id = r.indexOf("ID"), table = r.indexOf("FormTableName"), field = r.indexOf("FormFieldName"),
              type = r.indexOf("FormFieldType"), width = r.indexOf("FormFieldWidth"), row = r.indexOf("FormRow"),
              parent = r.indexOf("IsParentTable"), dbTable = r.indexOf("DB_Table"), dbField = r.indexOf("DB_FieldName"),
              dbType = r.indexOf("DB_FieldType"), matched = r.indexOf("IsMatched");
    // A column that is absent or NULL reads as an empty string, so a MatchRow cannot tell NULL
    // from ''.
    auto text = [&q](int at) { return at < 0 || q.isNull(at) ? std::string() : common::ToAnsi(q.value(at).toString()); };
    std::vector<MatchRow> out;
    while (q.next()) {
        MatchRow m;
        m.id = q.value(id).toLongLong();
        m.formTable = text(table);
        m.formField = text(field);
        m.formType = text(type);
        m.formWidth = text(width);
        m.formRow = q.value(row).toInt();
        m.isParent = q.value(parent).toInt() != 0;
        m.dbTable = text(dbTable);
        m.dbField = text(dbField);
        m.dbType = text(dbType);
        m.isMatched = q.value(matched).toInt() != 0;
        out.push_back(std::move(m));
    }
    return out;
}

// The placeholders are bound by position: Link's array must keep this order, with the ID last.
const char* kLink = "UPDATE FormDatabaseMatch SET DB_Table = ?, DB_FieldName = ?, DB_FieldType = ?, IsMatched = ? WHERE ID = ?";

// The column takes the form field's own name and type. With no dbTable, field "Qty" of section
// "Orders" is linked to column "Qty" of table "Orders".
void Link(QSqlQuery& update, const MatchRow& r, const std::string& dbTable = {}) {
    const QVariant values[] = {FromAnsi(dbTable.empty() ? r.formTable : dbTable), FromAnsi(r.formField),
                               FromAnsi(r.formType), kTrue, Id(r.id)};
    for (int i = 0; i < 5; ++i)
        update.bindValue(i, values[i]);
    if (!update.exec())
        throw DatabaseError(update.lastError().text().toStdString());
}

// Prepared apart from Link so that AutoLink can run one statement for many rows, binding new
// values each time.
QSqlQuery PreparedLink() {
    QSqlQuery update(WorkflowConnection());
    if (!update.prepare(kLink))
        throw DatabaseError(update.lastError().text().toStdString());
    return update;
}

// The stored text is handed back as it is, not as the number read from it: "40" stays "40", while
// "0" and NULL become "150".
std::string WidthOr150(const QVariant& v) {
    if (v.isNull() || common::Val(common::ToAnsi(v.toString())) == 0)
        return "150";
    return common::ToAnsi(v.toString());
}

} // namespace

// The values after the table are row, type and width. The row is "0" even for a child table;
// StoredRows moves such entries to row 1.
std::vector<CatalogueEntry> SystemFields(const std::string& table) {
    return {{"sw_Name_of_Returned_Form", table, "0", "0", "255"},
            {"sw_ID_of_Returner", table, "0", "0", "255"},
            {"sw_Date_of_Return", table, "0", "0", "40"},
            {"sw_Form_ID", table, "0", "0", "40"}};
}

Catalogue ReadFormFields(const std::string& path, const std::string& formPassword) {
    Catalogue out;
    // The lists are cleared before the path is checked, so a refused path does not leave the
    // fields of an earlier form behind.
    ClearFieldLists();
    // The length test must come first: for a shorter path the subtraction would wrap round and
    // substr would throw. The ending is compared in lower case, so "A.KWF" passes.
    if (path.size() < 3 || common::Lower(path.substr(path.size() - 3)) != "kwf")
        return out;
    GetWholeDocument(path, formPassword);
    LoadDocHeaderData();
    ReadDocumentPages();
    std::vector<std::string> seen;
    for (const DocumentField& f : Reader.Fields)
        out.push_back({f.name, f.table, f.row, f.type, f.width});
    // The count is fixed here because the loop appends to the same vector and must not walk over
    // the system fields it adds.
    const std::size_t fields = out.size();
    for (std::size_t i = 0; i < fields; ++i) {
        // This has to be a copy: push_back below may move the vector's storage, and a reference
        // into it would dangle.
        const std::string t = out[i].table;
        if (common::Trim(t).empty())
            continue;
        // Tables whose names differ only in case get one set of system fields, under the spelling
        // met first.
        const std::string lower = common::Lower(t);
        if (std::find(seen.begin(), seen.end(), lower) != seen.end())
            continue;
        seen.push_back(lower);
        for (CatalogueEntry& e : SystemFields(t))
            out.push_back(std::move(e));
    }
    return out;
}

// Gives one result per entry, nameless ones included, so callers can use the same index in both
// vectors. The child tables are gathered in a pass of their own, since a table's system field may
// come before the field that shows it to be a child.
std::vector<StoredRow> StoredRows(const Catalogue& c) {
    std::set<std::string> childTables;
    for (const CatalogueEntry& e : c)
        if (!e.name.empty() && RowNumber(e.row) > 0)
            childTables.insert(e.table);
    std::vector<StoredRow> out;
    out.reserve(c.size());
    for (const CatalogueEntry& e : c) {
        const std::string row = common::Trim(e.row);
        StoredRow s{RowNumber(e.row), row.empty() || row == "0"};
        // If "Items" has a field on row "2", its "sw_Form_ID" with row "0" starts as {0, true} and
        // becomes {1, false} here; the field itself stays {2, false}.
        if (BeginsSystem(e.name) && childTables.count(e.table))
            s = {1, false};
        out.push_back(s);
    }
    return out;
}

// Compares in both directions: each named entry must have exactly one stored row, and the total
// must then equal the entries counted, which finds stored rows the catalogue lacks. With 10
// entries matched and 11 rows stored the answer is true. Width is not compared, so a new width
// alone does not count as a change.
bool HasMappingChanged(long configId, const Catalogue& c) {
    const std::vector<StoredRow> rows = StoredRows(c);
    long matches = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i].name.empty())
            continue;
        QSqlQuery q = RunWorkflow(
            "SELECT COUNT(*) FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormFieldName = ? "
            "AND FormFieldType = ? AND FormTableName = ? AND FormRow = ?",
            {Id(configId), FromAnsi(c[i].name), FromAnsi(c[i].type), FromAnsi(c[i].table), rows[i].formRow});
        if (!q.next() || q.value(0).toLongLong() != 1)
            return true;
        ++matches;
    }
    QSqlQuery all = RunWorkflow("SELECT COUNT(*) FROM FormDatabaseMatch WHERE ConfigurationID = ?", {Id(configId)});
    return !all.next() || all.value(0).toLongLong() != matches;
}

void MapFields(long configId, const Catalogue& c) {
    const std::vector<StoredRow> rows = StoredRows(c);
    InWorkflowTransaction([&] {
        RunWorkflow("DELETE FROM FormDatabaseMatch WHERE ConfigurationID = ?", {Id(configId)});
        QSqlQuery insert(WorkflowConnection());
        if (!insert.prepare("INSERT INTO FormDatabaseMatch (ConfigurationID, FormFieldName, FormFieldType, FormFieldWidth, "
                            "FormTableName, IsParentTable, FormRow) VALUES (?, ?, ?, ?, ?, ?, ?)"))
            throw FailureOf(insert.lastError());
        for (std::size_t i = 0; i < c.size(); ++i) {
            // Nameless entries are passed over as in HasMappingChanged, or the two would disagree
            // on the total; i still advances, which keeps rows[i] with its entry.
            if (c[i].name.empty())
                continue;
            insert.bindValue(0, Id(configId));
            insert.bindValue(1, FromAnsi(c[i].name));
            insert.bindValue(2, FromAnsi(c[i].type));
            insert.bindValue(3, FromAnsi(c[i].width));
            insert.bindValue(4, FromAnsi(c[i].table));
            insert.bindValue(5, rows[i].isParent ? kTrue : 0);
            insert.bindValue(6, rows[i].formRow);
            if (!insert.exec())
                throw FailureOf(insert.lastError());
        }
    });
}

void DeleteConfiguration(long configId) {
    InWorkflowTransaction([&] {
        // The conditions and actions are found through Steps and Returns, so they must go while
        // those rows still exist. Deleting the steps first would leave this subquery empty and the
        // conditions and actions orphaned.
        const char* steps = "SELECT StepID FROM Steps WHERE ReturnStepID IN (SELECT ReturnID FROM Returns WHERE ConfigReturnID = ?)";
        RunWorkflow(QString("DELETE FROM Conditions WHERE StepID IN (%1)").arg(steps), {Id(configId)});
        RunWorkflow(QString("DELETE FROM ThenActions WHERE ThenStep IN (%1)").arg(steps), {Id(configId)});
        RunWorkflow(QString("DELETE FROM ElseActions WHERE ElseStep IN (%1)").arg(steps), {Id(configId)});
        RunWorkflow("DELETE FROM Steps WHERE ReturnStepID IN (SELECT ReturnID FROM Returns WHERE ConfigReturnID = ?)",
                    {Id(configId)});
        RunWorkflow("DELETE FROM Returns WHERE ConfigReturnID = ?", {Id(configId)});
        RunWorkflow("DELETE FROM FormDatabaseMatch WHERE ConfigurationID = ?", {Id(configId)});
        RunWorkflow("DELETE FROM Configurations WHERE ConfigID = ?", {Id(configId)});
    });
}

std::vector<MatchRow> MatchRows(long configId) {
    return Rows(RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? ORDER BY ID", {Id(configId)}));
}

std::vector<std::string> FormSections(long configId) {
    std::vector<std::string> out;
    QSqlQuery q = RunWorkflow("SELECT FormTableName FROM FormDatabaseMatch WHERE ConfigurationID = ? "
                              "GROUP BY FormTableName ORDER BY FormTableName",
                              {Id(configId)});
    while (q.next())
        out.push_back(ColumnText(q, "FormTableName", true));
    return out;
}

std::vector<MatchRow> SectionRows(long configId, const std::string& section) {
    // Rows 0 and 1 cover a parent table's fields and a child table's first row, so a repeated
    // field is not listed again for its further rows.
    return Rows(RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? AND FormRow <= 1 "
                            "ORDER BY FormTableName, FormFieldName",
                            {Id(configId), FromAnsi(section)}));
}

std::vector<MatchRow> LinkedRows(long configId, const std::string& section, const std::string& dbTable) {
    return Rows(RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? AND DB_Table = ? "
                            "AND IsMatched <> 0 ORDER BY ID",
                            {Id(configId), FromAnsi(section), FromAnsi(dbTable)}));
}

bool LinkField(long configId, const std::string& section, const std::string& field) {
    const std::vector<MatchRow> rows =
        Rows(RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? AND FormFieldName = ? "
                         "AND FormRow <= 1 ORDER BY FormTableName, FormFieldName",
                         {Id(configId), FromAnsi(section), FromAnsi(field)}));
    if (rows.empty())
        return false;
    QSqlQuery update = PreparedLink();
    // Only the first row found is linked, even if the query gives several.
    Link(update, rows.front());
    return true;
}

void AutoLink(long configId, const std::string& section) {
    if (common::Trim(section).empty())
        return;
    // Without a table name, the other overload links each row to the table of its own section.
    AutoLink(SectionRows(configId, section));
}

// Rows are updated by ID. A failed update throws out of the transaction's body, so the rows after
// it are not tried.
void AutoLink(const std::vector<MatchRow>& rows, const std::string& dbTable) {
    InWorkflowTransaction([&] {
        QSqlQuery update = PreparedLink();
        for (const MatchRow& r : rows)
            Link(update, r, dbTable);
    });
}

// The texts become '' rather than NULL, which Rows reads alike; IsMatched = 0 is what keeps the
// row out of LinkedRows.
void UnlinkField(long id) {
    RunWorkflow("UPDATE FormDatabaseMatch SET DB_Table = '', DB_FieldName = '', DB_FieldType = '', IsMatched = 0 WHERE ID = ?",
                {Id(id)});
}

std::string GetFieldWidth(long id) {
    QSqlQuery q = RunWorkflow("SELECT FormFieldWidth FROM FormDatabaseMatch WHERE ID = ?", {Id(id)});
    if (!q.next())
        return {};
    return WidthOr150(q.value(0));
}

// An empty width is passed on as a null QVariant, because Rows has already turned NULL into empty
// text; the result is "150".
std::string ColumnWidth(const MatchRow& row) {
    return WidthOr150(row.formWidth.empty() ? QVariant() : QVariant(FromAnsi(row.formWidth)));
}

} // namespace console

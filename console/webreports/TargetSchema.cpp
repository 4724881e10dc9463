/*
 * Turns the table and column names typed into a report into the spelling the target database
 * lists, and refuses names it does not list. Column, Columns and TypeLetter first resolve the
 * table through Table and then read its columns through Record. What has been read is kept for the
 * life of the object, so once the table list is filled, a table created later is not found by the
 * same object.
 */
#include "console/webreports/TargetSchema.h"

#include "console/webreports/ReportError.h"
#include "common/text/Text.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

namespace console::reports {

std::string TargetSchema::Table(const std::string& typed) const {
    // An empty map means not read yet, so a database that lists nothing is asked again at each
    // call. emplace keeps the first entry: where a table and a view differ only in letter case,
    // the table wins.
    if (tables_.empty()) {
        for (QSql::TableType kind : {QSql::Tables, QSql::Views})
            for (const QString& t : db_.tables(kind))
                tables_.emplace(common::Upper(t.toStdString()), t.toStdString());
    }
    auto it = tables_.find(common::Upper(common::Trim(typed)));
    if (it == tables_.end())
        throw ReportError("The table or view " + typed + " is not in the target database.");
    return it->second;
}

const QSqlRecord* TargetSchema::Record(const std::string& listedTable) const {
    auto it = records_.find(listedTable);
    if (it == records_.end())
    {
        QSqlRecord r = db_.record(QString::fromStdString(listedTable));
        if (r.isEmpty()) {
            // Some ODBC drivers give no column list for a table; a statement that returns no rows still
            // describes its columns. The name is the listed one, so nothing typed reaches the statement.
            QSqlQuery q(db_);
            if (q.exec(QString::fromStdString("SELECT * FROM " + listedTable + " WHERE 1 = 0")))
                r = q.record();
        }
        // An empty record is kept too, so a table whose columns could not be read is not asked
        // again.
        it = records_.emplace(listedTable, r).first;
    }
    // A std::map does not move its entries, so the pointer stays valid while further tables are
    // added.
    return &it->second;
}

std::string TargetSchema::Column(const std::string& table, const std::string& typed) const {
    const std::string listed = Table(table);
    const QSqlRecord* r = Record(listed);
    const std::string want = common::Upper(common::Trim(typed));
    for (int i = 0; i < r->count(); ++i) {
        const std::string name = r->fieldName(i).toStdString();
        if (common::Upper(name) == want)
            return name;
    }
    throw ReportError("The column " + typed + " is not in " + listed + ".");
}

std::vector<std::string> TargetSchema::Columns(const std::string& table) const {
    const QSqlRecord* r = Record(Table(table));
    std::vector<std::string> names;
    for (int i = 0; i < r->count(); ++i)
        names.push_back(r->fieldName(i).toStdString());
    return names;
}

std::string TargetSchema::TypeLetter(const std::string& table, const std::string& column) const {
    try {
        const std::string listed = Table(table);
        const QSqlRecord* r = Record(listed);
        const int i = r->indexOf(QString::fromStdString(Column(listed, column)));
        switch (r->field(i).metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
        case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
            return "I";
        case QMetaType::Double: case QMetaType::Float:
            return "D";
        default:
            return "L";
        }
    } catch (const ReportError&) {
        // Table and Column both report an unknown name this way; other exceptions pass on to the
        // caller.
        return {};
    }
}

} // namespace console::reports

/*
 * Writes a configuration and its field mappings into the workflow database with plain INSERT
 * statements. AddConfiguration has to run first: it leaves the new key in the global
 * console::CurrentConfigID, and Map files its rows under whatever key stands there. MapTable calls
 * Map for each field and row of a table and then for the system fields.
 */
#pragma once
// Configurations and their field mappings written straight into the workflow database, as the mapping
// page leaves them.
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include <QSqlQuery>
#include <string>

namespace webfronttest {

inline long AddConfiguration(const std::string& name, const std::string& dsn, const std::string& brand,
                             const std::string& sampleForm = "") {
    console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_DSN, ODBC_Logon, ODBC_Password, ODBC_Brand, "
                         "SampleForm) VALUES (?, ?, 'root', 'secret', ?, ?)",
                         {QString::fromStdString(name), QString::fromStdString(dsn), QString::fromStdString(brand),
                          QString::fromStdString(sampleForm)});
    // The highest ConfigID is taken as the key of the row just inserted.
    QSqlQuery q = console::RunWorkflow("SELECT max(ConfigID) FROM Configurations");
    q.next();
    console::CurrentConfigID = static_cast<long>(q.value(0).toLongLong());
    return console::CurrentConfigID;
}

// One mapped field row; a child table's fields get one row per grid row.
inline void Map(const std::string& table, const std::string& field, const std::string& type, int width, int row,
                bool parent) {
    // Database table and column get the same names as the form table and field. A parent table is
    // marked with -1, a child table with 0.
    console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormFieldType, "
                         "FormFieldWidth, FormRow, IsParentTable, DB_Table, DB_FieldName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {QVariant(static_cast<qlonglong>(console::CurrentConfigID)), QString::fromStdString(table),
                          QString::fromStdString(field), QString::fromStdString(type), width, row, parent ? -1 : 0,
                          QString::fromStdString(table), QString::fromStdString(field)});
}

// A table's fields with the four system rows.
inline void MapTable(const std::string& table, const std::vector<std::pair<std::string, std::string>>& fields,
                     int rows, bool parent) {
    // A parent table has the single row 0, and rows is ignored; a child table has rows 1 to rows.
    // Two fields with rows = 3 give six field rows for a child.
    for (int r = parent ? 0 : 1; r <= (parent ? 0 : rows); ++r) {
        for (const auto& [f, type] : fields)
            Map(table, f, type, type == "L" ? 20 : 4, r, parent);
    }
    // The system fields are mapped once for each table, on its first row.
    const int sysRow = parent ? 0 : 1;
    Map(table, "sw_Name_of_Returned_Form", "0", 255, sysRow, parent);
    Map(table, "sw_ID_of_Returner", "0", 255, sysRow, parent);
    Map(table, "sw_Date_of_Return", "0", 40, sysRow, parent);
    Map(table, "sw_Form_ID", "0", 40, sysRow, parent);
}

} // namespace webfronttest

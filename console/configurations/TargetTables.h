#pragma once
// A section's table in the target database: its columns as the driver reports them, its creation and
// its alignment with the form's fields.
#include "console/configurations/Dialects.h"
#include "console/configurations/FieldMapping.h"

#include <QSqlDatabase>
#include <string>
#include <vector>

namespace console {

struct TargetColumn {
    std::string name;
    std::string letter; // the type letter: L (sized text), I, U, C, D
    long size = 0;      // characters, for L
};
// The type letter and text size of a declared column type ("VARCHAR(150)", "int(11)", "decimal(10,2)").
TargetColumn ColumnOfType(const std::string& name, const std::string& declared);
// The columns of a table in their order; throws DatabaseError when the table cannot be read.
std::vector<TargetColumn> TargetColumns(QSqlDatabase db, Dialect d, const std::string& table);

// Creates the section's table from its fields (Page 3's rows, by field name). A refused statement is
// reported and the next goes on; for Oracle the first refusal ends the creation (DatabaseError).
void CreateTableFromFormFields(QSqlDatabase db, const std::string& brand, const std::string& table,
                               const std::vector<MatchRow>& fields);
// Adds the columns the table `target` (the section's own name when empty) lacks for the section's fields
// and changes those whose type no longer holds the field; columns of no field are left alone. A table
// without the system's columns belongs to another application: what would change is said first, and
// only a Yes changes it. A refused statement is reported and the next goes on. False when the table
// cannot be read or the person declined.
bool EqualizeTableAndFormFields(QSqlDatabase db, const std::string& brand, long configId, const std::string& section,
                                const std::string& target = {});

// Makes the section's table or aligns the one of its name, then links every field of the section. A
// table whose name differs from the section's only in case is named as such and, on Yes, taken as the
// section's table. Returns false (after a message) when a field name repeats in the section, or when the
// person declined a change; `target`, when given, receives the table the section was linked to.
bool MakeMapSection(QSqlDatabase db, const std::string& brand, long configId, const std::string& section,
                    std::string* target = nullptr);

} // namespace console

#include "console/configurations/TargetTables.h"

#include "console/core/ModMain.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/Dialogs.h"
#include "common/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace console {

namespace {

using common::FromAnsi;

using common::Upper;

bool Starts(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

void Execute(QSqlDatabase db, const std::string& statement) {
    QSqlQuery q(db);
    if (!q.exec(FromAnsi(statement)))
        throw DatabaseError(q.lastError().text().toStdString());
}

std::vector<FormColumn> Columns(const std::vector<MatchRow>& rows) {
    std::vector<FormColumn> out;
    for (const MatchRow& r : rows)
        out.push_back({r.formField, r.formType, ColumnWidth(r)});
    return out;
}

} // namespace

TargetColumn ColumnOfType(const std::string& name, const std::string& declared) {
    const std::string t = Upper(common::Trim(declared));
    TargetColumn c{name, "L", 0};
    auto size = [&] {
        const std::size_t open = t.find('(');
        return open == std::string::npos ? 0L : static_cast<long>(common::TruncatedInt64(common::Val(t.substr(open + 1))));
    };
    if (Starts(t, "VARCHAR") || Starts(t, "NVARCHAR") || Starts(t, "CHAR") || Starts(t, "VARCHAR2") || Starts(t, "TEXT(") ||
        Starts(t, "TEXT ("))
        c.size = size();
    else if (t == "TEXT" || t == "MEMO" || t == "CLOB" || t == "LONGTEXT" || t == "MEDIUMTEXT" || t == "TINYTEXT" || t == "NTEXT")
        c.letter = "U";
    else if (Starts(t, "INT") || Starts(t, "BIGINT") || Starts(t, "SMALLINT") || Starts(t, "TINYINT") || Starts(t, "COUNTER"))
        c.letter = "I";
    else if (Starts(t, "FLOAT") || Starts(t, "DOUBLE") || Starts(t, "REAL"))
        c.letter = "D";
    else if (Starts(t, "NUMBER"))
        c.letter = t.find(',') == std::string::npos ? "I" : "C";
    else if (Starts(t, "DECIMAL") || Starts(t, "NUMERIC") || Starts(t, "MONEY") || Starts(t, "CURRENCY"))
        c.letter = "C";
    return c;
}

std::vector<TargetColumn> TargetColumns(QSqlDatabase db, Dialect d, const std::string& table) {
    std::vector<TargetColumn> out;
    QSqlQuery q(db);
    if (d == Dialect::SQLite) {
        if (!q.exec(FromAnsi("PRAGMA table_info(" + SqlName(d, table) + ")")))
            throw DatabaseError(q.lastError().text().toStdString());
        while (q.next())
            out.push_back(ColumnOfType(common::ToAnsi(q.value(1).toString()), common::ToAnsi(q.value(2).toString())));
    } else if (d == Dialect::MySQL) {
        if (!q.prepare("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                       "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"))
            throw DatabaseError(q.lastError().text().toStdString());
        q.addBindValue(TargetValue(db, kBrandMySQL, FromAnsi(table)));
        if (!q.exec())
            throw DatabaseError(q.lastError().text().toStdString());
        while (q.next())
            out.push_back(ColumnOfType(common::ToAnsi(q.value(0).toString()), common::ToAnsi(q.value(1).toString())));
    } else {
        // The driver's record of the table: its column names and sizes.
        const QSqlRecord r = db.record(FromAnsi(table));
        for (int i = 0; i < r.count(); ++i) {
            const QSqlField f = r.field(i);
            std::string type = "VARCHAR(" + std::to_string(f.length()) + ")";
            switch (f.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong: type = "INT"; break;
            case QMetaType::Double: type = "FLOAT"; break;
            default: break;
            }
            out.push_back(ColumnOfType(common::ToAnsi(f.name()), type));
        }
    }
    if (out.empty())
        throw DatabaseError("The table " + table + " cannot be read.");
    return out;
}

void CreateTableFromFormFields(QSqlDatabase db, const std::string& brand, const std::string& table,
                               const std::vector<MatchRow>& fields) {
    const Dialect d = CreationDialect(brand);
    if (d == Dialect::None)
        return;
    std::vector<std::string> statements;
    try {
        statements = CreateTableStatements(d, table, Columns(fields));
    } catch (const BadName& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::None,
                       "Error in Create Table in SQL");
        return;
    }
    if (d == Dialect::Oracle) {
        const char* titles[] = {"Create Oracle Table: ", "Create Oracle Sequence: ", "Create Oracle Trigger: "};
        for (std::size_t i = 0; i < statements.size(); ++i) {
            WriteSysLog(titles[i] + statements[i]);
            Execute(db, statements[i]); // the first refusal ends the creation
        }
        return;
    }
    try {
        Execute(db, statements.front());
    } catch (const DatabaseError& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::None,
                       "Error in Create Table in SQL");
    }
}

void EqualizeTableAndFormFields(QSqlDatabase db, const std::string& brand, long configId, const std::string& table) {
    const Dialect d = AlignmentDialect(brand);
    std::string last = "SELECT FormFieldName, FormFieldType, FormFieldWidth FROM FormDatabaseMatch";
    auto report = [&](const std::string& why) {
        if (QClipboard* clip = QGuiApplication::clipboard()) {
            clip->clear();
            clip->setText(FromAnsi(last));
        }
        common::MsgBox(FromAnsi(why), common::MsgButtons::OK, common::MsgIcon::None,
                       "Error in EqualizeTables");
    };
    std::vector<MatchRow> rows;
    std::vector<TargetColumn> columns;
    try {
        QSqlQuery q = RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? "
                                  "AND FormRow <= 1 ORDER BY ID",
                                  {QVariant(static_cast<qlonglong>(configId)), FromAnsi(table)});
        while (q.next()) {
            MatchRow r;
            r.id = q.value("ID").toLongLong();
            r.formField = ColumnText(q, "FormFieldName", true);
            r.formType = ColumnText(q, "FormFieldType", true);
            r.formWidth = ColumnText(q, "FormFieldWidth", true);
            rows.push_back(r);
        }
        columns = TargetColumns(db, d == Dialect::None ? Dialect::SQLite : d, table);
    } catch (const std::exception& e) {
        report(e.what());
        return;
    }
    if (d == Dialect::None)
        return;
    auto run = [&](const std::string& head, auto build) {
        last = head;
        try {
            const std::string statement = build();
            if (!statement.empty())
                Execute(db, statement);
        } catch (const std::exception& e) {
            report(e.what());
        }
    };
    for (const MatchRow& r : rows) {
        if (r.formField.empty())
            continue;
        bool present = false;
        for (const TargetColumn& c : columns)
            present = present || c.name == r.formField;
        if (present)
            continue;
        // A stored width of 0 or none gets the creation's width, so an added column is never a zero-width text.
        const FormColumn f{r.formField, r.formType, ColumnWidth(r)};
        run("ALTER TABLE " + table + " ADD " + r.formField, [&] { return AddColumnStatement(d, table, f); });
    }
    for (const MatchRow& r : rows)
        for (const TargetColumn& c : columns) {
            if (c.name != r.formField)
                continue;
            const FormColumn f{r.formField, r.formType, ColumnWidth(r)};
            if (!ShouldChangeField(r.formType, c.letter, static_cast<long>(common::TruncatedInt64(common::Val(f.width))), c.size))
                continue;
            if (d == Dialect::SQLite) {
                WriteSysLog("The column " + c.name + " of " + table + " would change to the type of the field (" +
                            r.formType + "), which SQLite cannot do: it stays as it is.");
                continue;
            }
            run("ALTER TABLE " + table + " MODIFY " + r.formField, [&] { return ChangeColumnStatement(d, table, f); });
        }
}

bool MakeMapSection(QSqlDatabase db, const std::string& brand, long configId, const std::string& section) {
    const std::string s = common::Trim(section);
    const std::vector<MatchRow> rows = SectionRows(configId, section);
    std::vector<std::string> seen;
    for (const MatchRow& r : rows) {
        if (std::find(seen.begin(), seen.end(), r.formField) != seen.end()) {
            const std::string text =
                "Before you can automatically make the table, " + s + ",\r\n"
                "you need to do some more work on your original form. The section, \r\n" +
                s + ", is currently repeating the field, " + r.formField + ", and this program \r\n"
                "cannot build a database table with more than one of the same field name.\r\n"
                "Please fix the problem by performing the following steps.\r\n\r\n"
                "1) Change the name of the repeating field in the design form.\r\n"
                "2) Check for other repeating fields by selecting DOCUMENT FIELD LIST \r\n"
                "    from the Designer's FILE menu list and fix them.\r\n"
                "3) Render a new Velmora Form.\r\n"
                "4) Save and close the Designer.\r\n"
                "5) Reimport the form by clicking on the WHICH FORM DOES IT USE button\r\n"
                "    on Page 2 of this program.\r\n";
            common::MsgBox(FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Information,
                           "Not so fast . . .");
            return false;
        }
        seen.push_back(r.formField);
    }
    const std::string tables = common::Lower(common::Trim(ListTargetTables(false)));
    if (tables.find("|" + common::Lower(s) + "|") == std::string::npos)
        CreateTableFromFormFields(db, brand, section, rows);
    else
        EqualizeTableAndFormFields(db, brand, configId, s);
    if (!s.empty())
        AutoLink(rows);
    return true;
}

} // namespace console

/*
 * Keeps a section's database table in step with the fields of the form. MakeMapSection leads: it
 * refuses repeated field names, looks for the section's table, creates or aligns it, and then
 * links the fields. Stored field rows become FormColumn with a width from ColumnWidth, and
 * existing columns become TargetColumn with a type letter, so that ShouldChangeField can compare
 * the two. A refused Oracle creation travels up as DatabaseError, while a refused ALTER is shown
 * and the next one follows.
 */
#include "console/configurations/TargetTables.h"

#include "console/core/ModMain.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace console {

namespace {

using common::FromAnsi;

using common::Upper;

bool Starts(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A copied QSqlDatabase refers to the same connection, so the statement runs on the caller's
// database.
void Execute(QSqlDatabase db, const std::string& statement) {
    QSqlQuery q(db);
    if (!q.exec(FromAnsi(statement)))
        throw DatabaseError(q.lastError().text().toStdString());
}

// Widths come from ColumnWidth, as in EqualizeTableAndFormFields, so a created table and a later
// added column get the same size for the same field.
std::vector<FormColumn> Columns(const std::vector<MatchRow>& rows) {
    std::vector<FormColumn> out;
    for (const MatchRow& r : rows)
        out.push_back({r.formField, r.formType, ColumnWidth(r)});
    return out;
}

} // namespace

// The tests run on trimmed upper-case text and the first that fits wins. "varchar(150)" gives L
// with size 150, "NUMBER(10)" gives I, "NUMBER(10,2)" gives C. A type that fits none, such as
// DATE, keeps the starting values L and 0.
TargetColumn ColumnOfType(const std::string& name, const std::string& declared) {
    const std::string t = Upper(common::Trim(declared));
    TargetColumn c{name, "L", 0};
    auto size = [&] {
        const std::size_t open = t.find('(');
        // Without a bracket the size is 0; otherwise the number after the bracket is read, "150)"
        // giving 150.
        return open == std::string::npos ? 0L : static_cast<long>(common::TruncatedInt64(common::Val(t.substr(open + 1))));
    };
    // "TEXT(" with its bracket is a sized text, while a bare "TEXT" is matched whole further down
    // and becomes U; shortening these tests to "TEXT" would mix the two.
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
        // COLUMN_TYPE keeps the length, as in "varchar(150)", which DATA_TYPE would drop;
        // DATABASE() limits the search to the current schema.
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
            // A declared type is put together here so that ColumnOfType can judge it like the
            // others. This branch yields only I, D or L: a type outside the cases stays text with
            // the driver's length.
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
    // SQLite and information_schema answer an unknown table with no rows rather than an error, so
    // an empty list is what tells that the table is not there.
    if (out.empty())
        throw DatabaseError("The table " + table + " cannot be read.");
    return out;
}

// The statements are built completely before the first one runs, so a bad name leaves the database
// untouched. A brand without a creation dialect returns at once, without a message.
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
        // Titles and statements are matched by position: table, sequence, trigger.
        // CreateTableStatements must keep that order and give at most three for Oracle, or the
        // index runs past the array.
        const char* titles[] = {"Create Oracle Table: ", "Create Oracle Sequence: ", "Create Oracle Trigger: "};
        for (std::size_t i = 0; i < statements.size(); ++i) {
            WriteSysLog(titles[i] + statements[i]);
            Execute(db, statements[i]); // the first refusal ends the creation
        }
        return;
    }
    try {
        // Outside Oracle the first statement alone runs, and a refusal ends in the message: the
        // caller gets neither a return value nor an exception.
        Execute(db, statements.front());
    } catch (const DatabaseError& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::None,
                       "Error in Create Table in SQL");
    }
}

// Works in three stages: read the field rows and the real columns, sort the differences into added
// and changed, then, after a question where one is due, run one ALTER for each. True means that
// the work was gone through, not that each statement succeeded.
bool EqualizeTableAndFormFields(QSqlDatabase db, const std::string& brand, long configId, const std::string& section,
                                const std::string& target) {
    const std::string table = target.empty() ? section : target;
    const Dialect d = AlignmentDialect(brand);
    // This is the text that report copies to the clipboard. report holds it by reference, so each
    // run below changes what a later failure copies.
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
        // FormRow <= 1 keeps the higher rows of a repeating field out, as they would ask for the
        // same column again.
        QSqlQuery q = RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? "
                                  "AND FormRow <= 1 ORDER BY ID",
                                  {QVariant(static_cast<qlonglong>(configId)), FromAnsi(section)});
        while (q.next()) {
            MatchRow r;
            r.id = q.value("ID").toLongLong();
            r.formField = ColumnText(q, "FormFieldName", true);
            r.formType = ColumnText(q, "FormFieldType", true);
            r.formWidth = ColumnText(q, "FormFieldWidth", true);
            rows.push_back(r);
        }
        // A brand without an alignment dialect is read through the SQLite branch; once that read
        // succeeds, the function returns true without comparing anything.
        columns = TargetColumns(db, d == Dialect::None ? Dialect::SQLite : d, table);
    } catch (const std::exception& e) {
        report(e.what());
        return false;
    }
    if (d == Dialect::None)
        return true;
    // The pointer leads into columns, so that list must not change while the pointer is used.
    // Names are compared exactly, case included.
    auto column = [&](const std::string& name) -> const TargetColumn* {
        for (const TargetColumn& c : columns)
            if (c.name == name)
                return &c;
        return nullptr;
    };
    std::vector<FormColumn> added, changed;
    for (const MatchRow& r : rows) {
        if (r.formField.empty())
            continue;
        // A stored width of 0 or none gets the creation's width, so an added column is never a zero-width text.
        const FormColumn f{r.formField, r.formType, ColumnWidth(r)};
        const TargetColumn* c = column(r.formField);
        if (!c)
            added.push_back(f);
        else if (ShouldChangeField(r.formType, c->letter, static_cast<long>(common::TruncatedInt64(common::Val(f.width))),
                                   c->size)) {
            // On SQLite the difference is only logged and changed stays empty, so such a table
            // gets new columns at most.
            if (d == Dialect::SQLite)
                WriteSysLog("The column " + c->name + " of " + table + " would change to the type of the field (" +
                            r.formType + "), which SQLite cannot do: it stays as it is.");
            else
                changed.push_back(f);
        }
    }
    // A table that Make/Map made holds its system columns; one without any belongs to another
    // application, which may not expect new columns: it changes only when the person says so.
    const bool ours = std::any_of(columns.begin(), columns.end(),
                                  [](const TargetColumn& c) { return c.name.compare(0, 3, "sw_") == 0; });
    // A foreign table that already fits goes through without a question.
    if (!ours && (!added.empty() || !changed.empty())) {
        std::string text = "The table " + table + " was not made by Routewright: another application may use it.\r\n\r\n";
        auto names = [](const std::vector<FormColumn>& fs) {
            std::string out;
            for (const FormColumn& f : fs)
                out += "    " + f.name + "\r\n";
            return out;
        };
        if (!added.empty())
            text += "To hold the fields of the section " + section + ", these columns would be added to it:\r\n" +
                    names(added) + "\r\n";
        if (!changed.empty())
            text += "These columns would change to the type of their fields:\r\n" + names(changed) + "\r\n";
        text += "Change the table " + table + " so?\r\n\r\nNo leaves the table as it is and links nothing.";
        if (common::MsgBox(FromAnsi(text), common::MsgButtons::YesNo, common::MsgIcon::Question,
                           "Change a Table of Another Application?", 2) != common::MsgAnswer::Yes) {
            WriteSysLog("Make/Map left the table " + table + " as it was: the person declined to change it.");
            // This false stops MakeMapSection before AutoLink, which keeps the promise that No
            // links nothing.
            return false;
        }
    }
    // build is called inside the try, so a statement that cannot be built is reported like one
    // that the database refuses, and the next column still gets its turn. An empty statement is
    // skipped.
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
    for (const FormColumn& f : added)
        run("ALTER TABLE " + table + " ADD " + f.name, [&] { return AddColumnStatement(d, table, f); });
    for (const FormColumn& f : changed)
        run("ALTER TABLE " + table + " MODIFY " + f.name, [&] { return ChangeColumnStatement(d, table, f); });
    return true;
}

// The order of the steps matters: repeated names are refused before a table is looked up or
// altered, and links are made only after the table is settled.
bool MakeMapSection(QSqlDatabase db, const std::string& brand, long configId, const std::string& section,
                    std::string* target) {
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
    // The table of the section's name, spelt as the database spells it: a server that tells names apart by
    // case holds no table ITEMS beside a table Items.
    std::string exact, other;
    const std::string tables = common::Trim(ListTargetTables(false));
    std::size_t start = 0;
    // Each pass takes the text up to the next bar, so "Items|Orders|" gives Items and Orders; a
    // last name without a bar after it would not be read.
    for (std::size_t bar; (bar = tables.find('|', start)) != std::string::npos; start = bar + 1) {
        const std::string t = tables.substr(start, bar - start);
        if (t == s)
            exact = t;
        else if (!t.empty() && common::Lower(t) == common::Lower(s) && other.empty())
            other = t;
    }
    // An exact match wins over one that differs in case, wherever each stands in the list; among
    // the latter the first found is kept.
    std::string table = exact;
    if (table.empty() && !other.empty()) {
        const std::string text = "The database holds a table " + other + ", whose name differs from the section " + s +
                                 " only in case. A database may take the two for one table or for two.\r\n\r\n"
                                 "Make " + other + " the section's table, aligned with its fields and linked to them?"
                                 "\r\n\r\nNo makes and links nothing: rename the section in the form or the table "
                                 "in the database, then try again.";
        if (common::MsgBox(FromAnsi(text), common::MsgButtons::YesNo, common::MsgIcon::Question,
                           "A Table of the Same Name in Another Case", 1) != common::MsgAnswer::Yes)
            return false;
        table = other;
    }
    // After a creation table stays empty, which is how the end of the function knows to report the
    // section's own name as the target.
    if (table.empty())
        CreateTableFromFormFields(db, brand, section, rows);
    else if (!EqualizeTableAndFormFields(db, brand, configId, s, table))
        return false;
    if (!s.empty())
        AutoLink(rows, table);
    if (target)
        *target = table.empty() ? section : table;
    return true;
}

} // namespace console

#include "TargetSteps.h"

#include "Generation.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "console/core/ModMain.h"
#include "console/core/Samples.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>

namespace console::webfront {

namespace {

std::string ConfigBrand() {
    QSqlQuery q = RunWorkflow("SELECT ODBC_Brand FROM Configurations WHERE ConfigID = ?", {CurrentConfig()});
    return q.next() ? q.value(0).toString().toStdString() : std::string();
}

void Critical(const std::string& text, const std::string& title) {
    common::MsgBox(QString::fromStdString(text), common::MsgButtons::OK, common::MsgIcon::Critical,
                   QString::fromStdString(title));
}

// The value of a column in sample row `row`. The system columns tie the rows together, so they are
// filled whatever the samples hold; any other column only when a sample text is found for it, from the
// sample row found for the column (`sampleRow`, -1 for none) in a column drawn at random.
std::optional<QVariant> SampleValue(const std::string& name, const std::string& type, int width, int row, bool child,
                                    const SampleTable& samples, int sampleRow) {
    const std::string lower = common::Lower(name);
    if (lower == "sw_name_of_returned_form")
        return QVariant(QString("DBFE_%1").arg(child ? RandomNumber(1, 3) : row));
    if (lower == "sw_id_of_returner")
        return QVariant(QString("CONSOLE"));
    if (lower == "sw_date_of_return")
        return QVariant(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"));
    const std::string sample = samples.Value(sampleRow, static_cast<int>(RandomNumber(1, 12)));
    if (sample.empty())
        return std::nullopt;
    if (type == "L")
        return QVariant(QString::fromStdString(sample.substr(0, static_cast<std::size_t>(std::max(0, width)))));
    if (type == "U")
        return QVariant(QString::fromStdString(sample));
    if (type == "I")
        return QVariant(width);
    if (type == "C" || type == "D")
        return QVariant(static_cast<double>(width));
    return std::nullopt;
}

// The type and width of a table's fields from the first mapping row of each, read in one pass. A row
// whose type or width is Null is asked again one by one, so that its error is reported as before.
struct FieldShape {
    std::string type;
    int width = 0;
};

std::map<QString, FieldShape> FieldShapes(const std::string& table) {
    std::map<QString, FieldShape> out;
    std::map<QString, bool> seen;
    try {
        QSqlQuery q = RunWorkflow("SELECT FormFieldName, FormFieldType, FormFieldWidth FROM FormDatabaseMatch "
                                  "WHERE ConfigurationID = ? AND FormTableName = ? ORDER BY ID",
                                  {CurrentConfig(), common::FromAnsi(table)});
        while (q.next()) {
            if (q.value(0).isNull())
                continue;
            const QString name = q.value(0).toString();
            if (seen.contains(name))
                continue;
            seen[name] = true;
            if (q.value(1).isNull() || q.value(2).isNull())
                continue;
            out[name] = {common::ToAnsi(q.value(1).toString()),
                         common::CInt(common::Val(common::ToAnsi(q.value(2).toString())))};
        }
    } catch (const std::exception&) {
        out.clear(); // each field is asked on its own
    }
    return out;
}

void EnsureTargetOpen() {
    if (!TargetConnection().isOpen())
        OpenConfigDatabase({}, {});
}

} // namespace

IndexStatements IndexTableStatements(const std::string& brand, const std::string& t) {
    IndexStatements s;
    s.drop = "DROP TABLE " + t + "_INDEXER;";
    if (brand == kBrandSQLite)
        s.create = {"CREATE TABLE " + t + "_INDEXER (SEARCH_ID INTEGER PRIMARY KEY AUTOINCREMENT, " + t +
                    "_ID INTEGER NOT NULL, SEARCH_TEXT TEXT);"};
    else if (brand == kBrandOracle)
        s.create = {"CREATE SEQUENCE " + t +
                        "_SEQ MINVALUE 1 MAXVALUE 999999999999999999999999999 START WITH 1 INCREMENT BY 1 CACHE 20;",
                    "CREATE TABLE " + t + "_INDEXER (SEARCH_ID NUMERIC(10) NOT NULL, " + t +
                        "_ID NUMBER(12) NOT NULL, SEARCH_TEXT CLOB, CONSTRAINT SEARCH_ID_CONSTRAINT UNIQUE (SEARCH_ID));"};
    else if (brand == kBrandSqlServer)
        s.create = {"CREATE TABLE " + t + "_INDEXER (SEARCH_ID INT IDENTITY, " + t + "_ID INT, SEARCH_TEXT TEXT); "};
    else if (brand == kBrandMySQL)
        s.create = {"CREATE TABLE " + t + "_INDEXER (SEARCH_ID INT AUTO_INCREMENT PRIMARY KEY, " + t +
                    "_ID INT, SEARCH_TEXT TEXT); "};
    return s;
}

namespace {

// Without `given` the mapping is read where the step has opened the target and read the brand, so that
// a failing read comes after their reports.
bool IndexTable(const std::vector<MatchRow>* given) {
    auto report = [](const std::string& what) { Critical(what, "Error"); };
    try {
        EnsureTargetOpen();
    } catch (const std::exception& e) {
        report(e.what());
    }
    std::string brand;
    try {
        brand = ConfigBrand();
    } catch (const std::exception& e) {
        report(e.what());
    }
    // The index serves the table of the first single field.
    std::vector<MatchRow> read;
    if (!given)
        read = MatchRows(CurrentConfigID);
    const std::vector<MatchRow>& mapping = given ? *given : read;
    const auto single = std::find_if(mapping.begin(), mapping.end(), [](const MatchRow& m) { return m.formRow == 0; });
    if (single == mapping.end()) {
        Critical("First you must map the form fields to the database.", "Cannot continue");
        return false;
    }
    const std::string table = single->formTable;
    if (!IsSafeName(table)) {
        Critical("The table name " + table + " cannot be used in the database: a name holds only letters, digits "
                 "and \"_\" and does not start with a digit.", "Cannot continue");
        ReleaseTarget();
        return true;
    }
    const IndexStatements s = IndexTableStatements(brand, table);
    QSqlDatabase db = TargetConnection();
    {
        QSqlQuery drop(db);
        drop.exec(QString::fromStdString(s.drop)); // a first run finds no table to drop
    }
    // Every statement runs, a failed one reported: a sequence left from an earlier run must not keep the
    // table from being made.
    for (const std::string& sql : s.create) {
        QSqlQuery q(db);
        if (!db.isOpen() || !q.exec(QString::fromStdString(sql)))
            report(db.isOpen() ? q.lastError().text().toStdString() : "The target database is not open.");
    }
    ReleaseTarget();
    return true;
}

} // namespace

bool MakeIndexTable() {
    return IndexTable(nullptr);
}

bool MakeIndexTable(const std::vector<MatchRow>& mapping) {
    return IndexTable(&mapping);
}

bool AddSampleRows(const std::string& table, bool child) {
    auto say = [](const std::string& text) { common::MsgBox(QString::fromStdString(text)); };
    if (!IsSafeName(table)) {
        say("The table name " + table + " cannot be used in the database.");
        return false;
    }
    try {
        EnsureTargetOpen();
    } catch (const std::exception& e) {
        say(e.what());
        return false;
    }
    QSqlDatabase db = TargetConnection();
    const std::string brand = ConfigBrand();
    const QString quoted = QString::fromStdString(QuoteName(brand, table));
    QSqlQuery count(db);
    if (!count.exec("SELECT COUNT(*) FROM " + quoted) || !count.next()) {
        say(count.lastError().text().toStdString());
        return false;
    }
    if (count.value(0).toLongLong() != 0)
        return false;
    // The target's own columns; names are matched without regard to case, as the databases do.
    std::vector<TargetColumn> columns;
    try {
        const Dialect d = CreationDialect(brand);
        columns = TargetColumns(db, d == Dialect::None ? Dialect::SQLite : d, table);
    } catch (const std::exception& e) {
        say(e.what());
        return false;
    }
    std::unordered_set<std::string> columnNames;
    for (const TargetColumn& c : columns)
        columnNames.insert(common::Lower(c.name));
    auto hasColumn = [&columnNames](const std::string& name) { return columnNames.contains(common::Lower(name)); };

    struct Column {
        std::string name, type;
        int width;
    };
    std::vector<Column> list;
    const std::string names = GetFormTableFields(table);
    const std::map<QString, FieldShape> shapes = FieldShapes(table);
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t bar = names.find('|', start);
        if (bar == std::string::npos)
            bar = names.size();
        const std::string name = names.substr(start, bar - start);
        start = bar + 1;
        // Columns the target lacks, or whose names the name rule refuses, are left unset.
        if (name.size() < 2 || !IsSafeName(name) || !hasColumn(name))
            continue;
        const auto shape = shapes.find(common::FromAnsi(name));
        if (shape != shapes.end())
            list.push_back({name, shape->second.type, shape->second.width});
        else
            list.push_back({name, GetTypeOfField(table, name), GetWidthOfField(table, name)});
    }
    SampleTable samples;
    try {
        samples = SampleTable::Load();
    } catch (const std::exception&) {
        // no samples: only the system columns are filled
    }
    std::vector<int> sampleRows;
    for (const Column& c : list)
        sampleRows.push_back(samples.FindRow(c.name));
    if (!db.transaction()) {
        say(db.lastError().text().toStdString());
        return false;
    }
    bool ok = true;
    for (int row = 1; row <= 10 && ok; ++row) {
        QStringList cols, marks;
        QVariantList values;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Column& c = list[i];
            const std::optional<QVariant> v = SampleValue(c.name, c.type, c.width, row, child, samples, sampleRows[i]);
            if (!v)
                continue;
            cols << QString::fromStdString(QuoteName(brand, c.name));
            marks << "?";
            values << TargetValue(db, brand, *v);
        }
        QSqlQuery insert(db);
        const QString sql = cols.isEmpty() ? "INSERT INTO " + quoted + (brand == kBrandMySQL ? " () VALUES ()" : " DEFAULT VALUES")
                                           : "INSERT INTO " + quoted + " (" + cols.join(", ") + ") VALUES (" +
                                                 marks.join(", ") + ")";
        ok = insert.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        ok = ok && insert.exec();
        if (!ok)
            say(insert.lastError().text().toStdString());
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        say(db.lastError().text().toStdString());
        db.rollback();
        return false;
    }
    return true;
}

bool AddSampleData() {
    bool any = false;
    for (int mode = 0; mode <= 1; ++mode)
        for (const std::string& t : GetFormTables(mode)) {
            const std::string name = common::Trim(t);
            if (!name.empty() && AddSampleRows(name, mode == 1))
                any = true;
        }
    return any;
}

} // namespace console::webfront

/*
 * Runs each test against a workflow database that holds one configuration of its own, whose key is
 * kept in config and made current for the console. SetUp writes the sample form, stores the
 * configuration row and reads its key back; the row helpers then hang returns, steps and actions
 * on that key. They go through Insert, which hands back the new key so that one row can be the
 * parent of the next.
 */
#pragma once
// A console started on fresh folders with a configuration of its own, for the return-script pages and
// dialogs; the rows are read back straight from the workflow database.
#include "ConfigurationsFixture.h"

#include "console/core/State.h"
#include "console/core/Workflow.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <string>
#include <vector>

namespace scriptstest {

inline QVariant V(long long n) {
    return QVariant(static_cast<qlonglong>(n));
}

inline long long Insert(const QString& sql, std::initializer_list<QVariant> values) {
    return console::RunWorkflow(sql, values).lastInsertId().toLongLong();
}

// Every row of a query as "a|b|c", NULL as "NULL".
inline std::vector<std::string> Stored(const QString& sql, std::initializer_list<QVariant> values = {}) {
    std::vector<std::string> out;
    QSqlQuery q = console::RunWorkflow(sql, values);
    while (q.next()) {
        std::string row;
        // NULL and empty text stay distinct: a row of 1, NULL and '' becomes "1|NULL|".
        for (int i = 0; i < q.record().count(); ++i)
            row += (i ? "|" : "") + (q.value(i).isNull() ? std::string("NULL") : q.value(i).toString().toStdString());
        out.push_back(row);
    }
    return out;
}

// Makes the next keys of these tables pass 32 bits.
inline void LargeKeys(std::initializer_list<const char*> tables) {
    // Deleting first covers both a table that already has a counter and one that never held a row,
    // and leaves a single entry. The next key is then 5000000001, above the 32-bit limit of
    // 4294967295.
    for (const char* t : tables) {
        console::RunWorkflow("DELETE FROM sqlite_sequence WHERE name = ?", {QString(t)});
        console::RunWorkflow("INSERT INTO sqlite_sequence (name, seq) VALUES (?, 5000000000)", {QString(t)});
    }
}

class ScriptsTest : public consoletest::ConfigurationsTest {
protected:
    long long config = 0;
    void SetUp() override {
        ConfigurationsTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so it has to be
        // checked for here.
        if (HasFatalFailure())
            return;
        testdocs::Write(templates() + "survey.kwf",
                        consoletest::SimpleForm({{"FullName", "Main", "L"}, {"Age", "Main", "I"}, {"Notes", "Main", "U"}}));
        console::RunWorkflow("INSERT INTO Configurations (ConfigName, SampleForm, ODBC_DSN, ODBC_Brand) "
                             "VALUES ('north survey', 'survey.kwf', 'Lite', 'SQLite')");
        QSqlQuery q = console::RunWorkflow("SELECT max(ConfigID) FROM Configurations");
        q.next();
        config = q.value(0).toLongLong();
        console::CurrentConfigID = static_cast<long>(config);
    }
    // A forConfig of 0 stands for the fixture's own configuration.
    long long AddReturnRow(long long order, long long forConfig = 0) {
        return Insert("INSERT INTO Returns (ConfigReturnID, ReturnOrder) VALUES (?, ?)",
                      {V(forConfig ? forConfig : config), V(order)});
    }
    long long AddStepRow(long long returnId, long long order) {
        return Insert("INSERT INTO Steps (ReturnStepID, StepOrder) VALUES (?, ?)", {V(returnId), V(order)});
    }
    long long AddThen(long long step, long long order, long long actionId, const char* target = "x") {
        return Insert("INSERT INTO ThenActions (ThenStep, ThenOrder, ThenAction, ThenActionID, ThenTarget) "
                      "VALUES (?, ?, 'a', ?, ?)",
                      {V(step), V(order), V(actionId), QString(target)});
    }
};

} // namespace scriptstest

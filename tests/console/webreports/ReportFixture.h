/*
 * Base fixture for tests that need report definitions in a workflow database and a second database
 * for those reports to read. SetUp opens both and inserts one configuration and one report, whose
 * id is kept in report. Tests then call Target to create and fill the reported tables, Table to
 * add a table row to the report, and Field with the id Table returned, so a table must be written
 * before its fields. TearDown closes both connections, which are process-wide, so that the next
 * test can open its own.
 */
#pragma once
// A fresh copy of the seed workflow database and an SQLite target database beside it, with small
// helpers that write report definitions the way the editors leave them.
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"
#include "tests/support/TempFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace reporttest {

// Members are filled by position, so {"NAME", "", "001"} is a shown column with an empty header,
// order 001 and no filter. Everything is text, the order included; an empty order is a case the
// builder tests rely on.
struct FieldSpec {
    std::string column, header, order, visible = "Show", sum = "", sort = "", type1 = "", value1 = "",
                                         conjunction = "", type2 = "", value2 = "";
};

class ReportTest : public ::testing::Test {
protected:
    testsupport::TempFolder tmp;
    QSqlDatabase target;
    long report = 0;

    void SetUp() override {
        const std::string db = tmp.str() + "/workflow.db";
        std::filesystem::copy_file(std::string(CONSOLE_SERVER_DATA) + "/Database/workflow.db", db);
        std::string error;
        ASSERT_TRUE(console::OpenWorkflowConnection(console::WorkflowConnectionText(db), &error)) << error;
        target = QSqlDatabase::addDatabase("QSQLITE", "report_target");
        target.setDatabaseName(tmp.file("target.db"));
        ASSERT_TRUE(target.open());
        console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_Brand) VALUES ('Orders', 'SQLite')");
        // Reports and mappings written below carry the same configuration number.
        console::CurrentConfigID = 1;
        report = static_cast<long>(
            console::RunWorkflow("INSERT INTO Reports (CONFIG_ID, REPORT_NAME, REPORT_TITLE) VALUES (1, 'Orders_1', 'T')")
                .lastInsertId()
                .toLongLong());
    }
    void TearDown() override {
        target.close();
        // Qt refuses to drop a connection cleanly while a QSqlDatabase still refers to it, so the
        // member gives up its handle before removeDatabase.
        target = QSqlDatabase();
        QSqlDatabase::removeDatabase("report_target");
        console::CloseWorkflowConnection();
        console::ResetState();
    }
    // A failing statement is reported with its text and the driver's message, but the assertion
    // returns from this helper only; the calling test runs on.
    void Target(const std::string& sql) {
        QSqlQuery q(target);
        ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    // Returns the new row's id, which Field takes as its table. An owner of 0 stands for the
    // report made in SetUp.
    long Table(const std::string& name, const std::string& type, const std::string& title = "",
               const std::string& localJoin = "", const std::string& foreignJoin = "", long owner = 0) {
        return static_cast<long>(
            console::RunWorkflow("INSERT INTO ReportTables (RT_REPORT_ID, RT_TABLE_NAME, RT_TABLE_TITLE, RT_TYPE, "
                                 "RT_LOCAL_JOIN_FIELD, RT_FOREIGN_JOIN_FIELD) VALUES (?, ?, ?, ?, ?, ?)",
                                 {QVariant(static_cast<qlonglong>(owner ? owner : report)), QString::fromStdString(name),
                                  QString::fromStdString(title), QString::fromStdString(type),
                                  QString::fromStdString(localJoin), QString::fromStdString(foreignJoin)})
                .lastInsertId()
                .toLongLong());
    }
    void Field(long table, const FieldSpec& f) {
        auto s = [](const std::string& v) { return QVariant(QString::fromStdString(v)); };
        console::RunWorkflow("INSERT INTO ReportTableFields (RTF_TABLE_ID, RTF_COL_NAME, RTF_COL_HEADER, RTF_COL_ORDER, "
                             "RTF_VISIBLE, RTF_SUM_OPTION, RTF_SQL_ORDER, RTF_PARAM_TYPE_1, RTF_PARAM_VALUE_1, "
                             "RTF_PARAM_CONJUNCTION, RTF_PARAM_TYPE_2, RTF_PARAM_VALUE_2) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {QVariant(static_cast<qlonglong>(table)), s(f.column), s(f.header), s(f.order),
                              s(f.visible), s(f.sum), s(f.sort), s(f.type1), s(f.value1), s(f.conjunction),
                              s(f.type2), s(f.value2)});
    }
    // The type letter the mapping gives a target column.
    void Mapped(const std::string& table, const std::string& column, const std::string& letter) {
        console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, DB_Table, DB_FieldName, DB_FieldType) "
                             "VALUES (1, ?, ?, ?)",
                             {QString::fromStdString(table), QString::fromStdString(column),
                              QString::fromStdString(letter)});
    }
};

} // namespace reporttest

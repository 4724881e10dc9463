// View Data: the tables it offers are the forms' own, and it opens on the first of them.
#include "FormDocuments.h"

#include "processor/GridForm.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

TEST(ViewData, OffersTheFormsTablesButNotSQLitesOwn) {
    testdocs::WorkingFolder wf;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "view_data_setup");
        db.setDatabaseName(QString::fromStdString(wf.path + "ReturnedData.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // An AUTOINCREMENT key makes SQLite keep its counters in a table of its own, sqlite_sequence.
        for (const char* sql : {"CREATE TABLE Survey_main (ID INTEGER PRIMARY KEY AUTOINCREMENT, Answer TEXT)",
                                "INSERT INTO Survey_main (Answer) VALUES ('yes')",
                                "CREATE TABLE Address_rows (ID INTEGER PRIMARY KEY AUTOINCREMENT, City TEXT)",
                                "INSERT INTO Address_rows (City) VALUES ('Paris')"})
            ASSERT_TRUE(q.exec(sql)) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase("view_data_setup");
    processor::GridForm view(wf.path);
    QStringList offered;
    for (int i = 0; i < view.cboTables->count(); ++i)
        offered << view.cboTables->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Address_rows", "Survey_main"}));
    EXPECT_EQ(view.cboTables->currentText(), "Address_rows");
}

} // namespace

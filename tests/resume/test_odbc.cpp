// The ODBC brand of the resume database, over unixODBC's SQLite driver and a data source file of the
// test's own; the "PROVIDER=MSDASQL;" the settings keep is dropped when opening. The logon window that
// builds such a string from the data sources listed there.
#include "resume/StartUp.h"
#include "resume/settings/frmODBCLogon.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

TEST(OdbcBrand, ADataSourceOfTheSettingsOpensTheResumeDatabase) {
    testsupport::TempFolder folder;
    const std::string file = folder.str() + "/ReturnedData.db";
    ASSERT_TRUE(QFile::copy(RESUME_SEED_DB, QString::fromStdString(file)));
    QFile(QString::fromStdString(file)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        QFile ini(folder.file("odbc.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray::fromStdString("[Resumes]\nDriver=SQLite3\nDatabase=" + file + "\n"));
    }
    qputenv("ODBCINI", folder.file("odbc.ini").toLocal8Bit());
    for (const std::string connect :
         {"PROVIDER=MSDASQL;DSN=Resumes;", "DSN=Resumes", "Timeout=5;DSN=Resumes;"}) {
        std::string error;
        {
            QSqlDatabase db = resume::OpenResumeDatabase("ODBC", connect, "odbc", &error);
            ASSERT_TRUE(db.isOpen()) << connect << ": " << error;
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM sysReports") && q.next()) << connect;
            EXPECT_GT(q.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase("odbc");
    }
    std::string error;
    EXPECT_FALSE(resume::OpenResumeDatabase("ODBC", "DSN=Missing;", "odbc", &error).isValid());
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    qunsetenv("ODBCINI");
}

} // namespace

namespace {

// The logon window lists the data sources of a throw-away odbc.ini and builds the string from them,
// bracing the values that hold ";".
TEST(OdbcLogon, BuildsTheStringFromADataSourceOrADriverAndServer) {
    testsupport::TempFolder folder;
    {
        QFile ini(folder.file("odbc.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Resumes]\nDriver=SQLite3\nDatabase=/tmp/r.db\n[Archive]\nDriver=SQLite3\nDatabase=/tmp/a.db\n");
    }
    qputenv("ODBCINI", folder.file("odbc.ini").toLocal8Bit());
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit()); // no data sources of the machine
    struct Case {
        const char* what;
        QString dsn, uid, pwd, database, server;
        std::string expected;
    };
    const Case cases[] = {
        {"a data source", "Resumes", "ann", "pw", "", "",
         "PROVIDER=MSDASQL;DSN=Resumes;UID=ann;PWD=pw;"},
        {"driver and server, values with \";\"", "(None)", "ann", "p;w}", "Resumes;2026", "db;host",
         "PROVIDER=MSDASQL;Driver=SQLite3;Server={db;host};UID=ann;PWD={p;w}}};Database={Resumes;2026};"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resume::frmODBCLogon logon;
        QStringList names;
        for (int i = 0; i < logon.cboDSNList->count(); ++i)
            names << logon.cboDSNList->itemText(i);
        EXPECT_EQ(names, (QStringList{"(None)", "Archive", "Resumes"}));
        EXPECT_EQ(logon.cboDrivers->count(), 1) << "each driver once";
        EXPECT_TRUE(logon.txtServer->isEnabled());
        logon.cboDSNList->setCurrentText(c.dsn);
        EXPECT_EQ(logon.txtServer->isEnabled(), c.dsn == "(None)");
        EXPECT_EQ(logon.cboDrivers->isEnabled(), c.dsn == "(None)");
        logon.txtUID->setText(c.uid);
        logon.txtPWD->setText(c.pwd);
        logon.txtDatabase->setText(c.database);
        logon.txtServer->setText(c.server);
        logon.cmdOK->click();
        EXPECT_EQ(logon.result(), QDialog::Accepted);
        EXPECT_EQ(logon.connectString(), c.expected);
    }
    resume::frmODBCLogon cancelled;
    cancelled.cmdCancel->click();
    EXPECT_EQ(cancelled.connectString(), "");
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
}

} // namespace

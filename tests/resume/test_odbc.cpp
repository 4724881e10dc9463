// The ODBC brand of the resume database, over unixODBC's SQLite driver and a data source file of the
// test's own; the "PROVIDER=MSDASQL;" the settings keep is dropped when opening.
#include "resume/StartUp.h"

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

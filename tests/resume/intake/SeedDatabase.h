#pragma once
// A fresh copy of the seed resume database in a test folder, opened under its own connection name.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testresume {

class SeedDatabase {
public:
    explicit SeedDatabase(const std::string& folder, const char* connection = "resume")
        : path_(folder + "ReturnedData.db"), name_(connection) {
        QFile::remove(QString::fromStdString(path_));
        EXPECT_TRUE(QFile::copy(RESUME_SEED_DB, QString::fromStdString(path_)));
        QFile(QString::fromStdString(path_)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db_ = QSqlDatabase::addDatabase("QSQLITE", name_);
        db_.setDatabaseName(QString::fromStdString(path_));
        EXPECT_TRUE(db_.open());
    }
    ~SeedDatabase() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& db() { return db_; }
    const std::string& path() const { return path_; }

    // Rows of a query as "|"-joined texts; NULL for a null value.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
        while (q.next()) {
            std::string row;
            for (int i = 0; i < q.record().count(); ++i)
                row += (i ? "|" : "") +
                       (q.value(i).isNull() ? std::string("NULL") : q.value(i).toString().toStdString());
            out.push_back(row);
        }
        return out;
    }

private:
    std::string path_;
    QString name_;
    QSqlDatabase db_;
};

} // namespace testresume

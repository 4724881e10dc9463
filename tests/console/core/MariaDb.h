#pragma once
// A throw-away MariaDB server on 127.0.0.1 for one test program: its own data folder, a free port, and
// accounts that check passwords: root's password is chosen at random when the test program starts.
#include "tests/support/Servers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace consoletest {

// The password of the server's root account for this test program (letters, digits and "-").
inline const QString& MariaRootPassword() {
    static const QString password = "pw-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return password;
}

class MariaDbServer {
public:
    explicit MariaDbServer(const QString& root) : root_(root), port_(testservers::FreePort()) {
        QDir().mkpath(root + "/data");
        // Its own temporary folder: servers of test programs that run at the same time share no files.
        QDir().mkpath(root + "/tmp");
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{"--no-defaults", "--datadir=" + root + "/data", "--tmpdir=" + root + "/tmp",
                         "--auth-root-authentication-method=normal", "--skip-test-db"};
        if (geteuid() == 0)
            args << "--user=root";
        install.start("/usr/bin/mariadb-install-db", args);
        if (!install.waitForFinished(120000) || install.exitCode() != 0) {
            log_ = install.readAll().toStdString();
            return;
        }
        QStringList serverArgs{"--no-defaults",
                               "--datadir=" + root + "/data",
                               "--socket=" + socket(),
                               "--pid-file=" + root + "/mysqld.pid",
                               "--tmpdir=" + root + "/tmp",
                               "--port=" + QString::number(port_),
                               "--bind-address=127.0.0.1",
                               "--skip-name-resolve",
                               "--innodb-buffer-pool-size=16M",
                               "--log-error=" + root + "/error.log"};
        if (geteuid() == 0)
            serverArgs << "--user=root";
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/sbin/mariadbd", serverArgs);
        started_ = process_.waitForStarted(10000) && testservers::WaitForPort(port_, 60000);
        // A fresh server's root accounts have no password: through the socket, root keeps only its local
        // and 127.0.0.1 accounts and both get the test program's password.
        const QString pw = MariaRootPassword();
        if (started_)
            started_ = Run({"--socket=" + socket(), "-u", "root", "-e",
                            "DELETE FROM mysql.global_priv WHERE User = 'root' AND Host NOT IN ('localhost', '127.0.0.1');"
                            "FLUSH PRIVILEGES;"
                            "ALTER USER root@localhost IDENTIFIED BY '" + pw + "', root@'127.0.0.1' IDENTIFIED BY '" +
                                pw + "';"
                            "CREATE DATABASE target"},
                           {});
        if (!started_ && log_.empty())
            log_ = "the server did not start or take its accounts; see " + (root + "/error.log").toStdString();
    }
    ~MariaDbServer() {
        process_.terminate();
        if (!process_.waitForFinished(20000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    int port() const { return port_; }
    std::string log() const { return log_; }

    // Runs statements as root over TCP, in `database` when one is named; true when all of them ran.
    bool Sql(const QString& statements, const QString& database = {}) const {
        QStringList args{"--protocol=TCP", "-h", "127.0.0.1", "-P", QString::number(port_), "-u", "root"};
        if (!database.isEmpty())
            args << database;
        args << "-e" << statements;
        return Run(args, MariaRootPassword());
    }

private:
    QString socket() const { return root_ + "/mysqld.sock"; }
    // The password goes through the environment, never the command line.
    static bool Run(const QStringList& args, const QString& password) {
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("MYSQL_PWD");
        if (!password.isEmpty())
            env.insert("MYSQL_PWD", password);
        client.setProcessEnvironment(env);
        client.start("/usr/bin/mariadb", QStringList{"--no-defaults"} + args);
        return client.waitForFinished(60000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }

    QString root_;
    int port_;
    QProcess process_;
    bool started_ = false;
    std::string log_;
};

// The "Maria" section of an odbc.ini: root on the server's port, database "target", with the password.
inline QString MariaSourceSection(int mariaPort) {
    return QString("[Maria]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%1\nDatabase=target\nUser=root\n"
                   "Password=%2\n\n")
        .arg(mariaPort)
        .arg(MariaRootPassword());
}

// The data sources of a test program, in an odbc.ini of its own folder: "Maria" on the server's port
// and "Lite", an SQLite3 file of the folder, then any further sections given.
inline void UseTestDataSources(const QString& folder, int mariaPort, const QString& moreSections = {}) {
    QFile ini(folder + "/odbc.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write((MariaSourceSection(mariaPort) + QString("[Lite]\nDriver=SQLite3\nDatabase=%1/target.db\n\n").arg(folder))
                  .toUtf8());
    ini.write(QString(moreSections).replace("%FOLDER%", folder).toUtf8());
    ini.close();
    setenv("ODBCINI", (folder + "/odbc.ini").toLocal8Bit().constData(), 1);
}

// Connections through the "Maria" data source, each under its own name, removed with the set.
class MariaConnections {
public:
    MariaConnections() = default;
    MariaConnections(const MariaConnections&) = delete;
    MariaConnections& operator=(const MariaConnections&) = delete;
    ~MariaConnections() {
        for (const QString& n : names_)
            QSqlDatabase::removeDatabase(n);
    }
    // Opened as the programs open a data source by its name.
    QSqlDatabase Open(const QString& name) {
        names_.push_back(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        db.setDatabaseName("Maria");
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }

private:
    std::vector<QString> names_;
};

} // namespace consoletest

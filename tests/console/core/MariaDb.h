#pragma once
// A throw-away MariaDB server on 127.0.0.1 for one test program: its own data folder, a free port,
// no grant tables (any user may connect), stopped and removed with the object.
#include "tests/support/Servers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <cstdlib>
#include <unistd.h>

namespace consoletest {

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
                               "--socket=" + root + "/mysqld.sock",
                               "--pid-file=" + root + "/mysqld.pid",
                               "--tmpdir=" + root + "/tmp",
                               "--port=" + QString::number(port_),
                               "--bind-address=127.0.0.1",
                               "--skip-grant-tables",
                               "--skip-name-resolve",
                               "--innodb-buffer-pool-size=16M",
                               "--log-error=" + root + "/error.log"};
        if (geteuid() == 0)
            serverArgs << "--user=root";
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/sbin/mariadbd", serverArgs);
        started_ = process_.waitForStarted(10000) && testservers::WaitForPort(port_, 60000);
        if (started_)
            started_ = QProcess::execute("/usr/bin/mariadb", {"--no-defaults", "--protocol=TCP", "-h",
                                                              "127.0.0.1", "-P", QString::number(port_), "-u",
                                                              "root", "-e", "CREATE DATABASE target"}) == 0;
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

private:
    QString root_;
    int port_;
    QProcess process_;
    bool started_ = false;
    std::string log_;
};

// The data sources of a test program, in an odbc.ini of its own folder: "Maria" on the server's port
// and "Lite", an SQLite3 file of the folder, then any further sections given.
inline void UseTestDataSources(const QString& folder, int mariaPort, const QString& moreSections = {}) {
    QFile ini(folder + "/odbc.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write(QString("[Maria]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%1\nDatabase=target\nUser=root\n\n"
                      "[Lite]\nDriver=SQLite3\nDatabase=%2/target.db\n\n")
                  .arg(mariaPort)
                  .arg(folder)
                  .toUtf8());
    ini.write(QString(moreSections).replace("%FOLDER%", folder).toUtf8());
    ini.close();
    setenv("ODBCINI", (folder + "/odbc.ini").toLocal8Bit().constData(), 1);
}

} // namespace consoletest

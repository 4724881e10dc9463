#pragma once
// Real servers for the tests, started on 127.0.0.1 on a free port and stopped with the fixture.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testservers {

inline int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool WaitForPort(int port, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 100) {
        QTcpSocket s;
        s.connectToHost("127.0.0.1", static_cast<quint16>(port));
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// pyftpdlib serving `root` to user "ann" with password "secret".
class FtpServer {
public:
    explicit FtpServer(const QString& root) : port_(FreePort()) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3",
                       {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port_), "-w", "-d", root,
                        "-u", "ann", "-P", "secret"});
        started_ = process_.waitForStarted(5000) && WaitForPort(port_);
    }
    ~FtpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    int port() const { return port_; }
    std::string log() { return process_.readAll().toStdString(); }

private:
    QProcess process_;
    int port_;
    bool started_ = false;
};

// Dovecot serving a Maildir for the account "ann@example.org" (password "secret") over POP3, as a foreground
// process with a throw-away configuration.
class Pop3Server {
public:
    explicit Pop3Server(const QString& root) : root_(root), port_(FreePort()) {
        // The mail user of the server must reach the mailbox below the test's folder.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
        QDir().mkpath(root + "/run");
        for (const char* sub : {"cur", "new", "tmp"})
            QDir().mkpath(root + "/mail/ann/Maildir/" + sub);
        const uid_t uid = geteuid() == 0 ? 65534 : geteuid();
        const gid_t gid = geteuid() == 0 ? 65534 : getegid();
        QFile passwd(root + "/passwd");
        passwd.open(QIODevice::WriteOnly);
        passwd.write("ann@example.org:{PLAIN}secret::::::\n");
        passwd.close();
        QFile conf(root + "/dovecot.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write(
            QString("protocols = pop3\nlisten = 127.0.0.1\nbase_dir = %1/run\nstate_dir = %1/run\n"
                    "log_path = %1/dovecot.log\nssl = no\ndisable_plaintext_auth = no\n"
                    "auth_mechanisms = plain login\npassdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
                    "userdb {\n  driver = static\n  args = uid=%2 gid=%3 home=%1/mail/%n\n}\n"
                    "mail_location = maildir:%1/mail/%n/Maildir\nfirst_valid_uid = 0\n"
                    "service pop3-login {\n  inet_listener pop3 {\n    port = %4\n  }\n}\n")
                .arg(root)
                .arg(uid)
                .arg(gid)
                .arg(port_)
                .toUtf8());
        conf.close();
        if (geteuid() == 0)
            QProcess::execute("chown", {"-R", QString("%1:%2").arg(uid).arg(gid), root + "/mail"});
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/sbin/dovecot", {"-F", "-c", root + "/dovecot.conf"});
        started_ = process_.waitForStarted(5000) && WaitForPort(port_);
    }
    ~Pop3Server() {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(2000);
    }
    bool started() const { return started_; }
    int port() const { return port_; }
    // Puts a message into the mailbox.
    void Deliver(const std::string& name, const std::string& message) {
        const QString path = root_ + "/mail/ann/Maildir/new/" + QString::fromStdString(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(message.data(), static_cast<qint64>(message.size()));
        f.close();
        if (geteuid() == 0)
            QProcess::execute("chown", {"65534:65534", path});
    }
    int Messages() const {
        return static_cast<int>(QDir(root_ + "/mail/ann/Maildir/new").entryList(QDir::Files).size() +
                                QDir(root_ + "/mail/ann/Maildir/cur").entryList(QDir::Files).size());
    }

private:
    QString root_;
    QProcess process_;
    int port_;
    bool started_ = false;
};

} // namespace testservers

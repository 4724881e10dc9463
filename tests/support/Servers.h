#pragma once
// Real servers for the tests, started on 127.0.0.1 on a free port and stopped with the fixture.
#include "tests/support/NumberLock.h"
#include "tests/support/Waits.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testservers {

// A port for a test's server. Ports the kernel hands out for port 0 and for outgoing connections could be
// taken by another test program between this call and the server's start, so the port comes from below
// that range, and a lock file held until this program ends keeps every other test program off it.
inline int FreePort() {
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    int low = 32768, high = 60999;
    if (std::FILE* range = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fscanf(range, "%d %d", &low, &high) != 2)
            low = 32768, high = 60999;
        std::fclose(range);
    }
    const int first = low > 11024 ? low - 10000 : high + 1;
    const int last = low > 11024 ? low - 1 : 65535;
    std::mt19937 pick(std::random_device{}());
    const int span = last - first + 1;
    const int start = static_cast<int>(pick() % static_cast<unsigned>(span));
    for (int i = 0; i < span; ++i) {
        const int port = first + (start + i) % span;
        const int fd = testsupport::HoldNumber("velmora-test-ports", port);
        if (fd < 0)
            continue;
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
            ::close(fd);
            continue;
        }
        return port; // the descriptor stays open, and the lock with it, until the program ends
    }
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
}

// True once something listens on the port. Only for a server that never answers: one that speaks is
// ready when it has answered (WaitForAnswer), which may come a while after it listens.
inline bool WaitForPort(int port, int ms = testsupport::kGuardMs) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (s.waitForConnected(Remaining(deadline)))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50); // refused at once: nobody listens yet
    }
}

// True once the server on the port has answered: its first line (after `request`, when one is given)
// begins with `answer`.
inline bool WaitForAnswer(int port, const QByteArray& answer, const QByteArray& request = {},
                          int ms = testsupport::kGuardMs) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (s.waitForConnected(Remaining(deadline))) {
            if (!request.isEmpty())
                s.write(request);
            QByteArray got;
            while (!got.contains('\n') && !deadline.hasExpired() && s.waitForReadyRead(Remaining(deadline)))
                got += s.readAll();
            if (got.startsWith(answer))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

// A web server answers a plain request with its status line.
inline bool WaitForWebServer(int port, int ms = testsupport::kGuardMs) {
    return WaitForAnswer(port, "HTTP/", "HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", ms);
}

// True once a line of the process's output holds `line`; what was read stays in `output`.
inline bool WaitForOutput(QProcess& process, const QByteArray& line, QByteArray& output,
                          int ms = testsupport::kGuardMs) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        output += process.readAll();
        if (output.contains(line))
            return true;
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(Remaining(deadline));
    }
}

// A certificate for 127.0.0.1 and its key, made anew in `folder` (cert.pem, key.pem); false when openssl
// could not make them.
inline bool MakeCertificate(const QString& folder, QString* log = nullptr) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", folder + "/key.pem", "-out",
                              folder + "/cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
    const bool made = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    if (log)
        *log = QString::fromLocal8Bit(openssl.readAll());
    return made;
}

// pyftpdlib serving `root` to user "ann" with password "secret". With a certificate and its key (PEM
// files) the server takes a login only over an encrypted line (AUTH TLS), and moves files over an
// encrypted or a plain data connection, as the client asks (PROT). A plain server refuses to delete
// the files named in `undeletable` for want of permission. `port`: that of a server stopped before.
class FtpServer {
public:
    explicit FtpServer(const QString& root, const QString& certificate = {}, const QString& key = {},
                       const QStringList& undeletable = {}, int port = 0)
        : port_(port > 0 ? port : FreePort()) {
        static const char* const keeping = R"(
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
port, root, kept = int(sys.argv[1]), sys.argv[2], set(sys.argv[3:])
class Keeping(DummyAuthorizer):
    def has_perm(self, username, perm, path=None):
        if perm == 'd' and path and os.path.basename(path) in kept:
            return False
        return super().has_perm(username, perm, path)
users = Keeping()
users.add_user('ann', 'secret', root, perm='elradfmwMT')
FTPHandler.authorizer = users
FTPServer(('127.0.0.1', port), FTPHandler).serve_forever()
)";
        static const char* const tls = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler
from pyftpdlib.servers import FTPServer
port, root, cert, key = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
users = DummyAuthorizer()
users.add_user('ann', 'secret', root, perm='elradfmwMT')
handler = TLS_FTPHandler
handler.certfile, handler.keyfile, handler.authorizer = cert, key, users
handler.tls_control_required = True
FTPServer(('127.0.0.1', port), handler).serve_forever()
)";
        process_.setProcessChannelMode(QProcess::MergedChannels);
        if (!undeletable.isEmpty())
            process_.start("/usr/bin/python3", QStringList{"-c", keeping, QString::number(port_), root} + undeletable);
        else if (certificate.isEmpty())
            process_.start("/usr/bin/python3",
                           {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port_), "-w", "-d", root,
                            "-u", "ann", "-P", "secret"});
        else
            process_.start("/usr/bin/python3", {"-c", tls, QString::number(port_), root, certificate, key});
        started_ = process_.waitForStarted(testsupport::kGuardMs) && WaitForAnswer(port_, "220");
    }
    // Where the server cuts an upload: the control connection drops, so the client never learns what
    // the server holds. Stored: its bytes are all in, before the server confirms them ("226"). Renamed:
    // the bytes are in and the rename that gives them their name is done, before the server confirms
    // that ("250"). After `bytes`: once that many bytes are in, the data connection drops as well and
    // the server keeps what came.
    struct CutAt {
        enum Where { Stored, Renamed, Bytes } where = Renamed;
        long bytes = 0;
    };
    // The uploads are cut in turn as the plan says, the first by its first entry and so on; the uploads
    // after them go through.
    struct CutUploads {
        std::vector<CutAt> plan;
    };
    FtpServer(const QString& root, const CutUploads& cut) : port_(FreePort()) {
        static const char* const cutting = R"(
import socket, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer
port, root, plan = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
def cut(handler, why):
    print('cut', why, flush=True)
    handler.socket.shutdown(socket.SHUT_RDWR)
class CuttingData(DTPHandler):
    ac_in_buffer_size = 1024
    def handle_read(self):
        super().handle_read()
        limit = self.cmd_channel.cut_at
        if limit.isdigit() and self.receive and self.tot_bytes_received >= int(limit):
            self.file_obj.flush()
            self.cmd_channel.cut_at = ''
            cut(self.cmd_channel, 'after %d bytes of %s' % (self.tot_bytes_received, self.file_obj.name))
            self.socket.shutdown(socket.SHUT_RDWR)
    handle_read_event = handle_read
class Cutting(FTPHandler):
    cut_at = ''
    dtp_handler = CuttingData
    def ftp_STOR(self, file, mode='w'):
        self.cut_at = plan.pop(0) if plan else ''
        return super().ftp_STOR(file, mode)
    def respond(self, resp, *args, **kwargs):
        stored = self.data_channel is not None and self.data_channel.receive
        if self.cut_at == 'stored' and stored and resp.startswith('226'):
            self.cut_at = ''
            return cut(self, 'before confirming ' + self.data_channel.file_obj.name)
        if self.cut_at == 'renamed' and resp.startswith('250 Renaming'):
            self.cut_at = ''
            return cut(self, 'before confirming the rename')
        super().respond(resp, *args, **kwargs)
users = DummyAuthorizer()
users.add_user('ann', 'secret', root, perm='elradfmwMT')
Cutting.authorizer = users
FTPServer(('127.0.0.1', port), Cutting).serve_forever()
)";
        QStringList arguments{"-c", cutting, QString::number(port_), root};
        for (const CutAt& at : cut.plan)
            arguments << (at.where == CutAt::Stored    ? QString("stored")
                          : at.where == CutAt::Renamed ? QString("renamed")
                                                       : QString::number(at.bytes));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3", arguments);
        started_ = process_.waitForStarted(testsupport::kGuardMs) && WaitForAnswer(port_, "220");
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

// A message as a mail program sends a returned document: a short text part, then each attachment in
// base64 under its file name.
inline std::string MessageWithAttachments(const std::string& from, const std::string& date,
                                          const std::vector<std::pair<std::string, std::string>>& attachments) {
    std::string m = "From: " + from + "\r\nTo: forms@example.org\r\nSubject: returned form\r\nDate: " + date +
                    "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n boundary=\"XyZ\"\r\n\r\n"
                    "--XyZ\r\nContent-Type: text/plain\r\n\r\nPlease find it attached.\r\n";
    for (const auto& [name, data] : attachments) {
        m += "--XyZ\r\nContent-Type: application/octet-stream; name=\"" + name +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" +
             name + "\"\r\n\r\n";
        const std::string b64 = QByteArray::fromStdString(data).toBase64().toStdString();
        for (std::size_t i = 0; i < b64.size(); i += 76)
            m += b64.substr(i, 76) + "\r\n";
    }
    return m + "--XyZ--\r\n";
}

// Dovecot serving a Maildir for the account "ann@example.org" (password "secret") over POP3, as a foreground
// process with a throw-away configuration, offering the login mechanisms named. With a certificate and
// its key (PEM files) the server takes a login only once the line is encrypted (STLS). `port`: that of
// a server stopped before.
class Pop3Server {
public:
    explicit Pop3Server(const QString& root, const QString& mechanisms = "plain login", const QString& certificate = {},
                        const QString& key = {}, int port = 0)
        : root_(root), port_(port > 0 ? port : FreePort()) {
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
                    "log_path = %1/dovecot.log\n%5disable_plaintext_auth = no\n"
                    "auth_mechanisms = %6\npassdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
                    "userdb {\n  driver = static\n  args = uid=%2 gid=%3 home=%1/mail/%n\n}\n"
                    "mail_location = maildir:%1/mail/%n/Maildir\nfirst_valid_uid = 0\n"
                    "service pop3-login {\n  inet_listener pop3 {\n    port = %4\n  }\n}\n")
                .arg(root)
                .arg(uid)
                .arg(gid)
                .arg(port_)
                .arg(certificate.isEmpty() ? QString("ssl = no\n")
                                           : QString("ssl = required\nssl_cert = <%1\nssl_key = <%2\n").arg(certificate, key))
                .arg(mechanisms)
                .toUtf8());
        conf.close();
        if (geteuid() == 0)
            QProcess::execute("chown", {"-R", QString("%1:%2").arg(uid).arg(gid), root + "/mail"});
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/sbin/dovecot", {"-F", "-c", root + "/dovecot.conf"});
        started_ = process_.waitForStarted(testsupport::kGuardMs) && WaitForAnswer(port_, "+OK");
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

// aiosmtpd on one account, "ann" with password "secret", that takes mail only for addresses at
// example.org and files each message in a Maildir, its first line naming the envelope. With `tls`
// "ssl" the line is encrypted from the start, with "starttls" the server asks for STARTTLS before
// anything else; both with the certificate and key given (PEM files).
class SmtpServer {
public:
    explicit SmtpServer(const QString& maildir, const QString& tls = {}, const QString& certificate = {},
                        const QString& key = {})
        : maildir_(maildir), port_(FreePort()) {
        static const char* const script = R"(
import sys, mailbox, threading, ssl
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
port, folder, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3].encode(), sys.argv[4].encode()
tls, extra = sys.argv[5], {}
if tls:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(sys.argv[6], sys.argv[7])
    extra = {'ssl_context': context} if tls == 'ssl' else {'tls_context': context, 'require_starttls': True}
box = mailbox.Maildir(folder, create=True)
class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if not address.lower().endswith('@example.org'):
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        head = ('X-Envelope: %s -> %s\r\n' % (envelope.mail_from, ','.join(envelope.rcpt_tos))).encode()
        box.add(head + envelope.original_content)
        return '250 Message accepted for delivery'
def check(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == user and data.password == password
    return AuthResult(success=ok, handled=False)
c = Controller(Handler(), hostname='127.0.0.1', port=port, authenticator=check, auth_required=True,
               auth_require_tls=False, **extra)
c.start()
print('ready', flush=True)
threading.Event().wait()
)";
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3",
                       {"-c", script, QString::number(port_), maildir, "ann", "secret", tls, certificate, key});
        // The controller says "ready" once it has read the server's greeting itself, over TLS where the
        // line is encrypted from the start.
        started_ =
            process_.waitForStarted(testsupport::kGuardMs) && WaitForOutput(process_, "ready", output_);
    }
    ~SmtpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    int port() const { return port_; }
    std::string log() {
        output_ += process_.readAll();
        return std::exchange(output_, {}).toStdString();
    }
    // The messages received, oldest first, each as filed.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        QDir dir(maildir_ + "/new");
        for (const QString& name : dir.entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out.push_back(f.readAll().toStdString());
        }
        return out;
    }

private:
    QString maildir_;
    QProcess process_;
    QByteArray output_;
    int port_;
    bool started_ = false;
};

} // namespace testservers

#pragma once
// A small web server for the upload tests (standard-library Python on 127.0.0.1): every POST is kept
// byte for byte as request-<n>.bin in its folder, an uploaded file is saved under its own name in
// uploads/, and the reply is the text of reply.txt ("UPLOAD RESULT=DONE<BR>" unless a test writes another).
// A server told to cut drops the connection once it has kept a POST, before it replies.
#include "tests/support/Servers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <string>

namespace testservers {

class HttpReceiver {
public:
    // `port`: one this program holds (FreePort), for a test that lets a client find it closed first.
    explicit HttpReceiver(const QString& root, int port = FreePort()) : root_(root), port_(port) {
        QDir().mkpath(root + "/uploads");
        SetReply("UPLOAD RESULT=DONE<BR>");
        static const char* script = R"PY(
import http.server, os, re, socket, sys, threading
root, port = sys.argv[1], int(sys.argv[2])
count = [0]
lock = threading.Lock()
def keep(body, headers):
    with lock:
        count[0] += 1
        n = count[0]
    with open(os.path.join(root, 'headers-%d.txt' % n), 'w') as f:
        f.write(str(headers))
    with open(os.path.join(root, 'request-%d.bin' % n), 'wb') as f:
        f.write(body)
def cut():
    path = os.path.join(root, 'cut.txt')
    with lock:
        left = int(open(path).read() or 0) if os.path.exists(path) else 0
        if left > 0:
            open(path, 'w').write(str(left - 1))
        return left > 0
class Handler(http.server.BaseHTTPRequestHandler):
    def reply(self):
        reply = open(os.path.join(root, 'reply.txt'), 'rb').read()
        self.send_response(200)
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def do_GET(self):
        if self.path.startswith('/favicon'):
            self.send_error(404)
            return
        keep(self.path.encode('latin-1'), self.headers)
        self.reply()
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        keep(body, self.headers)
        m = re.search(rb'boundary=(\S+)', self.headers.get('Content-Type', '').encode())
        if m:
            b = b'--' + m.group(1)
            for part in body.split(b)[1:]:
                head, _, data = part.partition(b'\r\n\r\n')
                n = re.search(rb'filename="([^"]*)"', head)
                if n and data.endswith(b'\r\n'):
                    name = os.path.basename(n.group(1).decode('latin-1'))
                    with open(os.path.join(root, 'uploads', name), 'wb') as f:
                        f.write(data[:-2])
        if cut():
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.reply()
    def log_message(self, *args):
        pass
# Threads: a browser may hold one connection open idle while it sends its request on another.
http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler).serve_forever()
)PY";
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3", {"-c", script, root, QString::number(port_)});
        started_ = process_.waitForStarted(testsupport::kGuardMs) && WaitForWebServer(port_);
    }
    ~HttpReceiver() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    std::string url(const std::string& path = "/receive") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void SetReply(const std::string& reply) {
        QFile f(root_ + "/reply.txt");
        f.open(QIODevice::WriteOnly);
        f.write(reply.data(), static_cast<qint64>(reply.size()));
    }
    // The next `count` POSTs are kept and then cut before their reply.
    void CutReplies(int count) {
        QFile f(root_ + "/cut.txt");
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::number(count));
    }
    std::string Request(int n) const { return ReadAll(root_ + "/request-" + QString::number(n) + ".bin"); }
    std::string Headers(int n) const { return ReadAll(root_ + "/headers-" + QString::number(n) + ".txt"); }
    QString uploads() const { return root_ + "/uploads"; }
    std::string log() { return process_.readAll().toStdString(); }

private:
    static std::string ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    QString root_;
    QProcess process_;
    int port_;
    bool started_ = false;
};

} // namespace testservers

#pragma once
// Python's http.server over a folder on 127.0.0.1, and a listener that takes connections and never
// answers (for time-outs).
#include "tests/support/Servers.h"

#include <QProcess>
#include <QString>

namespace shelltest {

class StaticServer {
public:
    explicit StaticServer(const QString& root) : port_(testservers::FreePort()) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3",
                       {"-m", "http.server", QString::number(port_), "--bind", "127.0.0.1", "--directory", root});
        started_ = process_.waitForStarted(5000) && testservers::WaitForPort(port_);
    }
    ~StaticServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    QProcess process_;
    int port_;
    bool started_ = false;
};

class SilentServer {
public:
    SilentServer() : port_(testservers::FreePort()) {
        process_.start("/usr/bin/python3",
                       {"-c",
                        "import socket,sys\ns=socket.socket()\ns.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
                        "s.bind(('127.0.0.1',int(sys.argv[1])))\ns.listen(8)\nheld=[]\n"
                        "while True: held.append(s.accept())\n",
                        QString::number(port_)});
        started_ = process_.waitForStarted(5000) && testservers::WaitForPort(port_);
    }
    ~SilentServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    QProcess process_;
    int port_;
    bool started_ = false;
};

} // namespace shelltest

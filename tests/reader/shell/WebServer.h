#pragma once
// Python's http.server over a folder on 127.0.0.1, and a listener that takes connections and never
// answers (for time-outs).
#include "tests/support/Servers.h"

#include <QProcess>
#include <QString>

namespace shelltest {

// A python3 program given its arguments and the free port it is to listen on; ready once it answers a
// request, or for one that never answers, once it listens.
class PythonServer {
public:
    explicit PythonServer(QStringList arguments, bool answers = true) : port_(testservers::FreePort()) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        arguments.replaceInStrings("@PORT@", QString::number(port_));
        process_.start("/usr/bin/python3", arguments);
        started_ = process_.waitForStarted(testsupport::kGuardMs) &&
                   (answers ? testservers::WaitForWebServer(port_) : testservers::WaitForPort(port_));
    }
    ~PythonServer() {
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

class StaticServer : public PythonServer {
public:
    explicit StaticServer(const QString& root)
        : PythonServer({"-m", "http.server", "@PORT@", "--bind", "127.0.0.1", "--directory", root}) {}
};

class SilentServer : public PythonServer {
public:
    SilentServer()
        : PythonServer({"-c",
                        "import socket,sys\ns=socket.socket()\ns.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
                        "s.bind(('127.0.0.1',int(sys.argv[1])))\ns.listen(8)\nheld=[]\n"
                        "while True: held.append(s.accept())\n",
                        "@PORT@"},
                       false) {}
};

} // namespace shelltest

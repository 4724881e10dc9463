/*
 * Starts a chromedriver process, opens one browser session through it and turns each later request
 * into a blocking HTTP exchange of JSON. The constructor stores the session id that the paths of
 * the other commands are built from, so they make sense only once started() is true. Call()
 * carries every command after the first status check, and failures noted on the way gather in one
 * string that log() puts before the driver's own output.
 */
#include "tests/support/WebDriver.h"

#include "tests/support/Servers.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace testsupport {

namespace {

QString Browser() {
    // The program itself, not the launcher script around it.
    for (const char* path : {"/usr/lib/chromium/chromium", "/usr/bin/chromium"})
        if (QFile::exists(path))
            return path;
    return "chromium";
}

} // namespace

WebDriver::WebDriver() : port_(testservers::FreePort()) {
    driver_.setProcessChannelMode(QProcess::MergedChannels);
    driver_.start("/usr/bin/chromedriver", {"--port=" + QString::number(port_), "--allowed-ips=127.0.0.1"});
    // A started process may not be listening yet, so the first session request waits until the
    // port answers HTTP. Returning early leaves the session id empty, which also keeps the
    // destructor from sending a DELETE.
    if (!driver_.waitForStarted(testsupport::kGuardMs) ||
        !testservers::WaitForAnswer(port_, "HTTP/",
                                    "GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
        errors_ += "chromedriver did not start\n";
        return;
    }
    const QJsonArray args{"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                          "--disable-background-networking", "--disable-component-update", "--disable-sync",
                          "--disable-dev-shm-usage", "--user-data-dir=" + profile_.path()};
    const QJsonObject options{{"binary", Browser()}, {"args", args}};
    const QJsonObject caps{{"alwaysMatch", QJsonObject{{"browserName", "chrome"}, {"goog:chromeOptions", options}}}};
    const QJsonObject reply = Call("POST", "/session", {{"capabilities", caps}});
    session_ = reply.value("value").toObject().value("sessionId").toString();
    if (session_.isEmpty())
        errors_ += QJsonDocument(reply).toJson().toStdString();
}

// The session is deleted while the driver can still answer, and the process is stopped before the
// members go, so the profile folder outlives it. Terminate and kill get up to five seconds each.
WebDriver::~WebDriver() {
    if (started())
        Call("DELETE", "/session/" + session_);
    driver_.terminate();
    if (!driver_.waitForFinished(5000)) {
        driver_.kill();
        driver_.waitForFinished(5000);
    }
}

// Reading drains the process buffer: driver output shows up in one call only, while the collected
// errors come back each time.
std::string WebDriver::log() {
    return errors_ + driver_.readAll().toStdString();
}

// Blocks in a local event loop that either the reply or the timer ends, so other timers and events
// of the test also run meanwhile. An answer that is not a JSON object comes back as an empty
// object.
QJsonObject WebDriver::Call(const char* method, const QString& path, const QJsonObject& body) {
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1%2").arg(port_).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply =
        net.sendCustomRequest(request, method, std::string(method) == "GET" ? QByteArray() : QJsonDocument(body).toJson());
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(60000);
    loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        errors_ += std::string(method) + " " + path.toStdString() + ": no answer\n";
    }
    const QJsonObject out = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return out;
}

bool WebDriver::Open(const QString& url) {
    const QJsonObject reply = Call("POST", "/session/" + session_ + "/url", {{"url", url}});
    // WebDriver answers a successful load with a null value and a failed one with an object
    // holding "error".
    const QJsonValue v = reply.value("value");
    if (v.isObject() && v.toObject().contains("error")) {
        errors_ += QJsonDocument(reply).toJson().toStdString();
        return false;
    }
    return true;
}

QJsonValue WebDriver::Execute(const QString& body, const QJsonArray& args) {
    return Call("POST", "/session/" + session_ + "/execute/sync", {{"script", body}, {"args", args}}).value("value");
}

QStringList WebDriver::Windows() {
    QStringList out;
    const QString current = Call("GET", "/session/" + session_ + "/window").value("value").toString();
    out << current;
    // With B current and handles A, B, C, the result is B, A, C.
    for (const QJsonValue& w : Call("GET", "/session/" + session_ + "/window/handles").value("value").toArray())
        if (w.toString() != current)
            out << w.toString();
    return out;
}

void WebDriver::SwitchTo(const QString& window) {
    Call("POST", "/session/" + session_ + "/window", {{"handle", window}});
}

} // namespace testsupport

#pragma once
// Headless Chromium driven over WebDriver: chromedriver on 127.0.0.1 on a free port, one browser with a
// fresh profile, pages opened by address and read through scripts run in them.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace testsupport {

class WebDriver {
public:
    WebDriver();
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    // True once the browser session is open; otherwise log() says why.
    bool started() const { return !session_.isEmpty(); }
    std::string log();

    // Loads an address and waits until the page has loaded; false with the error in log().
    bool Open(const QString& url);
    // Runs a script's body in the page (arguments as `arguments[i]`) and gives what it returns; an error
    // gives an object holding "error".
    QJsonValue Execute(const QString& body, const QJsonArray& args = {});
    // The handles of the open windows, the current one first.
    QStringList Windows();
    void SwitchTo(const QString& window);

private:
    QJsonObject Call(const char* method, const QString& path, const QJsonObject& body = {});
    QProcess driver_;
    QTemporaryDir profile_;
    int port_ = 0;
    QString session_;
    std::string errors_;
};

// A server page as the browser would get it with its server-side blocks ("<% ... %>") left out.
inline std::string WithoutScriptBlocks(const std::string& page) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = page.find("<%", at)) != std::string::npos;) {
        out.append(page, at, open - at);
        const std::size_t close = page.find("%>", open + 2);
        if (close == std::string::npos)
            return out;
        at = close + 2;
    }
    return out + page.substr(at);
}

} // namespace testsupport

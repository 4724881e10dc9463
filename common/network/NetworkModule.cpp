// The network module: the network interfaces and web requests through Qt Network, so that only this
// module links it.
#include "common/transfer/Network.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

std::vector<common::AdapterInfo> Adapters() {
    std::vector<common::AdapterInfo> list;
    // Interfaces that are down or loopback are listed too, marked by their flags.
    for (const QNetworkInterface& ni : QNetworkInterface::allInterfaces()) {
        const auto flags = ni.flags();
        list.push_back({flags.testFlag(QNetworkInterface::IsUp), flags.testFlag(QNetworkInterface::IsLoopBack),
                        ni.hardwareAddress().toStdString()});
    }
    return list;
}

// Blocks the caller on a local event loop until the asynchronous reply finishes, whether by
// success, error, timeout or the size limit.
common::WebAnswer Request(const common::WebRequest& ask) {
    QNetworkAccessManager manager;
    QNetworkRequest request(ask.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, ask.agent);
    if (ask.fresh) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    // Limits the time without any transfer, not the length of the whole request.
    request.setTransferTimeout(ask.timeoutMs);
    QNetworkReply* reply = ask.headOnly ? manager.head(request) : manager.get(request);
    QEventLoop loop;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // With a limit of 1000, 1000 received bytes pass and 1001 abort; zero or less sets no limit.
    // Aborting also emits finished, which ends the loop below.
    if (ask.maxBytes > 0)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
            if (received > ask.maxBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
    // A reply that has already finished will not signal again, so waiting for it would never end.
    // User input is held back meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    common::WebAnswer answer;
    // Stays 0 when no HTTP answer arrived.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.tooLarge = tooLarge;
    answer.failed = tooLarge || reply->error() != QNetworkReply::NoError;
    if (reply->error() != QNetworkReply::NoError)
        answer.error = reply->errorString().toStdString();
    // An HTTP error such as 404 keeps its status and error text but leaves the body empty.
    if (!answer.failed)
        answer.body = reply->readAll();
    delete reply;
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const common::NetworkCalls* velmora_network_calls() {
    // Static, so the returned pointer outlives the call.
    static const common::NetworkCalls calls = {.adapters = Adapters, .request = Request};
    return &calls;
}

#pragma once
// The Qt Network calls of the programs (the network interfaces, a web request), reached through a
// module of their own loaded on the first call: Qt Network and the libraries behind it (Kerberos, the
// proxy resolver, the compression codecs) stay out of every start that has used no network yet.
#include "common/system/Adapter.h"

#include <QByteArray>
#include <QUrl>
#include <string>
#include <vector>

namespace common {

// One HTTP GET or HEAD, waited for in a local event loop that takes no input events.
struct WebRequest {
    QUrl url;
    bool headOnly = false;
    QByteArray agent;
    // How long the request may stand without a byte moving before it fails.
    int timeoutMs = 30000;
    // Always from the server, never from a cache, and redirects followed only to an equally safe scheme.
    bool fresh = false;
    // A body growing past this many bytes aborts the request; 0: no limit.
    qint64 maxBytes = 0;
};

struct WebAnswer {
    // The HTTP status of the answer; 0 when none came.
    int status = 0;
    // The request failed (`tooLarge` among the reasons); `error` says why, in Qt Network's words.
    bool failed = false;
    bool tooLarge = false;
    std::string error;
    // The body of an answer that did not fail.
    QByteArray body;
};

struct NetworkCalls {
    // The machine's network interfaces, in the system's order.
    std::vector<AdapterInfo> (*adapters)();
    WebAnswer (*request)(const WebRequest& request);
};

// The calls, from the module, loaded on the first use and kept to the end of the program. Without the
// module the machine has no interfaces and every request fails, with the loader's reasons as its error.
const NetworkCalls& Network();

// The name of the module's one exported function, which returns its table.
inline constexpr const char* kNetworkEntryName = "velmora_network_calls";

} // namespace common

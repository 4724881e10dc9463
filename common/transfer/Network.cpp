/*
 * Hands out the table of network calls, from a module loaded once or from local functions that
 * fail.
 */
#include "common/transfer/Network.h"

#include "common/system/ModuleEntry.h"

namespace common {

namespace {

// The loader gets this text's address, and NoAnswer copies the text into each answer, so it must
// outlive both.
std::string& Failure() {
    static std::string failure;
    return failure;
}

std::vector<AdapterInfo> NoAdapters() {
    return {};
}

WebAnswer NoAnswer(const WebRequest&) {
    WebAnswer answer;
    answer.failed = true;
    answer.error = Failure();
    return answer;
}

const NetworkCalls kWithoutModule = {.adapters = NoAdapters, .request = NoAnswer};

} // namespace

const NetworkCalls& Network() {
    static const NetworkCalls& calls =
        ModuleCalls(QStringLiteral(VELMORA_NETWORK_MODULE), kNetworkEntryName, kWithoutModule, &Failure());
    return calls;
}

} // namespace common

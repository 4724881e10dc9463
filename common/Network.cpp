/*
 * Hands out one table of network calls, taken from a loadable module or, failing that, from
 * substitutes that report no adapters and failed requests with the load error.
 */
#include "common/Network.h"

#include "common/ModuleEntry.h"

namespace common {

namespace {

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

const NetworkCalls& Load() {
    if (auto entry = reinterpret_cast<NetworkEntry>(
            ModuleEntry(QStringLiteral(VELMORA_NETWORK_MODULE), kNetworkEntryName, &Failure())))
        if (const NetworkCalls* calls = entry())
            return *calls;
    return kWithoutModule;
}

} // namespace

const NetworkCalls& Network() {
    // The first call settles the choice for the whole run, so a module that failed to load is not
    // tried again.
    static const NetworkCalls& calls = Load();
    return calls;
}

} // namespace common

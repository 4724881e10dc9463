/*
 * Hands out one table of libcurl functions, taken from a module loaded at the first call or,
 * failing that, from the local functions here that report failure. Callers go through Curl() and
 * need no check of their own for a missing module.
 */
#include "common/transfer/Curl.h"

#include "common/system/ModuleEntry.h"

#include <string>

namespace common {

namespace {

CURLcode NoStart(long) {
    return CURLE_FAILED_INIT;
}
CURL* NoHandle() {
    return nullptr;
}
CURLcode NoSetting(CURL*, CURLoption, ...) {
    return CURLE_FAILED_INIT;
}
CURLcode NoTransfer(CURL*) {
    return CURLE_FAILED_INIT;
}
CURLcode NoInfo(CURL*, CURLINFO, ...) {
    return CURLE_FAILED_INIT;
}
void NoHandleWork(CURL*) {}
const char* FailedInit(CURLcode) {
    return "Failed initialization";
}
curl_slist* NoList(curl_slist*, const char*) {
    return nullptr;
}
void NoListWork(curl_slist*) {}
curl_version_info_data* NoVersion(CURLversion) {
    return nullptr;
}

// Each entry of the table is filled, so a call through it never meets a null pointer.
const CurlCalls kWithoutModule = {.global_init = NoStart,
                                  .easy_init = NoHandle,
                                  .easy_setopt = NoSetting,
                                  .easy_perform = NoTransfer,
                                  .easy_getinfo = NoInfo,
                                  .easy_reset = NoHandleWork,
                                  .easy_cleanup = NoHandleWork,
                                  .easy_strerror = FailedInit,
                                  .slist_append = NoList,
                                  .slist_free_all = NoListWork,
                                  .version_info = NoVersion};

const CurlCalls& Load() {
    return ModuleCallsOrSay(QStringLiteral(VELMORA_CURL_MODULE), kCurlEntryName, kWithoutModule, "transfer");
}

} // namespace

const CurlCalls& Curl() {
    // The static runs Load once, even when several threads make the first call together. A failed
    // load is kept as well and not tried again.
    static const CurlCalls& calls = Load();
    return calls;
}

} // namespace common

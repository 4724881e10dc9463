// The transfer module: hands the programs libcurl's functions, so that only this module links libcurl.
#include "common/transfer/Curl.h"

// C linkage keeps the symbol name unmangled and the visibility attribute exports it even from a
// build that hides symbols, so it can be looked up by its plain name. The table is static: the
// pointer stays good as long as the module is loaded. The initialisers must follow the member
// order of CurlCalls.
extern "C" __attribute__((visibility("default"))) const common::CurlCalls* velmora_curl_calls() {
    static const common::CurlCalls calls = {.global_init = curl_global_init,
                                            .easy_init = curl_easy_init,
                                            .easy_setopt = curl_easy_setopt,
                                            .easy_perform = curl_easy_perform,
                                            .easy_getinfo = curl_easy_getinfo,
                                            .easy_reset = curl_easy_reset,
                                            .easy_cleanup = curl_easy_cleanup,
                                            .easy_strerror = curl_easy_strerror,
                                            .slist_append = curl_slist_append,
                                            .slist_free_all = curl_slist_free_all,
                                            .version_info = curl_version_info};
    return &calls;
}

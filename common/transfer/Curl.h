#pragma once
// The libcurl calls of the mail and file-transfer lines (SMTP, POP3, FTP, the HTTP upload), reached
// through a module of their own loaded on the first call: libcurl and the many libraries behind it (TLS,
// Kerberos, LDAP, SSH) stay out of every start of a program that has sent and fetched nothing yet.
#include <curl/curl.h>

namespace common {

// The libcurl functions of the same names without their "curl_" prefix.
struct CurlCalls {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_reset)(CURL* handle);
    void (*easy_cleanup)(CURL* handle);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    curl_version_info_data* (*version_info)(CURLversion stamp);
};

// The calls, from the module, loaded on the first use and kept to the end of the program. Without the
// module every call fails as libcurl does when it cannot start: no handle, no version, and
// CURLE_FAILED_INIT; the loader's reasons go to standard error once.
const CurlCalls& Curl();

// The name of the module's one exported function, which returns its table.
inline constexpr const char* kCurlEntryName = "velmora_curl_calls";

} // namespace common

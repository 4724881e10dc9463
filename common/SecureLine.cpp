#include "common/SecureLine.h"

#include <curl/curl.h>

namespace common {

namespace {

std::string& Authority() {
    static std::string file;
    return file;
}

} // namespace

void SetCertificateAuthority(const std::string& caFile) {
    Authority() = caFile;
}

const std::string& CertificateAuthority() {
    return Authority();
}

void SecureLine(void* handle, TlsLevel level) {
    CURL* c = static_cast<CURL*>(handle);
    long use = CURLUSESSL_TRY;
    switch (level) {
    case TlsLevel::None: use = CURLUSESSL_NONE; break;
    case TlsLevel::WhenOffered: use = CURLUSESSL_TRY; break;
    case TlsLevel::ControlOnly: use = CURLUSESSL_CONTROL; break;
    case TlsLevel::Required: use = CURLUSESSL_ALL; break;
    }
    curl_easy_setopt(c, CURLOPT_USE_SSL, use);
    // The library's defaults, kept explicit: a certificate that does not check out ends the connection
    // before any login is sent, even where the line would otherwise have stayed in the clear.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!Authority().empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, Authority().c_str());
}

} // namespace common

#include "common/transfer/SecureLine.h"

#include "common/transfer/Curl.h"
#include "common/Errors.h"
#include "common/Log.h"
#include "common/text/WorkingFolder.h"

#include <fstream>
#include <mutex>
#include <set>
#include <unordered_map>

namespace common {

namespace {

std::string& Authority() {
    static std::string file;
    return file;
}

// The accounts whose servers offered encryption, as the working folder's file keeps them (one a
// line), and the account each handle is set for now.
struct Offers {
    std::mutex mutex;
    std::string loadedFrom;
    bool loaded = false;
    std::set<std::string> accounts;
    std::unordered_map<void*, std::string> lines;

    static Offers& Get() {
        static Offers offers;
        return offers;
    }
    std::string File() const {
        const std::string folder = WorkingFolder();
        return folder.empty() ? std::string() : folder + kEncryptedServersFile;
    }
    // With the mutex held: the set of the working folder now set.
    std::set<std::string>& Accounts() {
        const std::string file = File();
        if (!loaded || file != loadedFrom) {
            accounts.clear();
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (!line.empty())
                    accounts.insert(line);
            }
            loadedFrom = file;
            loaded = true;
        }
        return accounts;
    }
};

void Say(const std::string& text) {
    const std::string& log = GetErrorSettings().logPath;
    if (!log.empty())
        AppendSessionLog(log, text);
}

// Called as the handshake of a line starts: its server has offered encryption.
CURLcode Offered(CURL* curl, void*, void*) {
    Offers& o = Offers::Get();
    std::unique_lock lock(o.mutex);
    const auto line = o.lines.find(curl);
    if (line == o.lines.end() || !o.Accounts().insert(line->second).second)
        return CURLE_OK;
    const std::string account = line->second, file = o.File();
    lock.unlock();
    if (!file.empty())
        std::ofstream(file, std::ios::app) << account << "\r\n";
    Say("The server of " + account + " offers encryption: its line is held to it from now on.");
    return CURLE_OK;
}

} // namespace

bool OfferedEncryption(const std::string& account) {
    Offers& o = Offers::Get();
    const std::lock_guard lock(o.mutex);
    return o.Accounts().count(account) > 0;
}

void SecureLine(void* handle, TlsLevel level, const std::string& account) {
    if (level == TlsLevel::WhenOffered && OfferedEncryption(account))
        level = TlsLevel::Required;
    SecureLine(handle, level);
    {
        Offers& o = Offers::Get();
        const std::lock_guard lock(o.mutex);
        o.lines[handle] = account;
    }
    Curl().easy_setopt(static_cast<CURL*>(handle), CURLOPT_SSL_CTX_FUNCTION, Offered);
}

bool EncryptionWithdrawn(void* handle, int result) {
    if (result != CURLE_USE_SSL_FAILED)
        return false;
    std::string account;
    {
        Offers& o = Offers::Get();
        const std::lock_guard lock(o.mutex);
        const auto line = o.lines.find(handle);
        if (line == o.lines.end() || !o.Accounts().count(line->second))
            return false;
        account = line->second;
    }
    Say("The server of " + account + " offered encryption before and offers none now: the line was ended "
        "before any login.");
    return true;
}

void SetCertificateAuthority(const std::string& caFile) {
    Authority() = caFile;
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
    Curl().easy_setopt(c, CURLOPT_USE_SSL, use);
    // The library's defaults, kept explicit: a certificate that does not check out ends the connection
    // before any login is sent, even where the line would otherwise have stayed in the clear.
    Curl().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!Authority().empty())
        Curl().easy_setopt(c, CURLOPT_CAINFO, Authority().c_str());
    Offers& o = Offers::Get();
    const std::lock_guard lock(o.mutex);
    o.lines.erase(handle); // set for no account (the account's form sets it again)
}

} // namespace common

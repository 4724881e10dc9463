// The suite's key settings: read from [Keys] of a config.ini and remembered, so that encryption under
// them takes the quick derivation.
#include "common/crypto/Crypto.h"

#include "common/text/Ini.h"

#include <mutex>
#include <set>

namespace common {

namespace {

// One lock guards both the set of registered keys and the current settings. The set only grows:
// keys replaced through SetKeys stay registered.
struct KeyStore {
    std::mutex lock;
    // std::less<> lets IsSuiteKey look up a string_view without building a std::string.
    std::set<std::string, std::less<>> registered;
    SuiteKeys current;
};

// The store is made on first use, so it is ready even for callers that run during static
// initialisation.
KeyStore& Store() {
    static KeyStore store;
    return store;
}

} // namespace

void RegisterSuiteKey(std::string_view key) {
    if (key.empty())
        return; // an empty key is no setting; it keeps the password derivation
    auto& store = Store();
    std::lock_guard guard(store.lock);
    store.registered.emplace(key);
}

bool IsSuiteKey(std::string_view key) {
    auto& store = Store();
    std::lock_guard guard(store.lock);
    return store.registered.find(key) != store.registered.end();
}

// All or nothing: the values gather in a local object, and the first empty one ends the call with
// its name in `missing`, leaving `keys` and the store as they were.
bool LoadSuiteKeys(const std::string& configIni, SuiteKeys& keys, std::string* missing) {
    SuiteKeys read;
    const std::pair<const char*, std::string SuiteKeys::*> settings[] = {
        {"FormDocumentKey", &SuiteKeys::FormDocumentKey},
        {"PageSizeKey", &SuiteKeys::PageSizeKey},
        {"DesignFileKey", &SuiteKeys::DesignFileKey},
        {"PasswordListKey", &SuiteKeys::PasswordListKey},
    };
    for (const auto& [name, member] : settings) {
        read.*member = ReadProfileString(configIni, "Keys", name);
        if ((read.*member).empty()) {
            if (missing)
                *missing = name;
            return false;
        }
    }
    // SetKeys copies the values, so it has to run before they are moved out.
    SetKeys(read);
    keys = std::move(read);
    return true;
}

const SuiteKeys& Keys() {
    auto& store = Store();
    std::lock_guard guard(store.lock);
    return store.current;
}

// Registration comes before the lock is taken here, because RegisterSuiteKey locks the same mutex,
// which is not recursive.
void SetKeys(const SuiteKeys& keys) {
    for (const auto* key :
         {&keys.FormDocumentKey, &keys.PageSizeKey, &keys.DesignFileKey, &keys.PasswordListKey})
        RegisterSuiteKey(*key);
    auto& store = Store();
    std::lock_guard guard(store.lock);
    store.current = keys;
}

} // namespace common

#include "fuzz/Harnesses.h"

#include "common/Crypto.h"
#include "common/WorkingFolder.h"

#include <QTemporaryDir>
#include <cstdlib>

namespace fuzz {

std::string Bytes(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

void UseSuiteKeys() {
    static const bool loaded = [] {
        common::SuiteKeys keys;
        std::string missing;
        if (!common::LoadSuiteKeys(VELMORA_KEYS_INI, keys, &missing))
            throw HarnessFailure("the suite keys cannot be read from " VELMORA_KEYS_INI ": " + missing +
                                 " is missing");
        return true;
    }();
    (void)loaded;
}

const std::string& ScratchFolder() {
    static QTemporaryDir dir;
    static const std::string folder = [] {
        if (!dir.isValid())
            throw HarnessFailure("no temporary folder can be made");
        std::string f = dir.path().toStdString() + "/";
        common::SetWorkingFolder(f);
        return f;
    }();
    return folder;
}

std::string SealPageSizeList(const std::string& body) {
    static const std::string open = "<PAGE_KEY>", close = "</PAGE_KEY>";
    const std::size_t at = body.find(open);
    if (at == std::string::npos)
        return body;
    const std::size_t from = at + open.size();
    const std::size_t end = body.find(close, from);
    if (end == std::string::npos)
        return body;
    UseSuiteKeys();
    return body.substr(0, from) +
           common::EncryptString(body.substr(from, end - from), common::Keys().PageSizeKey) +
           body.substr(end);
}

} // namespace fuzz

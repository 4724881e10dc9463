#include "fuzz/Harnesses.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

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
        // The document password's key is made as quickly as a suite key's: a password's slow derivation,
        // once to seal an input and again to open it and to save it, would let a harness try a few
        // inputs a second. The readers take the same paths whichever way the key was made.
        common::RegisterSuiteKey(kDocumentPassword);
        return true;
    }();
    (void)loaded;
}

const std::string& ScratchFolder() {
    // In memory where the system has a folder there: the readers flush what they save, and a flush to
    // a disk for every input would let a harness try a few inputs a second.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/velmora-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/velmora-fuzz-XXXXXX"));
    static const std::string folder = [] {
        if (!dir.isValid())
            throw HarnessFailure("no temporary folder can be made");
        std::string f = dir.path().toStdString() + "/";
        common::SetWorkingFolder(f);
        return f;
    }();
    return folder;
}

std::string SealPageSizeList(std::string body) {
    static const std::string open = "<PAGE_KEY>", close = "</PAGE_KEY>";
    const std::size_t at = body.find(open);
    if (at == std::string::npos)
        return body;
    const std::size_t from = at + open.size();
    const std::size_t end = body.find(close, from);
    if (end == std::string::npos)
        return body;
    UseSuiteKeys();
    // Sealed where it stands: a body of tens of kilobytes is not copied three times over.
    const std::string sealed =
        common::EncryptString(std::string_view(body).substr(from, end - from), common::Keys().PageSizeKey);
    body.replace(from, end - from, sealed);
    return body;
}

Sealed ReadSealed(const std::uint8_t* data, std::size_t size) {
    Sealed in;
    if (size == 0)
        return in;
    in.passwordProtected = (data[0] & 1) != 0;
    in.secondBit = (data[0] & 2) != 0;
    in.body = SealPageSizeList(Bytes(data + 1, size - 1));
    return in;
}

std::string SealDocument(const std::string& body, common::ContainerKind kind, bool passwordProtected) {
    UseSuiteKeys();
    std::string marker;
    if (kind == common::ContainerKind::Design) {
        marker = common::DesignMarker("3.1", passwordProtected);
    } else {
        try {
            marker = common::FormMarker("3.1", passwordProtected, common::GetValue("WORKFLOW_NAME", body));
        } catch (const common::ContainerError&) {
            marker = common::FormMarker("3.1", passwordProtected, "Survey");
        }
    }
    const std::string key = passwordProtected ? std::string(kDocumentPassword)
                            : kind == common::ContainerKind::Design ? common::Keys().DesignFileKey
                                                                    : common::Keys().FormDocumentKey;
    return common::SealContainer(marker, body, key);
}

std::string WriteScratchFile(const std::string& name, std::string_view text) {
    // Written with the system's calls: a file stream's buffer and locale, made anew for every input,
    // cost a document harness more than the write itself.
    const std::string path = ScratchFolder() + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    if (!written)
        throw HarnessFailure("the file " + name + " cannot be written in the scratch folder");
    return path;
}

std::string StoredPageBytes(std::string_view text) {
    // Made by hand: zlib's compressor sets up its window and tables, some hundred kilobytes, for every
    // call, even at the level that stores. The stream is zlib's usual header, the text in stored blocks
    // of at most 65535 bytes, the last one marked, and the text's Adler-32 checksum.
    constexpr std::size_t kBlock = 65535;
    std::string out;
    out.reserve(2 + text.size() + 5 * (text.size() / kBlock + 1) + 4);
    out += '\x78';
    out += '\x01';
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(kBlock, text.size() - at);
        const bool last = at + length == text.size();
        out += static_cast<char>(last ? 1 : 0);
        for (const unsigned value : {static_cast<unsigned>(length), static_cast<unsigned>(~length & 0xFFFF)}) {
            out += static_cast<char>(value & 0xFF);
            out += static_cast<char>(value >> 8);
        }
        out.append(text.substr(at, length));
        at += length;
    } while (at < text.size());
    const uLong check = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()),
                                static_cast<uInt>(text.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((check >> shift) & 0xFF);
    return out;
}

} // namespace fuzz

#pragma once
// The floor of opening, saving and compiling a document: the work that its bytes cannot be spared
// (reading or writing the file, the base64, the cipher, zlib), each step timed alone on the same bytes
// into buffers made beforehand, and the steps summed. An operation's time over its floor says how much
// of it is our own overhead.
#include "bench/support/Median.h"

#include "common/crypto/Base64.h"
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/CryptoKey.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"

#include <sodium.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace benchfloor {

inline constexpr int kRepetitions = 7;

template <typename Work> double MedianSeconds(Work&& work, int repetitions = kRepetitions) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return benchsupport::Median(std::move(times));
}

[[noreturn]] inline void Fail(const std::string& what) {
    throw std::runtime_error("floor: " + what);
}

inline void ReadInto(const std::string& path, std::string& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("cannot open " + path);
    std::size_t at = 0;
    for (;;) {
        const ssize_t got = ::read(fd, into.data() + at, into.size() - at);
        if (got <= 0)
            break;
        at += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (at != into.size())
        Fail("short read of " + path);
}

// Writes `bytes` as a whole-file save does: a new file, its data synchronised, renamed into place, the
// folder synchronised.
inline void WriteLikeASave(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".floor";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("cannot write " + temporary);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (put <= 0)
            Fail("short write of " + temporary);
        at += static_cast<std::size_t>(put);
    }
    ::fdatasync(fd);
    ::close(fd);
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        Fail("cannot rename " + temporary);
    // The rename holds across a crash only once the folder is flushed too.
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        Fail("cannot open " + folder);
    ::fsync(dir);
    ::close(dir);
}

struct Steps {
    double read = 0, decode = 0, decrypt = 0, inflate = 0;
    double deflate = 0, encrypt = 0, encode = 0, write = 0;
    double Total() const { return read + decode + decrypt + inflate + deflate + encrypt + encode + write; }
};

inline std::size_t HeaderBytes(unsigned char derivation) {
    return (derivation == static_cast<unsigned char>(common::KeyDerivation::Password) ? 9 : 1) +
           common::kSaltBytes + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
}

// Opening the container file at `path` under `key`: read it, decode its base64, decrypt the body,
// inflate the first `inflated` page blocks of the body (all of them unless told).
inline Steps OpenFloor(const std::string& path, const std::string& key, std::size_t inflated = SIZE_MAX) {
    Steps steps;
    std::string file = common::GetFileData(path);
    steps.read = MedianSeconds([&] { ReadInto(path, file); });

    const std::string_view encoded = common::CutCipherText(file)->substr(4);
    std::vector<unsigned char> bytes(common::Base64DecodedBound(encoded.size()));
    steps.decode = MedianSeconds([&] {
        const auto length = common::DecodeBase64Run(encoded, bytes.data());
        if (!length)
            Fail("the base64 does not decode");
        bytes.resize(*length);
    });

    const std::size_t header = HeaderBytes(bytes.at(0));
    common::CipherKey cipherKey;
    const auto littleEndian = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    const std::uint32_t ops = bytes[0] == 2 ? littleEndian(1) : 0;
    const std::uint32_t mem = bytes[0] == 2 ? littleEndian(5) : 0;
    if (!common::DeriveCipherKey(static_cast<common::KeyDerivation>(bytes[0]), key, &bytes[header - 40], ops,
                                 mem, cipherKey))
        Fail("the key does not derive");
    std::string body(bytes.size() - header - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    steps.decrypt = MedianSeconds([&] {
        unsigned long long length = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(body.data()), &length,
                                                       nullptr, &bytes[header], bytes.size() - header,
                                                       nullptr, 0, &bytes[header - 24], cipherKey.bytes) != 0)
            Fail("the body does not decrypt");
    });

    std::vector<common::ContainerPage> pages = common::ReadPageBlocks(body);
    pages.resize(std::min(pages.size(), inflated));
    std::vector<std::string> texts;
    for (const auto& page : pages)
        texts.push_back(common::DecompressPageUnsized(page.compressed));
    steps.inflate = MedianSeconds([&] {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            uLongf length = static_cast<uLongf>(texts[i].size());
            if (uncompress(reinterpret_cast<Bytef*>(texts[i].data()), &length,
                           reinterpret_cast<const Bytef*>(pages[i].compressed.data()),
                           static_cast<uLong>(pages[i].compressed.size())) != Z_OK)
                Fail("a page does not inflate");
        }
    });
    return steps;
}

// Writing a container of `body` under a suite key to `path`: deflate `deflated` (the page texts that
// the operation compresses), encrypt, encode, write the file with its marker and trailer. `fileText`,
// when given, receives the file's bytes, for a caller that times the write again later.
inline Steps SaveFloor(const std::string& path, const std::string& body, const std::string& marker,
                       const std::vector<std::string>& deflated = {}, std::string* fileText = nullptr) {
    Steps steps;
    std::vector<std::string> compressed;
    for (const auto& text : deflated)
        compressed.emplace_back(compressBound(static_cast<uLong>(text.size())), '\0');
    steps.deflate = MedianSeconds([&] {
        for (std::size_t i = 0; i < deflated.size(); ++i) {
            uLongf length = static_cast<uLongf>(compressed[i].size());
            if (compress(reinterpret_cast<Bytef*>(compressed[i].data()), &length,
                         reinterpret_cast<const Bytef*>(deflated[i].data()),
                         static_cast<uLong>(deflated[i].size())) != Z_OK)
                Fail("a page does not deflate");
        }
    });

    const std::size_t header = HeaderBytes(1);
    std::vector<unsigned char> bytes(header + body.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    bytes[0] = 1;
    randombytes_buf(&bytes[1], header - 1);
    unsigned char cipherKey[32];
    randombytes_buf(cipherKey, sizeof cipherKey);
    steps.encrypt = MedianSeconds([&] {
        unsigned long long length = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(
            &bytes[header], &length, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
            nullptr, 0, nullptr, &bytes[header - 24], cipherKey);
    });

    std::string file =
        marker + "VZ1:" + std::string(common::Base64Length(bytes.size()), '\0') + common::Trailer() + "\r\n";
    steps.encode = MedianSeconds(
        [&] { common::EncodeBase64(bytes.data(), bytes.size(), file.data() + marker.size() + 4); });
    steps.write = MedianSeconds([&] { WriteLikeASave(path, file); });
    if (fileText)
        *fileText = std::move(file);
    return steps;
}

} // namespace benchfloor

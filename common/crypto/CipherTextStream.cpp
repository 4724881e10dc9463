// The sealed bytes are XChaCha20-Poly1305 built from its parts, so that the text can be sealed a chunk
// at a time: the subkey from HChaCha20 over the first 16 nonce bytes, ChaCha20 (IETF) under the last 8,
// block 0 keying Poly1305 and the text from block 1, the tag over the sealed text, its padding to 16
// bytes and the two lengths (no additional data). That is the one-shot AEAD of the cipher library
// exactly, so EncryptString's readers open these texts unchanged.
#include "common/crypto/CipherTextStream.h"

#include "common/crypto/Base64.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/CryptoKey.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace common {

namespace {

constexpr std::string_view kPrefix = "VZ1:";
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kBlockBytes = 64;
// Text sealed at a time: whole cipher blocks, and whole base64 groups, small enough to stay in cache.
constexpr std::size_t kChunkBytes = 256 * 3 * kBlockBytes;
// Characters handed to the sink at a time.
constexpr std::size_t kOutCharacters = Base64Length(kChunkBytes);

void PutLittleEndian64(unsigned char* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

struct CipherTextStream::State {
    std::size_t headerBytes = 0;
    unsigned char header[kMaxSealHeaderBytes] = {};
    unsigned char subkey[crypto_stream_chacha20_ietf_KEYBYTES] = {};
    unsigned char nonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {};
    crypto_onetimeauth_poly1305_state mac{};
    std::uint32_t block = 1; // block 0 keyed the tag
    std::uint64_t textBytes = 0;
    bool started = false, finished = false;

    std::vector<unsigned char> text = std::vector<unsigned char>(kChunkBytes);
    std::size_t pending = 0;
    // Bytes that do not yet fill a base64 group.
    unsigned char carry[3] = {};
    std::size_t carried = 0;
    std::vector<char> out = std::vector<char>(kOutCharacters);
    std::size_t outUsed = 0;
    Sink sink;

    ~State() {
        sodium_memzero(subkey, sizeof subkey);
        sodium_memzero(&mac, sizeof mac);
        sodium_memzero(text.data(), text.size());
    }

    void Flush() {
        if (outUsed > 0)
            sink(std::string_view(out.data(), outUsed));
        outUsed = 0;
    }

    void PutGroup(const unsigned char* bytes, std::size_t size) {
        if (outUsed + 4 > out.size())
            Flush();
        EncodeBase64(bytes, size, out.data() + outUsed);
        outUsed += 4;
    }

    // Encodes the next bytes of the stream, keeping up to two that do not fill a group.
    void Emit(const unsigned char* bytes, std::size_t size) {
        while (carried > 0 && carried < 3 && size > 0) {
            carry[carried++] = *bytes++;
            --size;
        }
        if (carried == 3) {
            PutGroup(carry, 3);
            carried = 0;
        }
        while (size >= 3) {
            if (outUsed + 4 > out.size())
                Flush();
            const std::size_t groups = std::min(size / 3, (out.size() - outUsed) / 4);
            EncodeBase64(bytes, groups * 3, out.data() + outUsed);
            outUsed += groups * 4;
            bytes += groups * 3;
            size -= groups * 3;
        }
        std::copy(bytes, bytes + size, carry + carried);
        carried += size;
    }

    void SealPending() {
        if (pending == 0)
            return;
        crypto_stream_chacha20_ietf_xor_ic(text.data(), text.data(), pending, nonce, block, subkey);
        crypto_onetimeauth_poly1305_update(&mac, text.data(), pending);
        Emit(text.data(), pending);
        block += static_cast<std::uint32_t>(pending / kBlockBytes);
        textBytes += pending;
        pending = 0;
    }
};

CipherTextStream::CipherTextStream(std::string_view key) : state_(std::make_unique<State>()) {
    if (!CryptoReady())
        throw std::runtime_error("The encryption library could not be started.");
    State& s = *state_;
    const KeyDerivation how = IsSuiteKey(key) ? KeyDerivation::SuiteKey : KeyDerivation::Password;
    s.headerBytes = SealHeaderBytes(how);
    CipherKey cipherKey;
    const unsigned char* nonce = WriteSealHeader(s.header, how, key, cipherKey);
    crypto_core_hchacha20(s.subkey, nonce, cipherKey.bytes, nullptr);
    std::memcpy(s.nonce + 4, nonce + crypto_core_hchacha20_INPUTBYTES, sizeof s.nonce - 4);

    unsigned char block0[kBlockBytes] = {};
    crypto_stream_chacha20_ietf(block0, sizeof block0, s.nonce, s.subkey);
    crypto_onetimeauth_poly1305_init(&s.mac, block0);
    sodium_memzero(block0, sizeof block0);
}

CipherTextStream::~CipherTextStream() = default;

std::size_t CipherTextStream::Length(std::size_t textBytes) const {
    return kPrefix.size() + Base64Length(state_->headerBytes + textBytes + kTagBytes);
}

void CipherTextStream::Start(Sink sink) {
    State& s = *state_;
    if (s.started)
        throw std::logic_error("A cipher text stream is started only once.");
    s.started = true;
    s.sink = std::move(sink);
    std::copy(kPrefix.begin(), kPrefix.end(), s.out.begin());
    s.outUsed = kPrefix.size();
    s.Emit(s.header, s.headerBytes);
}

void CipherTextStream::Append(std::string_view piece) {
    State& s = *state_;
    if (!s.started || s.finished)
        throw std::logic_error("Text is appended to a cipher text stream between Start and Finish.");
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    std::size_t size = piece.size();
    while (size > 0) {
        const std::size_t take = std::min(size, s.text.size() - s.pending);
        std::memcpy(s.text.data() + s.pending, bytes, take);
        s.pending += take;
        bytes += take;
        size -= take;
        if (s.pending == s.text.size())
            s.SealPending();
    }
}

void CipherTextStream::Finish() {
    State& s = *state_;
    if (!s.started || s.finished)
        throw std::logic_error("A cipher text stream is finished once, after Start.");
    s.finished = true;
    s.SealPending();
    static const unsigned char zeros[16] = {};
    crypto_onetimeauth_poly1305_update(&s.mac, zeros, (0x10 - (s.textBytes & 0xf)) & 0xf);
    unsigned char lengths[16];
    PutLittleEndian64(lengths, 0); // no additional data
    PutLittleEndian64(lengths + 8, s.textBytes);
    crypto_onetimeauth_poly1305_update(&s.mac, lengths, sizeof lengths);
    unsigned char tag[kTagBytes];
    crypto_onetimeauth_poly1305_final(&s.mac, tag);
    s.Emit(tag, sizeof tag);
    if (s.carried > 0)
        s.PutGroup(s.carry, s.carried);
    s.carried = 0;
    s.Flush();
}

} // namespace common

/*
 * Turns PCM samples into the bytes of a WAV file and back. WaveFile writes a fixed 44-byte header
 * through the little-endian Put helpers and appends the samples. ReadWave walks the chunks, reads
 * their numbers with Get, skips chunks it does not know and answers nullopt when a check fails.
 */
#include "reader/elements/Wave.h"

namespace reader {

namespace {

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// Starts at the highest byte, so the bytes 0x11 0x2B give 0x2B11, or 11025. The caller must have
// checked that at + bytes lies within s.
std::uint32_t Get(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

} // namespace

std::string WaveFile(const WaveData& wave) {
    const WaveFormat& f = wave.format;
    const auto dataSize = static_cast<std::uint32_t>(wave.pcm.size());
    std::string s = "RIFF";
    // The 44 header bytes less the 8 taken by "RIFF" and this size itself.
    Put32(s, 36 + dataSize);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1); // PCM
    Put16(s, static_cast<std::uint16_t>(f.channels));
    Put32(s, static_cast<std::uint32_t>(f.sampleRate));
    Put32(s, static_cast<std::uint32_t>(f.sampleRate * f.BytesPerFrame()));
    Put16(s, static_cast<std::uint16_t>(f.BytesPerFrame()));
    Put16(s, static_cast<std::uint16_t>(f.bitsPerSample));
    s += "data";
    Put32(s, dataSize);
    return s + wave.pcm;
}

std::optional<WaveData> ReadWave(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    std::optional<WaveFormat> format;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = Get(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within bytes, so this subtraction cannot wrap.
        if (size > bytes.size() - body)
            return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || Get(bytes, body, 2) != 1)
                return std::nullopt; // only plain PCM
            WaveFormat f;
            f.channels = static_cast<int>(Get(bytes, body + 2, 2));
            f.sampleRate = static_cast<int>(Get(bytes, body + 4, 4));
            f.bitsPerSample = static_cast<int>(Get(bytes, body + 14, 2));
            if (f.channels < 1 || f.sampleRate < 1 || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
                return std::nullopt;
            format = f;
        } else if (id == "data") {
            // The frame size used below comes from the format, so "fmt " has to precede "data".
            if (!format)
                return std::nullopt;
            WaveData wave{*format, bytes.substr(body, size)};
            // Cuts off a trailing part of a frame: 7 bytes of 16-bit mono become 6.
            wave.pcm.resize(wave.pcm.size() - wave.pcm.size() % format->BytesPerFrame());
            return wave;
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace reader

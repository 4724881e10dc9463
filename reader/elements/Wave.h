#pragma once
// WAV files of plain PCM sound: the voice signature is kept as the bytes of such a file.
#include <cstdint>
#include <optional>
#include <string>

namespace reader {

struct WaveFormat {
    int channels = 1;
    int sampleRate = 11025;
    int bitsPerSample = 16;
    int BytesPerFrame() const { return channels * bitsPerSample / 8; }
    bool operator==(const WaveFormat&) const = default;
};

struct WaveData {
    WaveFormat format;
    std::string pcm; // whole frames
};

// A RIFF/WAVE file: the "fmt " chunk (PCM) and the "data" chunk holding `pcm`.
std::string WaveFile(const WaveData& wave);
// The format and samples of a WAV file; none when the bytes are not a PCM WAV file whose chunk sizes
// fit what it holds.
std::optional<WaveData> ReadWave(const std::string& bytes);

} // namespace reader

#pragma once
// Sound devices for tests on a machine without a sound card: a WAV file as the microphone and a
// speaker that keeps what it was given, behind the recorder's device seam.
#include "reader/elements/AudioDevices.h"
#include "reader/elements/Wave.h"

#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

using namespace reader;

// A tone of `seconds` at 8000 frames a second, 16-bit mono: every frame holds its own number, so that
// a cut or a gap shows in the bytes.
inline WaveData Tone(int seconds) {
    WaveData w{WaveFormat{1, 8000, 16}, {}};
    for (int i = 0; i < seconds * 8000; ++i) {
        const auto v = static_cast<std::uint16_t>(i * 7);
        w.pcm += static_cast<char>(v & 0xFF);
        w.pcm += static_cast<char>(v >> 8);
    }
    return w;
}

// A WAV file as the microphone: it hands out its samples a quarter of a second at a time, faster
// than they would be spoken, and then goes quiet.
class FileMicrophone : public AudioInput {
public:
    FileMicrophone(WaveData wave, bool opens) : wave_(std::move(wave)), opens_(opens) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            const std::size_t chunk = static_cast<std::size_t>(wave_.format.sampleRate / 4) *
                                      static_cast<std::size_t>(wave_.format.BytesPerFrame());
            const std::string piece = wave_.pcm.substr(at_, chunk);
            at_ += piece.size();
            if (piece.empty())
                timer_.stop();
            else
                emit Captured(QByteArray::fromStdString(piece));
        });
    }
    WaveFormat Format() const override { return wave_.format; }
    bool Start() override {
        if (opens_)
            timer_.start(0);
        return opens_;
    }
    void Stop() override { timer_.stop(); }
    // Nothing more comes: the file ran out or the recorder stopped the device.
    bool Quiet() const { return !timer_.isActive(); }

private:
    WaveData wave_;
    bool opens_;
    QTimer timer_;
    std::size_t at_ = 0;
};

class RecordingSpeaker : public AudioOutput {
public:
    explicit RecordingSpeaker(std::vector<std::string>& played) : played_(played) {}
    bool Start(const WaveData& wave) override {
        played_.push_back(wave.pcm);
        QTimer::singleShot(0, this, [this] { emit Finished(); });
        return true;
    }
    void Stop() override {}

private:
    std::vector<std::string>& played_;
};

class TestDevices : public AudioDevices {
public:
    WaveData microphone = Tone(12);
    bool microphoneOpens = true;
    int outputs = 1;
    std::vector<std::string> played;
    FileMicrophone* lastMicrophone = nullptr;

    int OutputCount() override { return outputs; }
    std::unique_ptr<AudioInput> OpenInput() override {
        auto m = std::make_unique<FileMicrophone>(microphone, microphoneOpens);
        lastMicrophone = m.get();
        return m;
    }
    std::unique_ptr<AudioOutput> OpenOutput() override { return std::make_unique<RecordingSpeaker>(played); }
};

} // namespace audiotest

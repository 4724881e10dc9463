// The sound module: the machine's microphone and speaker through Qt Multimedia.
#include "reader/sound/SoundModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

namespace reader::sound {

namespace {

// Eight bits map to unsigned samples; every other size is treated as signed 16-bit.
QAudioFormat ToQt(const WaveFormat& f) {
    QAudioFormat q;
    q.setChannelCount(f.channels);
    q.setSampleRate(f.sampleRate);
    q.setSampleFormat(f.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

class QtRecorder : public Recorder {
public:
    bool Start(WaveFormat& format, std::function<void(const QByteArray&)> captured) override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return false;
        // Only the sample rate gives way; channels and sample size stay as asked. The new rate
        // goes into the caller's `format`, so that it describes the PCM that arrives: recorded at
        // 48000 but labelled 8000, a voice would play six times too slow.
        if (!device.isFormatSupported(ToQt(format)))
            format.sampleRate = device.preferredFormat().sampleRate();
        source_ = std::make_unique<QAudioSource>(device, ToQt(format));
        QIODevice* io = source_->start();
        if (!io)
            return false;
        // The source owns `io` and is also the connection's context, so the handler goes with the
        // source and never reads a dead device.
        QObject::connect(io, &QIODevice::readyRead, source_.get(),
                         [io, captured = std::move(captured)] { captured(io->readAll()); });
        return true;
    }
    void Stop() override {
        if (source_)
            source_->stop();
    }

private:
    std::unique_ptr<QAudioSource> source_;
};

class QtPlayer : public Player {
public:
    bool Start(const WaveData& wave, std::function<void()> finished) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        // The sink reads from this buffer after Start has returned, so the player keeps its own
        // copy of the PCM in a member.
        buffer_.setData(QByteArray::fromStdString(wave.pcm));
        buffer_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, ToQt(wave.format));
        // Connected before the sink starts, so that an early state change is not missed. A clip
        // that runs out goes idle, and a later Stop() can move it to stopped, so `finished` must
        // bear being called more than once.
        QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                         [finished = std::move(finished)](QAudio::State s) {
                             if (s == QAudio::IdleState || s == QAudio::StoppedState)
                                 finished();
                         });
        sink_->start(&buffer_);
        return sink_->error() == QAudio::NoError;
    }
    void Stop() override {
        if (sink_)
            sink_->stop();
    }

private:
    // Declared before the sink, so it is destroyed after it: the sink never outlives the data it
    // plays.
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

class QtMachine : public Machine {
public:
    int OutputCount() override { return static_cast<int>(QMediaDevices::audioOutputs().size()); }
    std::unique_ptr<Recorder> NewRecorder() override { return std::make_unique<QtRecorder>(); }
    std::unique_ptr<Player> NewPlayer() override { return std::make_unique<QtPlayer>(); }
};

} // namespace

} // namespace reader::sound

// C linkage keeps the name unmangled, so it can be looked up by the text in kEntryName; the two
// must change together. The machine is static, so the caller must not delete it.
extern "C" __attribute__((visibility("default"))) reader::sound::Machine* velmora_sound_machine() {
    static reader::sound::QtMachine machine;
    return &machine;
}

#include "reader/elements/AudioDevices.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

namespace reader {

namespace {

QAudioFormat ToQt(const WaveFormat& f) {
    QAudioFormat q;
    q.setChannelCount(f.channels);
    q.setSampleRate(f.sampleRate);
    q.setSampleFormat(f.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

class MachineInput : public AudioInput {
public:
    WaveFormat Format() const override { return format_; }
    bool Start() override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return false;
        if (!device.isFormatSupported(ToQt(format_)))
            format_.sampleRate = device.preferredFormat().sampleRate();
        source_ = std::make_unique<QAudioSource>(device, ToQt(format_));
        QIODevice* io = source_->start();
        if (!io)
            return false;
        connect(io, &QIODevice::readyRead, this, [this, io] { emit Captured(io->readAll()); });
        return true;
    }
    void Stop() override {
        if (source_)
            source_->stop();
    }

private:
    WaveFormat format_;
    std::unique_ptr<QAudioSource> source_;
};

class MachineOutput : public AudioOutput {
public:
    bool Start(const WaveData& wave) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        buffer_.setData(QByteArray::fromStdString(wave.pcm));
        buffer_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, ToQt(wave.format));
        connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
            if (s == QAudio::IdleState || s == QAudio::StoppedState)
                emit Finished();
        });
        sink_->start(&buffer_);
        return sink_->error() == QAudio::NoError;
    }
    void Stop() override {
        if (sink_)
            sink_->stop();
    }

private:
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

class MachineDevices : public AudioDevices {
public:
    int OutputCount() override { return static_cast<int>(QMediaDevices::audioOutputs().size()); }
    std::unique_ptr<AudioInput> OpenInput() override { return std::make_unique<MachineInput>(); }
    std::unique_ptr<AudioOutput> OpenOutput() override { return std::make_unique<MachineOutput>(); }
};

AudioDevices*& Installed() {
    static AudioDevices* devices = nullptr;
    return devices;
}

} // namespace

AudioDevices& CurrentAudioDevices() {
    static MachineDevices machine;
    return Installed() ? *Installed() : machine;
}

void SetAudioDevices(AudioDevices* devices) {
    Installed() = devices;
}

} // namespace reader

#pragma once
// The sound devices behind the voice recorder: a microphone that delivers PCM as it records, a
// speaker that plays a recording, and the count of output devices. The running reader uses the
// machine's devices; a test puts its own in their place.
#include "reader/elements/Wave.h"

#include <QByteArray>
#include <QObject>
#include <memory>

namespace reader {

class AudioInput : public QObject {
    Q_OBJECT
public:
    virtual WaveFormat Format() const = 0;
    // False when the device could not start.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
signals:
    void Captured(const QByteArray& pcm);
};

class AudioOutput : public QObject {
    Q_OBJECT
public:
    // False when the device could not start; otherwise Finished follows the last sample.
    virtual bool Start(const WaveData& wave) = 0;
    virtual void Stop() = 0;
signals:
    void Finished();
};

class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    virtual int OutputCount() = 0;
    virtual std::unique_ptr<AudioInput> OpenInput() = 0;
    virtual std::unique_ptr<AudioOutput> OpenOutput() = 0;
};

// The devices in use: the machine's unless a test has set its own (none restores the machine's).
AudioDevices& CurrentAudioDevices();
void SetAudioDevices(AudioDevices* devices);

} // namespace reader

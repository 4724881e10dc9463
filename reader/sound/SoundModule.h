#pragma once
// The machine's sound devices as the sound module hands them to the reader. Only the module links Qt
// Multimedia, and through it the system's sound server: the reader loads the module the first time a
// voice signature needs a device, so that a start that records and plays nothing loads neither.
#include "reader/elements/Wave.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace reader::sound {

class Recorder {
public:
    virtual ~Recorder() = default;
    // Starts the default microphone in `format`, or at its own sample rate (written back into `format`)
    // when it cannot take that one; each piece of PCM goes to `captured` as it comes. False when there is
    // no microphone or it did not start.
    virtual bool Start(WaveFormat& format, std::function<void(const QByteArray&)> captured) = 0;
    virtual void Stop() = 0;
};

class Player {
public:
    virtual ~Player() = default;
    // Starts the default speaker on `wave`; `finished` is called once it is idle or stopped. False when
    // there is no speaker or it did not start.
    virtual bool Start(const WaveData& wave, std::function<void()> finished) = 0;
    virtual void Stop() = 0;
};

class Machine {
public:
    virtual ~Machine() = default;
    virtual int OutputCount() = 0;
    virtual std::unique_ptr<Recorder> NewRecorder() = 0;
    virtual std::unique_ptr<Player> NewPlayer() = 0;
};

// The module's one exported function: it returns the module's machine, which lives as long as the
// program.
using Entry = Machine* (*)();
inline constexpr const char* kEntryName = "velmora_sound_machine";

} // namespace reader::sound

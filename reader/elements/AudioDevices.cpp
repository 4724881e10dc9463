/*
 * Adapts the recorder and player of a separately loaded sound module to the audio interfaces. An
 * input or output asks the module for its recorder or player at the first Start and reuses it
 * afterwards, and the module's callbacks come out as the Captured and Finished signals. Without
 * the module, Start returns false and the output count is 0.
 */
#include "reader/elements/AudioDevices.h"

#include "reader/sound/SoundModule.h"

#include "common/system/ModuleEntry.h"

namespace reader {

namespace {

// The sound module, loaded the first time a device is asked for and kept to the end; none when it
// cannot be loaded, which leaves the machine without sound devices.
sound::Machine* SoundMachine() {
    // A null result is kept as well, so a module that failed to load is not tried again.
    static sound::Machine* const machine = []() -> sound::Machine* {
        auto entry = reinterpret_cast<sound::Entry>(
            common::ModuleEntry(QStringLiteral(VELMORA_SOUND_MODULE), sound::kEntryName));
        return entry ? entry() : nullptr;
    }();
    return machine;
}

class MachineInput : public AudioInput {
public:
    WaveFormat Format() const override { return format_; }
    bool Start() override {
        // If no recorder could be made, recorder_ stays null: Stop then does nothing and the next
        // Start asks again.
        if (!recorder_)
            if (sound::Machine* machine = SoundMachine())
                recorder_ = machine->NewRecorder();
        return recorder_ && recorder_->Start(format_, [this](const QByteArray& pcm) { emit Captured(pcm); });
    }
    void Stop() override {
        if (recorder_)
            recorder_->Stop();
    }

private:
    WaveFormat format_;
    std::unique_ptr<sound::Recorder> recorder_;
};

class MachineOutput : public AudioOutput {
public:
    bool Start(const WaveData& wave) override {
        if (!player_)
            if (sound::Machine* machine = SoundMachine())
                player_ = machine->NewPlayer();
        return player_ && player_->Start(wave, [this] { emit Finished(); });
    }
    void Stop() override {
        if (player_)
            player_->Stop();
    }

private:
    std::unique_ptr<sound::Player> player_;
};

class MachineDevices : public AudioDevices {
public:
    int OutputCount() override {
        sound::Machine* machine = SoundMachine();
        return machine ? machine->OutputCount() : 0;
    }
    std::unique_ptr<AudioInput> OpenInput() override { return std::make_unique<MachineInput>(); }
    std::unique_ptr<AudioOutput> OpenOutput() override { return std::make_unique<MachineOutput>(); }
};

// Hands out the pointer by reference so that SetAudioDevices can assign through it.
AudioDevices*& Installed() {
    static AudioDevices* devices = nullptr;
    return devices;
}

} // namespace

AudioDevices& CurrentAudioDevices() {
    static MachineDevices machine;
    return Installed() ? *Installed() : machine;
}

// Only the pointer is kept, so the caller's object must live until it is replaced here. Inputs and
// outputs already opened stay with the devices that made them.
void SetAudioDevices(AudioDevices* devices) {
    Installed() = devices;
}

} // namespace reader

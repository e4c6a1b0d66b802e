#pragma once
// The engine's sound output: opens the default OpenAL device once per engine and owns the master
// volume (the listener gain), which therefore survives scene loads. Without a device (no sound
// card, a container, CI) it warns once and carries on silently behind the same interface: voices
// then follow their clip's length and pitch on the engine's unscaled clock.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace jw::audio {

class AudioCore;

class AudioDevice : public EngineService {
public:
    struct Options {
        enum class Output { Default, None };
        Output output = Output::Default;
        std::string deviceName;         // "" = the system's default device
        std::function<double()> clock;  // seconds; unset = a steady wall clock
    };

    // The engine's device: the default output, silent voices timed by the engine's unscaled time.
    explicit AudioDevice(Engine& engine);
    explicit AudioDevice(Options options);
    ~AudioDevice() override;

    // What the engine's device opens when it is first asked for: a headless run sets None before
    // any sound is made, so it never touches the sound card and its sound follows the game clock.
    static void SetEngineOutput(Options::Output output);

    // Closes the current output and opens another (a headless run asks for none); without a clock
    // in `options` the current one is kept. Voices made before stay with the closed output and
    // fall silent, so call this before any sound is made. Master volume and pause carry over.
    void Reopen(Options options);

    bool hasOutput() const;
    const std::string& outputName() const;

    // 0 silences everything without stopping it; 1 brings back whatever is still playing.
    // Clamped to [0, 1].
    void SetMasterVolume(float volume);
    float masterVolume() const { return _masterVolume; }

    // The platform pauses the whole output while the app is in the background; playback holds its
    // place and goes on from there.
    void SetPaused(bool paused);
    bool paused() const;

    const std::shared_ptr<AudioCore>& core() const { return _core; }

private:
    void Open(Options options);

    std::shared_ptr<AudioCore> _core;
    std::function<double()> _clock;
    float _masterVolume = 1.0f;
};

}  // namespace jw::audio

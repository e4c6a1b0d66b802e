/*
 * Keeps one AudioCore at a time and passes volume, pause and output queries on to it. Both
 * constructors and Reopen end in Open, which settles the clock, builds a new core and gives it the
 * stored master volume. Voices share ownership of the core they were made with, so a closed core
 * stays allocated until the last of them lets go.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioCore.h"

namespace jw::audio {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace {
AudioDevice::Options::Output g_engineOutput = AudioDevice::Options::Output::Default;
}

void AudioDevice::SetEngineOutput(Options::Output output) { g_engineOutput = output; }

AudioDevice::AudioDevice(Engine& engine) {
    Options options;
    // Read once, here: a later SetEngineOutput does not change a device that already exists.
    options.output = g_engineOutput;
    Engine* e = &engine;
    options.clock = [e] { return e->time().unscaledTime; };
    Open(std::move(options));
}

AudioDevice::AudioDevice(Options options) { Open(std::move(options)); }

AudioDevice::~AudioDevice() {
    if (_core) _core->Close();
}

void AudioDevice::Reopen(Options options) {
    const bool wasPaused = _core && _core->paused();
    if (_core) _core->Close();
    // Must be filled in before Open, which would otherwise replace the current clock with the
    // steady one.
    if (!options.clock) options.clock = _clock;
    Open(std::move(options));
    if (wasPaused) _core->SetPaused(true);
}

void AudioDevice::Open(Options options) {
    if (!options.clock) options.clock = SteadySeconds;
    _clock = options.clock;
    std::string error;
    _core = std::make_shared<AudioCore>(options.deviceName, options.output == Options::Output::Default, _clock, error);
    if (_core->hasOutput()) {
        spdlog::info("audio: playing through '{}'", _core->outputName());
        _core->SetListenerGain(_masterVolume);
    } else if (options.output == Options::Output::Default) {
        spdlog::warn("audio: {}; the game goes on without sound", error);
    }
}

bool AudioDevice::hasOutput() const { return _core->hasOutput(); }

const std::string& AudioDevice::outputName() const { return _core->outputName(); }

void AudioDevice::SetMasterVolume(float volume) {
    // NaN is the one value unequal to itself and would pass through clamp, so it becomes 0; 1.5
    // becomes 1.
    _masterVolume = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    _core->SetListenerGain(_masterVolume);
}

void AudioDevice::SetPaused(bool paused) { _core->SetPaused(paused); }

bool AudioDevice::paused() const { return _core->paused(); }

}  // namespace jw::audio

#pragma once
// Real playback through OpenAL Soft, captured by its wave-file output: a fixture that opens a
// device, plays voices on the wall clock and reads back what a player would have heard.

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Signals.h"
#include "WaveOutput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace jw::audio::test {

// Every device this test program opens writes here.
inline const WaveOutput kWave("jw-audio-wave");

inline constexpr float kLoud = 0.02f;  // a 0.5 tone arrives at about 0.25 RMS
inline constexpr float kQuiet = 0.003f;
// Where in the file an action lands, against the wall clock: a mixing period late, or early when
// the mixer thread was held up and catches up in a burst. Generous, for loaded CI machines.
inline constexpr double kWhen = 0.08;
inline constexpr double kHowLong = 0.025;

class WaveRecording : public ::testing::Test {
protected:
    void SetUp() override {
        _t0 = Clock::now();
        device = std::make_unique<AudioDevice>(AudioDevice::Options{});
        ASSERT_TRUE(device->hasOutput()) << "OpenAL Soft's wave output did not open";
    }
    AudioVoice& Voice(std::shared_ptr<AudioClip> clip) {
        voices.push_back(std::make_unique<AudioVoice>(*device));
        voices.back()->SetClip(std::move(clip));
        EXPECT_TRUE(voices.back()->audible());
        return *voices.back();
    }
    void At(double seconds) { std::this_thread::sleep_until(_t0 + std::chrono::duration<double>(seconds)); }
    // Seconds since the device opened, taken right after an action so a late wake-up is accounted.
    double Now() const { return std::chrono::duration<double>(Clock::now() - _t0).count(); }
    // Closes the device, which finishes the file, and reads what was played.
    Signal Recording() {
        voices.clear();
        device.reset();
        return ReadSignal(kWave.file);
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point _t0;
    std::unique_ptr<AudioDevice> device;
    std::vector<std::unique_ptr<AudioVoice>> voices;
};

}  // namespace jw::audio::test

#pragma once
// An engine with one scene, silent audio and recorded vibrations, and a clock the test advances
// frame by frame.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"

namespace jw::game::test {

class FeedbackFixture : public ::testing::Test {
protected:
    FeedbackFixture() {
        engine.SetRenderingEnabled(false);
        engine.Service<audio::AudioDevice>().Reopen({audio::AudioDevice::Options::Output::None});
        haptic = &engine.Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());
        engine.scenes().SetActiveScene(scene);
        Time::SetTimeScale(1.0f);
    }

    // Frames of `dt` seconds until `seconds` have passed.
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
    }

    static AssetRef<audio::AudioClip> Clip(const std::string& name, float seconds = 2.0f) {
        const int rate = 8000;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate), 1000);
        return AssetRef<audio::AudioClip>(name, audio::AudioClip::FromSamples(name, rate, 1, std::move(samples)));
    }

    Engine engine;
    Scene& scene = engine.scenes().CreateScene("feedback");
    haptics::RecordingHapticBackend* haptic = nullptr;
};

}  // namespace jw::game::test

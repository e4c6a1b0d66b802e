// The ambient music as a player hears it: the audio manager's sources played through OpenAL Soft's
// wave-file output while the engine runs in real time. The first change is silent for the two-second
// pause and then rises; the next fades the old track out, stops it and brings the new one up.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "Signals.h"
#include "WaveOutput.h"
#include "app/EngineSetup.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/SmoothSurroudings.h"

namespace jw::game::test {
namespace {

namespace fs = std::filesystem;

const audio::test::WaveOutput kWave("jw-ambient-wave");  // set up before main, see WaveOutput.h

constexpr double kWhen = 0.12;  // a mixing period and a frame, with room for a loaded machine

TEST(AmbientMusic, TheFirstTrackRisesAfterThePauseAndTheNextCrossFadesThroughSilence) {
    using Clock = std::chrono::steady_clock;
    auto engine = std::make_unique<Engine>();
    engine->SetRenderingEnabled(false);
    app::InstallEngine(*engine, {.audio = true});
    ASSERT_TRUE(engine->Service<audio::AudioDevice>().hasOutput()) << "OpenAL Soft's wave output did not open";
    const Clock::time_point t0 = Clock::now();
    auto now = [&t0] { return std::chrono::duration<double>(Clock::now() - t0).count(); };

    Scene& scene = engine->scenes().CreateScene("music");
    engine->scenes().SetActiveScene(scene);
    GameObject* go = scene.CreateGameObject("Audio");
    go->SetActive(false);
    auto* manager = go->AddComponent<AudioManager>();
    for (auto [name, hz] : {std::pair{"music_0", 440.0}, std::pair{"music_1", 660.0}})
        manager->sounds.push_back(
            Sound{name, AssetRef<audio::AudioClip>(name, audio::test::Tone(hz, 1.0)), 1.0f, 1.0f, true, {}});
    auto* ambient = go->AddComponent<SmoothSurroudings>();
    go->SetActive(true);

    // Frames of 20 ms of game time, each at its moment of real time.
    double frameAt = 0.0;
    auto runUntil = [&](double seconds) {
        while (frameAt < seconds) {
            frameAt += 0.02;
            std::this_thread::sleep_until(t0 + std::chrono::duration<double>(frameAt));
            engine->Frame(0.02f);
        }
    };
    runUntil(0.2);
    manager->SmoothSound("music_0");
    const double first = now();
    runUntil(4.6);
    EXPECT_EQ(ambient->soundPlaying, "music_0");
    EXPECT_FALSE(ambient->soundUp) << "the rise is over";
    EXPECT_NEAR(ambient->volume, 0.25f, 0.0031f) << "one frame's step at most above the top";
    manager->SmoothSound("music_1");
    const double second = now();
    runUntil(9.2);
    engine->ApplicationQuit();
    engine.reset();  // closes the device, which finishes the file
    AudioManager::instance = nullptr;

    const audio::test::Signal rec = audio::test::ReadSignal(kWave.file);
    ASSERT_GT(rec.seconds(), 9.0);
    auto a = [&rec](double from, double to) { return rec.ToneLevel(440, from, to); };
    auto b = [&rec](double from, double to) { return rec.ToneLevel(660, from, to); };

    // Nothing plays through the first pause; the track then rises for about 1.7 s and holds.
    EXPECT_LT(rec.Rms(0.0, first + 2.0 - kWhen), 0.002f);
    const double up = first + 2.0;
    const float top = a(up + 2.0, second - 0.1);
    EXPECT_GT(top, 0.04f);
    EXPECT_LT(a(up + kWhen, up + 0.4), top * 0.3f);
    EXPECT_GT(a(up + 0.7, up + 0.9), top * 0.35f);
    EXPECT_LT(a(up + 0.7, up + 0.9), top * 0.65f);
    EXPECT_GT(a(up + 1.8, up + 1.95), top * 0.93f);

    // The second request fades the first track from its top to silence within the pause...
    EXPECT_GT(a(second + kWhen, second + 0.3), top * 0.8f);
    EXPECT_LT(a(second + 0.75, second + 0.95), top * 0.6f);
    EXPECT_LT(a(second + 1.75 + kWhen, second + 2.0 - kWhen), top * 0.05f);
    EXPECT_LT(b(second, second + 2.0 - kWhen), top * 0.05f) << "the next track waits for the pause";
    // ...then stops it and brings the new track up from nothing to the same level.
    const double next = second + 2.0;
    EXPECT_LT(a(next + kWhen, next + 2.0), top * 0.05f);
    EXPECT_LT(b(next + kWhen, next + 0.4), top * 0.3f);
    EXPECT_NEAR(b(next + 2.0, 9.1) / top, 1.0f, 0.15f);
}

}  // namespace
}  // namespace jw::game::test

// The audio-source component inside a running engine, on a silent device timed by the engine's
// unscaled clock: what the game's sound registry relies on.

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Signals.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace jw::audio {
namespace {

// Plays sources on a device with no output whose clock moves with the engine's frames, so seconds
// of sound pass without waiting for them.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Service<AudioDevice>().Reopen({AudioDevice::Options::Output::None, "", {}}); }
    // Returns a source with its clip set but not started. The scene's object owns it, so the
    // reference dies with that object.
    AudioSource& Source(double seconds, const char* name = "speaker") {
        auto* source = scene.CreateGameObject(name)->AddComponent<AudioSource>();
        source->SetClip(test::Tone(440, seconds));
        return *source;
    }
    void Run(double seconds) {
        // Adding 0.05 repeatedly gathers rounding error; the small margin keeps a sum just below
        // the target from adding a frame. Run(0.9) is 18 frames.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) engine.Frame(0.05f);
    }
    // Must stay declared before scene, whose initialiser uses it.
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("test");
};

TEST_F(AudioSourceTest, SoundsKeepPlayingWhileTheGameIsPausedByTimeScale) {
    AudioSource& source = Source(1.0);
    engine.Frame(0.05f);
    source.Play();
    Time::SetTimeScale(0.0f);
    Run(0.9);
    EXPECT_TRUE(source.isPlaying());
    // On scaled time the position would still be 0; 18 unscaled frames of 0.05 s bring it to 0.9.
    EXPECT_NEAR(source.time(), 0.9, 0.01);
    // This makes 1.1 s in all, past the end of the one-second clip.
    Run(0.2);
    EXPECT_FALSE(source.isPlaying());
    // The time scale is static and would otherwise carry over into later tests.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, ManySourcesPlayAtOnceEachWithItsOwnSettings) {
    AudioSource& a = Source(1.0, "a");
    AudioSource& b = Source(1.0, "b");
    AudioSource& c = Source(0.3, "c");
    b.SetPitch(2.0f);
    c.SetLoop(true);
    for (auto* s : {&a, &b, &c}) s->Play();
    // At double pitch b needs only 0.5 s and is over, while c has gone round its 0.3 s clip about
    // twice.
    Run(0.6);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying()) << "twice as fast, half as long";
    EXPECT_TRUE(c.isPlaying());
    a.Play();  // from the beginning again
    // Restarted, a is 0.6 s into its clip. Had Play merely carried on, it would have reached 1.2 s
    // and ended.
    Run(0.6);
    EXPECT_TRUE(a.isPlaying());
    c.Stop();
    EXPECT_FALSE(c.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceIsQuietAndDisablingOrDestroyingStopsIt) {
    test::LogCapture log;
    AudioSource& source = Source(5.0);
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.Count("warning", "disabled audio source"), 1);

    source.SetEnabled(true);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // The component itself stays enabled here; deactivating its object is enough to stop the
    // sound.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());

    source.gameObject().SetActive(true);
    source.Play();
    Destroy(&source.gameObject());
    // A frame runs before the lookup so that the destruction has taken effect. The source
    // reference must not be used after this.
    engine.Frame(0.05f);
    EXPECT_EQ(scene.Find("speaker"), nullptr);
}

TEST_F(AudioSourceTest, ClonesCarryTheSettingsAndPlayOnTheirOwn) {
    AudioSource& original = Source(1.0);
    original.SetVolume(0.25f);
    original.SetPitch(0.5f);
    original.SetLoop(true);
    AudioSource* copy = Instantiate(original.gameObject()).GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip(), original.clip());
    EXPECT_EQ(copy->volume(), 0.25f);
    EXPECT_EQ(copy->pitch(), 0.5f);
    EXPECT_TRUE(copy->loop());
    copy->Play();
    EXPECT_TRUE(copy->isPlaying());
    // Settings are copied, but playback belongs to each source, so starting the copy leaves the
    // original silent.
    EXPECT_FALSE(original.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndMasterVolumeOutlivesTheScene) {
    GameObject* go = scene.CreateGameObject("ambience");
    // The object is inactive while the source is set up, so the clip and the play-on-awake flag
    // are in place by the time it is enabled.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(test::Tone(220, 2.0));
    source->SetPlayOnAwake(true);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    engine.Service<AudioDevice>().SetMasterVolume(0.0f);
    Scene& next = engine.scenes().CreateScene("next");
    engine.scenes().UnloadScene(scene);
    engine.Frame(0.05f);
    // The volume belongs to the device, so unloading the scene that was playing does not reset it.
    EXPECT_EQ(engine.Service<AudioDevice>().masterVolume(), 0.0f);
    auto* later = next.CreateGameObject("later")->AddComponent<AudioSource>();
    later->SetClip(test::Tone(220, 1.0));
    later->Play();
    EXPECT_TRUE(later->isPlaying()) << "silenced sounds still run";
}

TEST(AudioTypes, SceneFilesCanNameTheAudioSource) {
    Engine engine;
    ComponentRegistry& registry = engine.registry();
    Install(engine);
    auto made = registry.Create("AudioSource");
    ASSERT_NE(made, nullptr);
    // Create returns a base pointer, so the cast confirms that the name gives the real type.
    EXPECT_NE(dynamic_cast<AudioSource*>(made.get()), nullptr);
}

}  // namespace
}  // namespace jw::audio

// The sound registry: first entry wins, restart rules, random variants, the throttled sounds, the
// temporary mute, one surviving manager, and the one warning it gives.

#include "FeedbackFixture.h"
#include "LogLines.h"

#include "engine/core/ObjectApi.h"
#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "game/feedback/AudioManager.h"

namespace jw::game::test {
namespace {

// MakeManager builds a manager with one entry per given name, the tests call it by sound name, and
// Source shows what happened to the audio source behind each entry. Run moves the clock forward
// for the sounds, the throttle and the mute. AudioManager::instance is static and admits one
// manager at a time, so a test that makes a second one is testing exactly that rule.
class AudioManagerTest : public FeedbackFixture {
protected:
    AudioManager& MakeManager(std::vector<std::string> names) {
        GameObject* go = scene.CreateGameObject("Audio");
        // The object stays inactive while the list is filled, so the manager wakes with all its
        // entries in place. No source is assigned here, yet Source dereferences one, so it may be
        // called only after the activation below.
        go->SetActive(false);
        auto* m = go->AddComponent<AudioManager>();
        for (const auto& n : names) m->sounds.push_back(Sound{n, Clip(n), 1.0f, 1.0f, false, {}});
        go->SetActive(true);
        return *m;
    }
    static audio::AudioSource& Source(AudioManager& m, std::size_t i) { return *m.sounds.at(i).source; }
};

TEST_F(AudioManagerTest, TheFirstOfTwoEntriesWithOneNameIsTheOnlyOneUsed) {
    AudioManager& m = MakeManager({"merge", "merge"});
    m.Play("merge", false);
    m.Volume("merge", 0.3f);
    EXPECT_TRUE(Source(m, 0).isPlaying());
    EXPECT_FLOAT_EQ(Source(m, 0).volume(), 0.3f);
    EXPECT_FALSE(Source(m, 1).isPlaying());
    // The second entry keeps its starting volume of 1.0, which shows that the call did not reach
    // both entries of that name.
    EXPECT_FLOAT_EQ(Source(m, 1).volume(), 1.0f);
    m.Stop("merge");
    EXPECT_FALSE(Source(m, 0).isPlaying());
}

TEST_F(AudioManagerTest, PlayRestartsUnlessAskedToLeaveAPlayingSoundAlone) {
    AudioManager& m = MakeManager({"phrase"});
    m.Play("phrase", false);
    Run(0.5f);
    const double into = Source(m, 0).time();
    // Being well past 0.2 s keeps the two outcomes apart: a sound left alone stays at or beyond
    // this point, a restarted one falls below 0.1 s.
    ASSERT_GT(into, 0.2);
    m.Play("phrase", true);
    EXPECT_GE(Source(m, 0).time(), into);
    m.Play("phrase", false);
    EXPECT_LT(Source(m, 0).time(), 0.1);
}

TEST_F(AudioManagerTest, PlayRandomPlaysExactlyOneVariantAndAMissingOneIsSilent) {
    AudioManager& m = MakeManager({"win_0", "win_1", "win_2"});
    int seen[3] = {0, 0, 0};
    for (int round = 0; round < 30; ++round) {
        // A variant still sounding from the round before would be counted as a second one.
        for (std::size_t i = 0; i < 3; ++i) Source(m, i).Stop();
        m.PlayRandom(3, "win_", false);
        int playing = 0;
        for (std::size_t i = 0; i < 3; ++i)
            if (Source(m, i).isPlaying()) ++playing, ++seen[i];
        EXPECT_EQ(playing, 1);
    }
    // If the choice is even, one given variant stays unheard through 30 rounds with a chance of
    // (2/3)^30, about 1 in 190,000.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);

    for (std::size_t i = 0; i < 3; ++i) Source(m, i).Stop();
    m.PlayRandom(5, "missing_", false);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(Source(m, i).isPlaying());
}

TEST_F(AudioManagerTest, OnlyPitchWarnsAboutAnUnknownNameAndWithTheExactText) {
    AudioManager& m = MakeManager({"merge"});
    LogLines log;
    m.Play("nope", false);
    m.Stop("nope");
    m.Volume("nope", 0.5f);
    EXPECT_EQ(log.Total(), 0);
    m.Pitch("nope", 2.0f);
    EXPECT_EQ(log.Exactly("warning", "Звук: nope не найден!"), 1);
    m.Pitch("merge", 2.0f);
    EXPECT_FLOAT_EQ(Source(m, 0).pitch(), 2.0f);
    // Still the single warning from before: setting the pitch of a known sound logs nothing.
    EXPECT_EQ(log.Total(), 1);
}

TEST_F(AudioManagerTest, AThrottledSoundPlaysOncePerSecondOfGameTime) {
    AudioManager& m = MakeManager({"trap_player_hit_0", "trap_player_hit_1", "trap_player_hit_2"});
    auto playing = [&] {
        int n = 0;
        for (std::size_t i = 0; i < 3; ++i) n += Source(m, i).isPlaying() ? 1 : 0;
        return n;
    };
    m.SoundPlayerHit();
    EXPECT_EQ(playing(), 1);
    // Stopped by hand, so that the next count shows only what the next call started.
    for (std::size_t i = 0; i < 3; ++i) Source(m, i).Stop();
    Run(0.5f);
    m.SoundPlayerHit();
    EXPECT_EQ(playing(), 0) << "dropped inside the window";
    // A pause holds the window open.
    Time::SetTimeScale(0.0f);
    Run(2.0f);
    m.SoundPlayerHit();
    EXPECT_EQ(playing(), 0);
    Time::SetTimeScale(1.0f);
    // Game time since the first hit is now 0.5 + 0 + 0.6 = 1.1 s, just past the window. The
    // dropped calls must not open a new window, or this hit would come only 0.6 s after the last
    // one and be dropped too.
    Run(0.6f);
    m.SoundPlayerHit();
    EXPECT_EQ(playing(), 1);
}

// The mute ends where the player's sound switch stands: a switch turned off stays off.
TEST_F(AudioManagerTest, TheTemporaryMuteEndsAtTheVolumeTheSoundSwitchChose) {
    AudioManager& m = MakeManager({});
    auto& device = engine.Service<audio::AudioDevice>();
    for (int soundOn : {1, 0}) {
        SCOPED_TRACE(soundOn);
        storage::Prefs::Instance().SetInt("is_sound_on", soundOn);
        device.SetMasterVolume(static_cast<float>(soundOn));
        m.SoundsDelay(1.0f);
        EXPECT_FLOAT_EQ(device.masterVolume(), 0.0f);
        Run(0.5f);
        EXPECT_FLOAT_EQ(device.masterVolume(), 0.0f);
        // 1.1 s in all, past the 1 s mute. With the switch off the volume is 0 throughout, and the
        // check is that the end of the mute does not raise it to 1.
        Run(0.6f);
        EXPECT_FLOAT_EQ(device.masterVolume(), static_cast<float>(soundOn));
    }
    // The loop leaves the switch at 0 in the shared preferences, where later tests would find it.
    storage::Prefs::Instance().DeleteKey("is_sound_on");
}

TEST_F(AudioManagerTest, ALaterManagerGivesWayAndCallsStillReachTheFirst) {
    AudioManager& first = MakeManager({"merge"});
    AudioManager& second = MakeManager({"merge"});
    GameObject* secondObject = &second.gameObject();
    EXPECT_EQ(AudioManager::instance.Get(), &first);
    EXPECT_TRUE(secondObject->IsDestroying());
    // The second object is only marked for destruction until a frame runs. After this line neither
    // second nor secondObject may be used, and the instance must still point to the first manager.
    engine.Frame(0.02f);
    AudioManager::instance->Play("merge", false);
    EXPECT_TRUE(Source(first, 0).isPlaying());
    // The survivor lives in the scene that outlasts scene loads.
    EXPECT_EQ(&first.gameObject().scene(), &engine.scenes().persistentScene());
}

}  // namespace
}  // namespace jw::game::test

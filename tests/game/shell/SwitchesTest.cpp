// The sound and vibration switches: what a fresh install shows, a press and a second press, the
// choice held across a scene load and a restart of the app, and sound that is silenced, not stopped.

#include "ShellFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/Image.h"
#include "game/shell/BtnSound.h"
#include "game/shell/BtnVibro.h"

namespace jw::game::test {
namespace {

// Presses the sound and vibration buttons and checks the picture shown, the state of the engine's
// service and the number kept in storage::Prefs. On is picture 0 and stored 1; off is picture 1
// and stored 0. Sound is switched by the audio device's master volume, so sources keep playing at
// volume 0. A button applies the stored choice when it starts, so after a scene load or a restart
// new buttons are made before the choice is checked.
class SwitchesTest : public ShellFixture {
protected:
    static AssetRef<render::Texture> Picture(const std::string& name) {
        return {name, assets::AssetRegistry::Get().Find<render::Texture>(name)};
    }
    // Fills the image and both pictures before the object is switched on, so the button has them
    // when it starts. The on picture must come first, since Shown returns the index.
    template <class Btn> Btn& MakeButton(const std::string& kind) {
        GameObject& go = Make("Btn_" + kind);
        auto* image = go.AddComponent<ui::Image>();
        auto* btn = go.AddComponent<Btn>();
        btn->img = image;
        btn->btnSprite = {Picture("shell_" + kind + "_on"), Picture("shell_" + kind + "_off")};
        go.SetActive(true);
        Run(0.02f);  // its start
        return *btn;
    }
    // 0 or 1: which of its two pictures the button shows.
    template <class Btn> static int Shown(const Btn& b) {
        const auto& sprite = b.img->sprite();
        if (sprite == b.btnSprite[0]) return 0;
        if (sprite == b.btnSprite[1]) return 1;
        // Neither picture, so a comparison with 0 or 1 fails.
        return -1;
    }
    float Master() { return engine->Service<audio::AudioDevice>().masterVolume(); }
    // The default of -1 tells a key never stored from a stored 0.
    static int Stored(const char* key) { return storage::Prefs::Instance().GetInt(key, -1); }
    bool VibrationEnabled() { return engine->Service<haptics::Haptics>().enabled(); }
};

TEST_F(SwitchesTest, TheFourPicturesAreDistinctSquaresWithSomethingDrawn) {
    std::vector<const render::Texture*> seen;
    for (const char* name : {"shell_sound_on", "shell_sound_off", "shell_vibro_on", "shell_vibro_off"}) {
        auto t = assets::AssetRegistry::Get().Find<render::Texture>(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->width(), t->height());
        int opaque = 0;
        // Reads every fourth byte, the alpha of a four-byte pixel. A 64 × 64 picture would need
        // more than 204 and fewer than 2048 pixels above 128.
        for (std::size_t i = 3; i < t->pixels().size(); i += 4) opaque += t->pixels()[i] > 128;
        const int total = t->width() * t->height();
        EXPECT_GT(opaque, total / 20) << name;
        EXPECT_LT(opaque, total / 2) << name;
        seen.push_back(t.get());
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i]->pixels(), seen[j]->pixels());
}

TEST_F(SwitchesTest, AFreshInstallShowsBothOnAndTwoPressesComeBackToIt) {
    MakeHaptics();
    BtnSound& sound = MakeButton<BtnSound>("sound");
    BtnVibro& vibro = MakeButton<BtnVibro>("vibro");
    EXPECT_EQ(Shown(sound), 0);
    EXPECT_EQ(Shown(vibro), 0);
    EXPECT_FLOAT_EQ(Master(), 1.0f);
    EXPECT_TRUE(VibrationEnabled());

    sound.BtnSoundOnOff();
    EXPECT_EQ(Shown(sound), 1);
    EXPECT_FLOAT_EQ(Master(), 0.0f);
    EXPECT_EQ(Stored("is_sound_on"), 0);
    sound.BtnSoundOnOff();
    EXPECT_EQ(Shown(sound), 0);
    EXPECT_FLOAT_EQ(Master(), 1.0f);
    EXPECT_EQ(Stored("is_sound_on"), 1);
}

TEST_F(SwitchesTest, SwitchingVibrationOnTapsOnceAndSwitchingItOffDoesNot) {
    MakeHaptics();
    BtnVibro& vibro = MakeButton<BtnVibro>("vibro");
    // Drops whatever was played while the button was made, so the counts below come from the
    // presses alone.
    haptic->played.clear();
    vibro.BtnVibroOnOff();
    EXPECT_EQ(Shown(vibro), 1);
    EXPECT_FALSE(VibrationEnabled());
    EXPECT_EQ(Stored("is_vibro_on"), 0);
    EXPECT_TRUE(haptic->played.empty()) << "switched off: no tap";
    vibro.BtnVibroOnOff();
    EXPECT_EQ(Shown(vibro), 0);
    EXPECT_TRUE(VibrationEnabled());
    EXPECT_EQ(Stored("is_vibro_on"), 1);
    EXPECT_EQ(haptic->played.size(), 1u) << "switched on: one light tap";
}

TEST_F(SwitchesTest, TheChoiceHoldsAcrossASceneLoadAndARestart) {
    MakeHaptics();
    MakeButton<BtnSound>("sound").BtnSoundOnOff();
    MakeButton<BtnVibro>("vibro").BtnVibroOnOff();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "scene load" : "restart");
        if (round == 0) LoadFreshScene();
        else RestartApp();
        // The scene load keeps the engine's volume at 0, while the restart brings it back to 1
        // until the button's start applies the stored choice.
        EXPECT_FLOAT_EQ(Master(), round == 0 ? 0.0f : 1.0f) << "before the new scene's button starts";
        MakeHaptics();
        BtnSound& sound = MakeButton<BtnSound>("sound");
        BtnVibro& vibro = MakeButton<BtnVibro>("vibro");
        EXPECT_EQ(Shown(sound), 1);
        EXPECT_EQ(Shown(vibro), 1);
        EXPECT_FLOAT_EQ(Master(), 0.0f);
        EXPECT_FALSE(VibrationEnabled());
    }
}

TEST_F(SwitchesTest, SoundsPlayingWhenSoundGoesOffRunOnSilentlyAndAreHeardAgainFromWhereTheyGot) {
    GameObject& go = Make("Source");
    auto* source = go.AddComponent<audio::AudioSource>();
    // Five seconds of mono sound at 8000 samples a second, so the 1.5 seconds run below cannot
    // reach its end.
    std::vector<std::int16_t> samples(8000 * 5, 1000);
    source->SetClip(audio::AudioClip::FromSamples("long", 8000, 1, std::move(samples)));
    go.SetActive(true);
    BtnSound& sound = MakeButton<BtnSound>("sound");
    source->Play();
    Run(0.5f);
    sound.BtnSoundOnOff();
    Run(1.0f);
    EXPECT_TRUE(source->isPlaying());
    // 0.5 s heard plus 1 s silent; a source paused by the switch would still stand near 0.5.
    EXPECT_NEAR(source->time(), 1.5, 0.1);
    sound.BtnSoundOnOff();
    EXPECT_FLOAT_EQ(Master(), 1.0f);
    EXPECT_TRUE(source->isPlaying());
    // No time has run since the press, so a clip started afresh would show here as a time near 0.
    EXPECT_NEAR(source->time(), 1.5, 0.1);
}

// A temporary mute that ends while the player has sound switched off leaves it off.
TEST_F(SwitchesTest, ATemporaryMuteDoesNotUndoTheSoundSwitch) {
    GameObject& go = Make("Audio");
    auto* manager = go.AddComponent<AudioManager>();
    go.SetActive(true);
    BtnSound& sound = MakeButton<BtnSound>("sound");
    sound.BtnSoundOnOff();
    manager->SoundsDelay(0.5f);
    // Runs past the end of the 0.5 s mute, the moment at which the volume could come back.
    Run(1.0f);
    EXPECT_FLOAT_EQ(Master(), 0.0f);
    EXPECT_EQ(Shown(sound), 1);
}

}  // namespace
}  // namespace jw::game::test

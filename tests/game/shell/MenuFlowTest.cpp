// The shipped menu and drag-and-drop scenes played headless: the menu shows each mechanic's level
// and opens its scene through the picker, the one audio manager carries on, the shell is on the
// mechanic scene (home, wallet with its reward, the level's hint, switches) and Escape comes back;
// every bound call resolves.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Text.h"
#include "game/analytics/AllAnalytics.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/PlayHaptic.h"
#include "game/feedback/SmoothSurroudings.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/shell/BtnSound.h"

namespace jw::game::test {
namespace {

// Plays the shipped scenes by build index in an engine that draws nothing and opens no sound
// output, and judges them by labels, active flags, stored values and the single instances. A test
// stores its starting values, loads a scene, runs frames, then presses buttons found by path and
// runs frames again so that the scene change takes place. Objects are looked up in whichever scene
// is active, so they must be found again after each change. The stored values, analytics and
// feedback instances are shared by the whole process, so the constructor sets up fresh ones and
// the destructor clears what would outlive the engine.
class MenuFlowTest : public ::testing::Test {
protected:
    MenuFlowTest() {
        dataDir = Paths::DataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        // A parameterised test's name contains a slash, as in "Name/0", so the path can be two
        // levels deep and both have to be created.
        std::filesystem::create_directories(dataDir);
        // Made only after the old directory is gone, so no value stored by an earlier run is read
        // back.
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dataDir));
        analytics::AnalyticsOptions options;
        options.dataDir = dataDir;
        analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(options));
        engine = std::make_unique<Engine>();
        engine->SetRenderingEnabled(false);
        app::InstallEngine(*engine, {.audio = false});
        engine->Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());
    }
    ~MenuFlowTest() override {
        engine->ApplicationQuit();
        engine.reset();
        analytics::Analytics::SetInstance(nullptr);
        // These pointers are static and outlive the engine. Left set, they would answer in the
        // next test for objects that went with this one.
        AudioManager::instance = nullptr;
        PlayHaptic::instance = nullptr;
        AllAnalytics::instance = nullptr;
    }
    void Run(float seconds) {
        // The small margin absorbs the rounding of adding 0.02 over and over: Run(0.1f) gives five
        // frames, at 0 to 0.08, and not a sixth at a sum just under 0.1.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) engine->Frame(0.02f);
    }
    void PressEscape() {
        input::Input::Get().KeyChanged(input::Key::Escape, true);
        // Five frames with the key down and then two with it up, so the following call counts as a
        // new press and not as the same one held on.
        Run(0.1f);
        input::Input::Get().KeyChanged(input::Key::Escape, false);
        Run(0.04f);
    }
    Scene& Active() { return engine->scenes().activeScene(); }
    GameObject& Find(const std::string& path) {
        GameObject* go = Active().Find(path);
        // Throws because a helper that returns a reference has no null to give back. The test
        // framework reports the exception, with the path, as a failure of this test alone.
        if (!go) throw std::runtime_error("no object at '" + path + "'");
        return *go;
    }
    std::string Label(const std::string& path) { return Find(path).GetComponent<ui::Text>()->text(); }
    // Every call bound to a button or a key in the open scene names a method that exists.
    void ExpectEveryBindingResolves() {
        int checked = 0;
        for (auto* b : Active().FindObjectsOfType<ui::Button>(true)) {
            // Each problem is added as a failure of its own without stopping, so one run lists all
            // the broken bindings of the scene.
            for (const auto& problem : b->onClick().Problems())
                ADD_FAILURE() << b->gameObject().Path() << ": " << problem;
            ++checked;
        }
        for (auto* k : Active().FindObjectsOfType<ui::KeyShortcut>(true))
            for (const auto& problem : k->onPressed().Problems())
                ADD_FAILURE() << k->gameObject().Path() << ": " << problem;
        // A scene in which no button was found would have no problems either, so an empty search
        // has to fail. Only buttons are counted, not key shortcuts.
        EXPECT_GT(checked, 0);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
};

TEST_F(MenuFlowTest, TheMenuOpensDropWhereTheShellHintsRewardsAndComesBack) {
    // Stored before the scene loads, so the menu has the numbers to show when it wakes. The suffix
    // 1 is the drop mechanic's, as its card's "LEVEL 2" confirms.
    storage::Prefs::Instance().SetInt("Global Level ID_1", 2);
    storage::Prefs::Instance().SetInt("CoinsCount", 250);
    engine->scenes().LoadSceneNow(0);
    Run(0.1f);
    ASSERT_NE(Active().Find("Canvas/Safe/Mechanics"), nullptr) << "build index 0 is the menu";
    EXPECT_EQ(Label("Canvas/Safe/Mechanics/Drop/Level"), "LEVEL 2");
    EXPECT_EQ(Label("Canvas/Safe/Wallet/Count"), "250");
    ExpectEveryBindingResolves();
    // Kept to compare by address later: the same pointer after a scene change means the same
    // manager, not a new one set up alike.
    AudioManager* menuAudio = AudioManager::instance.Get();
    ASSERT_NE(menuAudio, nullptr);

    // Sound off in the menu stays off in the mechanic scene.
    Find("Canvas/Safe/Btn_sound").GetComponent<ui::Button>()->Press();
    Find("Canvas/Safe/Mechanics/Drop").GetComponent<ui::Button>()->Press();
    Run(0.5f);
    ASSERT_NE(Active().Find("Levels"), nullptr) << "the drop scene is open";
    EXPECT_EQ(AudioManager::instance.Get(), menuAudio) << "the menu's audio manager lives on";
    // The surviving manager is not part of the newly opened scene, so the search there must find
    // none. A result of 1 would mean that the scene's own copy had stayed.
    EXPECT_EQ(Active().FindObjectsOfType<AudioManager>().size(), 0u) << "the scene's own gave way";
    EXPECT_FLOAT_EQ(engine->Service<audio::AudioDevice>().masterVolume(), 0.0f);
    EXPECT_EQ(Label("Shell/Safe/Wallet/Count"), "250");
    EXPECT_TRUE(Find("Shell/Safe/Home").activeInHierarchy());
    ExpectEveryBindingResolves();
    // Play starts the hint of the level the player is on (the second) over the arena; it goes
    // after its time.
    Find("Canvas/Screens/Start/Card/Play").GetComponent<ui::Button>()->Press();
    Run(1.0f);
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Global Level ID", 0), 2);
    EXPECT_TRUE(Find("Shell/Hints/Hint2").activeSelf());
    EXPECT_FALSE(Find("Shell/Hints/Hint1").activeSelf());
    Run(5.0f);
    EXPECT_FALSE(Find("Shell/Hints/Hint2").activeSelf());
    // The win pays by its stars as it is shown, once: every move left is three stars, 150 coins,
    // and the best of the level is kept under its index in the list (the first: only the shown
    // level number was stored).
    // The coins are seen arriving: the wallet and the win's "+150" count up together.
    Active().FindObjectOfType<ScreenSwithcer>()->ShowWinScreen();
    Run(0.1f);
    // A tenth of a second into the count from 250 to 250 + 150 = 400, so the label has to be
    // strictly between the two.
    const int midway = std::stoi(Label("Shell/Safe/Wallet/Count"));
    EXPECT_GT(midway, 250);
    EXPECT_LT(midway, 400);
    EXPECT_NE(Label("Canvas/Screens/Win/Stars/Coins"), "+150");
    // The stored sum does not wait for the animation, so leaving in the middle of the count loses
    // no coins.
    EXPECT_EQ(storage::Prefs::Instance().GetInt("CoinsCount", 0), 400) << "the sum is stored at once";
    Run(1.0f);
    EXPECT_EQ(Label("Shell/Safe/Wallet/Count"), "400");
    EXPECT_EQ(Label("Canvas/Screens/Win/Stars/Coins"), "+150");
    // The key joins the mechanic's number, 1, and the level's index in the list, 0.
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Stars_1_0", 0), 3);
    Active().FindObjectOfType<ScreenSwithcer>()->ShowWinScreen();
    // The first count was over in little more than a second, so after this wait a second payment
    // would stand in full as 550.
    Run(3.2f);
    Find("Canvas/Screens/Win/Next").GetComponent<ui::Button>()->Press();
    EXPECT_EQ(Label("Shell/Safe/Wallet/Count"), "400") << "a win shown twice pays once";
    EXPECT_EQ(storage::Prefs::Instance().GetInt("CoinsCount", 0), 400);
    Find("Canvas/Pause").SetActive(true);
    Run(0.04f);
    auto* sound = Find("Canvas/Pause/Btn_sound").GetComponent<BtnSound>();
    // Picture 1 is the one for sound off. The switch was pressed in the menu, so this button, in
    // another scene, has to show the stored state.
    EXPECT_EQ(sound->img->sprite(), sound->btnSprite.at(1));

    Find("Canvas/Pause/Menu").GetComponent<ui::Button>()->Press();
    Run(0.1f);
    ASSERT_NE(Active().Find("Canvas/Safe/Mechanics"), nullptr) << "back at the menu, without a question";
    EXPECT_EQ(AudioManager::instance.Get(), menuAudio);
    // The time scale is global and survives a scene load, so a pause left in force would freeze
    // the menu too.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MenuFlowTest, EveryMechanicOpensFromItsCardWithTheShellAndEveryWayBackWorks) {
    engine->scenes().LoadSceneNow(0);
    Run(0.1f);
    const char* cards[] = {"Drop", "Slingshot", "Launcher", "Tap"};
    for (const char* card : cards) {
        // Four cards with two ways back make eight trips in one engine. Each starts from the menu
        // the last one returned to, so anything a trip leaves behind shows up in the next.
        for (bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(card) +
                         (byKey ? " and Escape, then the pause's menu button" : " and the home button"));
            Find(std::string("Canvas/Safe/Mechanics/") + card).GetComponent<ui::Button>()->Press();
            Run(0.3f);
            ASSERT_NE(Active().Find("Levels"), nullptr) << "a mechanic scene is open";
            ASSERT_NE(Active().Find("Shell/Safe/Home"), nullptr);
            ExpectEveryBindingResolves();
            if (byKey) {
                PressEscape();
                // Stops here if the panel is not open, because the press below is meant to go to a
                // button the player can reach.
                ASSERT_TRUE(Find("Canvas/Pause").activeSelf()) << "Escape pauses";
                Find("Canvas/Pause/Menu").GetComponent<ui::Button>()->Press();
                Run(0.1f);
            } else {
                Find("Shell/Safe/Home").GetComponent<ui::Button>()->Press();
                Run(0.1f);
            }
            ASSERT_NE(Active().Find("Canvas/Safe/Mechanics"), nullptr) << "back at the menu";
        }
    }
}

TEST_F(MenuFlowTest, TheMenuHasItsOwnTuneAndALevelsMusicTakesOverFromIt) {
    engine->scenes().LoadSceneNow(0);
    // Taken once and used across three scenes, which works because it sits on the audio manager
    // that lives through the loads.
    auto* ambient = AudioManager::instance->GetComponent<SmoothSurroudings>();
    ASSERT_NE(ambient, nullptr);
    // The music does not have to change in the frame the scene opens, so each check allows two and
    // a half seconds first.
    Run(2.5f);
    EXPECT_EQ(ambient->soundPlaying, "music_menu");
    Find("Canvas/Safe/Mechanics/Drop").GetComponent<ui::Button>()->Press();
    Run(2.5f);
    // Either level track is accepted, so the test does not depend on which one is picked.
    EXPECT_TRUE(ambient->soundPlaying == "music_0" || ambient->soundPlaying == "music_1") << ambient->soundPlaying;
    Find("Shell/Safe/Home").GetComponent<ui::Button>()->Press();
    Run(2.5f);
    EXPECT_EQ(ambient->soundPlaying, "music_menu") << "back on the menu, its tune again";
}

TEST_F(MenuFlowTest, EscapePausesAndResumesALevelAndOnTheMenuAsksBeforeQuitting) {
    engine->scenes().LoadSceneNow(0);
    Run(0.1f);
    PressEscape();
    ASSERT_TRUE(Find("Canvas/Quit").activeSelf()) << "the question";
    // The first Escape only opens the question; the request to quit is checked as unset until
    // Leave is pressed at the end.
    EXPECT_FALSE(engine->quitRequested());
    PressEscape();
    EXPECT_FALSE(Find("Canvas/Quit").activeSelf()) << "a second Escape takes it back";
    PressEscape();
    Find("Canvas/Quit/Card/Stay").GetComponent<ui::Button>()->Press();
    EXPECT_FALSE(Find("Canvas/Quit").activeSelf());
    EXPECT_FALSE(engine->quitRequested());

    Find("Canvas/Safe/Mechanics/Slingshot").GetComponent<ui::Button>()->Press();
    Run(0.3f);
    ASSERT_NE(Active().Find("Levels"), nullptr);
    // Two rounds, so that resuming is shown to leave a state from which the level can be paused
    // again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PressEscape();
        EXPECT_TRUE(Find("Canvas/Pause").activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        // Frames still run with the time scale at 0, so Escape has to be read without relying on
        // scaled time, or a paused level could not be resumed by key.
        PressEscape();
        EXPECT_FALSE(Find("Canvas/Pause").activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
    // The pause button and Escape share the one pause: Escape closes what the button opened.
    Find("Canvas/Screens/Start/Card/Play").GetComponent<ui::Button>()->Press();
    Run(0.1f);
    Find("Canvas/Screens/Game/Pause").GetComponent<ui::Button>()->Press();
    Run(0.04f);
    ASSERT_TRUE(Find("Canvas/Pause").activeSelf());
    PressEscape();
    EXPECT_FALSE(Find("Canvas/Pause").activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_NE(Active().Find("Levels"), nullptr) << "still in the level";

    Find("Shell/Safe/Home").GetComponent<ui::Button>()->Press();
    Run(0.1f);
    PressEscape();
    Find("Canvas/Quit/Card/Leave").GetComponent<ui::Button>()->Press();
    // Only the request is checked. Frames run here when the test asks for them, and the destructor
    // does the closing.
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuFlowTest, TheLevelFlagOpensTheNextMechanicAtThatLevelOnceAndLeavesTheSavedOneAlone) {
    // The saved index, 1, differs from the requested 3, so the level that opens tells which of the
    // two was used.
    storage::Prefs::Instance().SetInt("Level ID_1", 1);
    // Called before any level manager exists: the request is held statically until the next one
    // opens.
    LevelManager::StartNextAt(3);
    engine->scenes().LoadSceneNow(1);
    Run(0.1f);
    auto* manager = Active().FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CurrentLevelID(), 3);
    // The index counts from 0 and the title from 1, so index 3 reads "LEVEL 4".
    EXPECT_EQ(Label("Canvas/Title"), "LEVEL 4");
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Level ID_1", 0), 1) << "nothing saved by opening it";
    // The same scene again, with no new request: the first opening used it up, so the saved index
    // 1 applies.
    engine->scenes().LoadSceneNow(1);
    Run(0.1f);
    EXPECT_EQ(Active().FindObjectOfType<LevelManager>()->CurrentLevelID(), 1) << "once only";
}

// A scene opened first (as `--scene N` does, and a platform opening a mechanic directly) holds the
// switches' buttons in its pause panel, which is shut: the stored switches hold all the same.
class FirstScene : public MenuFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstScene, TheStoredSoundAndVibrationSwitchesHoldFromItsFirstFrame) {
    // Both switches are stored as off before the load, so the scene has to apply them itself
    // without any button being pressed.
    storage::Prefs::Instance().SetInt("is_sound_on", 0);
    storage::Prefs::Instance().SetInt("is_vibro_on", 0);
    engine->scenes().LoadSceneNow(GetParam());
    auto& device = engine->Service<audio::AudioDevice>();
    auto& haptics = engine->Service<haptics::Haptics>();
    // The checks come before the frame, so the first pass sees the state straight after loading,
    // when no frame has run yet. A switch applied one frame late would fail there.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(device.masterVolume(), 0.0f);
        EXPECT_FALSE(haptics.enabled());
        engine->Frame(0.02f);
    }
    Run(1.0f);
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.0f) << "through the level's start";
    EXPECT_FALSE(haptics.enabled());
}

// The values are build indices: 0 is the menu and 1 to 4 are the scenes after it. The list is
// fixed, so a scene added to the build needs its index added here.
INSTANTIATE_TEST_SUITE_P(EveryGameScene, FirstScene, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace jw::game::test

// The shipped slingshot, launcher and tap-to-throw scenes on the player's engine, headless: each
// starts its first level from the start screen, and one throw through the pointer lands in its arena.

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/PointerScript.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/mechanics/LetterMover.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Shipped {
    const char* scene;
    Mechanic mechanics;
    float gravity;
    // The throw: from the press point, the finger goes by this many pixels before it lifts.
    glm::vec2 pull;
};

// The player's engine on a fresh data folder, headless, with a pointer to play through.
class ShippedSceneRun {
public:
    ShippedSceneRun() {
        const auto dir = Paths::DataDir() / (std::string("throw-scene-") + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        Paths::SetDataDir(dir);
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
        analytics::AnalyticsOptions options;
        options.dataDir = dir;
        analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(options));
        engine = std::make_unique<Engine>();
        engine->SetRenderingEnabled(false);
        app::InstallEngine(*engine, {.audio = false});
        engine->Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());
        input::Screen::Get().SetSize(540, 960);
    }
    ~ShippedSceneRun() {
        engine->ApplicationQuit();
        engine.reset();
        analytics::Analytics::SetInstance(nullptr);
    }
    ShippedSceneRun(const ShippedSceneRun&) = delete;
    ShippedSceneRun& operator=(const ShippedSceneRun&) = delete;

    Scene& scene() { return engine->scenes().activeScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            pointer.Feed(input::Input::Get());
            engine->Frame(kFrame);
        }
    }
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    glm::vec2 Pixel(const std::string& path) {
        GameObject* go = scene().Find(path);
        if (!go) throw std::logic_error("no " + path);
        return go->GetComponent<ui::RectTransform>()->screenRect().center();
    }

    // Opens the scene and plays its first level until a letter is in hand.
    LetterMover& StartFirstLevel(const Shipped& s) {
        SceneManager& scenes = engine->scenes();
        int index = -1;
        for (std::size_t i = 0; i < scenes.buildList().size(); ++i)
            if (scenes.buildList()[i] == s.scene) index = static_cast<int>(i);
        if (index < 0) throw std::logic_error(std::string(s.scene) + " is not in the build list");
        scenes.LoadSceneNow(index);
        EXPECT_EQ(LetterHand::MechanicOf(scene()), s.mechanics);
        EXPECT_EQ(physics::Physics::gravity(), glm::vec3(0, s.gravity, 0));
        EXPECT_TRUE(Until([&] { return scene().Find("Canvas/Screens/Start")->activeInHierarchy(); }, 2.0f));
        pointer.Click(Pixel("Canvas/Screens/Start/Card/Play"));
        Frames(20);
        LetterMover& mover = *scene().FindObjectOfType<LetterMover>();
        EXPECT_TRUE(Until([&] { return mover.CurrentLetter() != nullptr; }, 3.0f));
        Frames(20);
        return mover;
    }
    // Throws the letter in hand, the finger going `pull` pixels from the press point before it
    // lifts; returns the thrown letter once the finger is up.
    Ref<JellyLetter> Throw(LetterMover& mover, glm::vec2 pull, glm::vec2 press = kPressPoint) {
        Ref<JellyLetter> letter = mover.CurrentLetter();
        pointer.Press(press);
        pointer.MoveTo(press + pull, 12);
        pointer.Wait(2);
        pointer.Release();
        EXPECT_TRUE(Until([&] { return pointer.Idle(); }, 2.0f));
        Frames(1);
        return letter;
    }
    // Where the letter first comes down to the floor after its flight.
    glm::vec3 FirstLanding(const Ref<JellyLetter>& letter) {
        const float startY = letter->transform().position().y;
        float lastY = startY;
        for (int i = 0; i < 240 && letter; ++i) {
            Frames(1);
            const glm::vec3 p = letter->transform().position();
            if (p.y < 1.0f && p.y <= lastY) return p;
            lastY = p.y;
        }
        return letter ? letter->transform().position() : glm::vec3(NAN);
    }

    static constexpr glm::vec2 kPressPoint{270.0f, 430.0f};
    std::unique_ptr<Engine> engine;
    PointerScript pointer;
    static inline int counter = 0;
};

class ShippedScene : public ::testing::TestWithParam<Shipped>, protected ShippedSceneRun {};

TEST_P(ShippedScene, TheFirstLevelStartsAndThrowsFromOneSpotLandInTheArena) {
    const Shipped& s = GetParam();
    LetterMover& mover = StartFirstLevel(s);
    ASSERT_NE(mover.CurrentLetter(), nullptr);
    if (s.mechanics == Mechanic::Sling) {
        EXPECT_TRUE(scene().Find("Canvas/Joystick")->activeInHierarchy()) << "shown for play";
    }
    LetterSpawner& spawner = *scene().FindObjectOfType<LetterSpawner>();
    const int moves = spawner.MoveCount();
    const glm::vec3 start = mover.CurrentLetter()->transform().position();
    // High on the screen, so that a second pull from where this one lifts stays on it.
    const glm::vec2 press{270.0f, 690.0f};
    Ref<JellyLetter> letter = Throw(mover, s.pull, press);
    EXPECT_EQ(spawner.MoveCount(), moves - 1);
    Frames(180);
    ASSERT_TRUE(letter);
    const glm::vec3 end = letter->transform().position();
    EXPECT_GT(end.z, start.z + 2.0f) << "thrown ahead";
    EXPECT_GT(end.y, -0.5f) << "on the arena's floor";
    EXPECT_LT(end.y, 3.0f);

    // The next press lands where the last one lifted, where the slingshot's stick rests between
    // throws: it reaches the mover all the same.
    ASSERT_TRUE(Until([&] { return mover.CurrentLetter() != nullptr; }, 3.0f));
    Frames(20);
    Throw(mover, s.pull, press + s.pull);
    EXPECT_EQ(spawner.MoveCount(), moves - 2);
}

// How far a throw goes is the player's to choose: a longer pull of the slingshot, a stronger
// launch, lands farther (the push of a throw is not cut short by the solver's top speed).
TEST(ShippedThrowRange, TheSlingshotsPullAndTheLaunchersStrengthSetTheRange) {
    struct Case {
        Shipped scene;
        glm::vec2 shortThrow, longThrow;
        float fartherBy;
    };
    for (const Case& c :
         {Case{{"scenes/sling.json", Mechanic::Sling, -20.0f, {}}, {0.0f, -60.0f}, {0.0f, -110.0f}, 2.5f},
          Case{{"scenes/launcher.json", Mechanic::Launcher, -70.0f, {}}, {0.0f, 0.0f}, {0.0f, -600.0f}, 3.0f}}) {
        float reach[2];
        for (int i = 0; i < 2; ++i) {
            ShippedSceneRun run;
            LetterMover& mover = run.StartFirstLevel(c.scene);
            ASSERT_NE(mover.CurrentLetter(), nullptr);
            const float z0 = mover.CurrentLetter()->transform().position().z;
            reach[i] = run.FirstLanding(run.Throw(mover, i == 0 ? c.shortThrow : c.longThrow)).z - z0;
        }
        EXPECT_GT(reach[1], reach[0] + c.fartherBy) << c.scene.scene << ": " << reach[0] << " then " << reach[1];
    }
}

// A new player's first level teaches the merge with the letters it brings: the start card and the
// first hint both name it ("G + G makes H" for a level that opens with G).
TEST(ShippedFirstLevel, ItsHintsNameTheMergeOfItsOwnLetters) {
    for (const char* file : {"scenes/drop.json", "scenes/sling.json", "scenes/launcher.json", "scenes/tap.json"}) {
        ShippedSceneRun run;
        SceneManager& scenes = run.engine->scenes();
        for (std::size_t i = 0; i < scenes.buildList().size(); ++i)
            if (scenes.buildList()[i] == file) scenes.LoadSceneNow(static_cast<int>(i));
        run.Frames(2);
        const Level* level = run.scene().FindObjectOfType<LevelManager>()->CurrentLevel();
        ASSERT_NE(level, nullptr) << file;
        const std::u16string sequence = level->Settings()->GetSpawnSequence();
        ASSERT_FALSE(sequence.empty()) << file;
        const char first = static_cast<char>(sequence[0]);
        const std::string merge = std::string(1, first) + " + " + first + " makes " + static_cast<char>(first + 1);
        for (const char* hint : {"Canvas/Screens/Start/Card/Hint", "Shell/Hints/Hint1/Card/Text"}) {
            GameObject* go = run.scene().Find(hint);
            ASSERT_NE(go, nullptr) << file << ": " << hint;
            EXPECT_NE(go->GetComponent<ui::Text>()->text().find(merge), std::string::npos)
                << file << ": " << hint << " reads \"" << go->GetComponent<ui::Text>()->text() << "\", not " << merge;
        }
    }
}

TEST(ShippedThrowLevels, EachThrowingMechanicHasItsLevelsAndEachPassesTheChecker) {
    Engine engine;
    engine.SetRenderingEnabled(false);
    app::InstallEngine(engine, {.audio = false});
    LevelChecker checker(engine);
    for (const char* mechanic : {"sling", "launcher", "tap"}) {
        const auto rows = checker.Check((Paths::ContentDir() / "templates" / "levels" / mechanic).string());
        EXPECT_GE(rows.size(), 25u) << mechanic;
        for (const auto& row : rows) {
            EXPECT_TRUE(row.errors.empty()) << row.file << ": " << (row.errors.empty() ? "" : row.errors.front());
            EXPECT_TRUE(row.fewestThrows && *row.Slack() >= 0) << row.file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mechanics, ShippedScene,
                         ::testing::Values(Shipped{"scenes/sling.json", Mechanic::Sling, -20.0f, {0.0f, -260.0f}},
                                           Shipped{"scenes/launcher.json", Mechanic::Launcher, -70.0f, {0.0f, 0.0f}},
                                           Shipped{"scenes/tap.json", Mechanic::Tap, -20.0f, {0.0f, 0.0f}}),
                         [](const auto& param) { return std::to_string(StoredNumber(param.param.mechanics)); });

}  // namespace
}  // namespace jw::game::test

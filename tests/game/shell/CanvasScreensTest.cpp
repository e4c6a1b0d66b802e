// The simpler screen layer laid over the level-flow scene: each result is reported twice (by the
// layer and by the screen's own enabling), the start is reported again on the way back, and the
// restart button does nothing while the win screen is up.

#include <filesystem>

#include <gtest/gtest.h>

#include "FlowScene.h"
#include "ShellFixture.h"
#include "engine/core/Paths.h"
#include "engine/ui/Button.h"
#include "game/levels/GameScreen.h"
#include "game/levels/LoseScreen.h"
#include "game/levels/StartScreen.h"
#include "game/levels/WinScreen.h"
#include "game/shell/CanvasButtons.h"
#include "game/shell/CanvasScreens.h"
#include "game/shell/TutorialLevelSync.h"

namespace jw::game::test {
namespace {

// Lays a CanvasScreens and its CanvasButtons over a one-level flow scene and checks which events
// and which canvas objects follow from a press or a direct call. Press fires the button under
// Shell that is named after a CanvasButtons field, and NewEvents returns only what was reported
// since it was last read. A test must therefore read and drop the events of its setup steps before
// the step it measures. The constructor leaves the start screen open and the count of seen events
// past the scene's own startup.
class CanvasScreensTest : public ::testing::Test {
protected:
    CanvasScreensTest()
        : flow(Paths::DataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name(),
               FlowOptions{.levels = {LevelSpec{.name = "one", .goalWord = "B"}}}) {
        flow.Run(0.1f);
        Scene& scene = flow.scene();
        GameObject* go = scene.CreateGameObject("Shell");
        // Inactive while the references are filled in, so the components wake with their screens
        // and buttons already set.
        go->SetActive(false);
        screens = go->AddComponent<CanvasScreens>();
        SetRef(*screens, "_startScreen", flow.Find("Canvas/Start").GetComponent<StartScreen>());
        SetRef(*screens, "_gameScreen", flow.Find("Canvas/Game").GetComponent<GameScreen>());
        SetRef(*screens, "_winScreen", flow.Find("Canvas/Win").GetComponent<WinScreen>());
        SetRef(*screens, "_loseScreen", flow.Find("Canvas/Lose").GetComponent<LoseScreen>());
        auto* buttons = go->AddComponent<CanvasButtons>();
        SetRef(*buttons, "_canvasScreens", screens);
        for (const char* name : {"_start", "_restart", "_win", "_lose"}) {
            // The object's name is "Btn" plus the field's name, which is how Press("_start") comes
            // to look for Shell/Btn_start.
            GameObject* b = scene.CreateGameObject(std::string("Btn") + name, &go->transform());
            SetRef(*buttons, name, b->AddComponent<ui::Button>());
        }
        // _lose is left unset: an unset button is skipped.
        SetRef(*buttons, "_lose", nullptr);
        go->SetActive(true);
        flow.Run(0.04f);  // the buttons are wired at start
        EXPECT_TRUE(flow.Active("Canvas/Start"));
        // What the scene reported on its way up is counted as seen, so a test's first NewEvents
        // holds only what the test caused.
        seen = flow.Events().size();
    }
    void Press(const char* name) { flow.Find(std::string("Shell/Btn") + name).GetComponent<ui::Button>()->Press(); }
    std::vector<std::string> NewEvents() {
        auto all = flow.Events();
        // With 3 events seen out of 5, the last 2 are returned. This relies on the list only
        // growing, since a shorter one would put the start of the range past its end.
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    using Events = std::vector<std::string>;

    FlowScene flow;
    // Not owned: the component belongs to the Shell object in the flow's scene.
    CanvasScreens* screens = nullptr;
    std::size_t seen = 0;
};

TEST_F(CanvasScreensTest, EachResultIsReportedTwiceAndHidesTheGameScreen) {
    Press("_start");
    EXPECT_EQ(NewEvents(), Events({"level_start"}));
    EXPECT_FALSE(flow.Active("Canvas/Start"));
    EXPECT_TRUE(flow.Active("Canvas/Game"));

    screens->ShowWinScreen();
    EXPECT_EQ(NewEvents(), Events({"level_finish:win", "level_finish:win"}));
    EXPECT_FALSE(flow.Active("Canvas/Game"));
    EXPECT_TRUE(flow.Active("Canvas/Win"));

    Press("_win");
    EXPECT_EQ(NewEvents(), Events({"level_start"})) << "back at the start screen, reported again";
    EXPECT_FALSE(flow.Active("Canvas/Win"));
    EXPECT_TRUE(flow.Active("Canvas/Start"));

    Press("_start");
    // Drops the level_start of this second press, so the next comparison holds the lose events
    // alone.
    NewEvents();
    screens->ShowLoseScreen();
    EXPECT_EQ(NewEvents(), Events({"level_finish:lose", "level_finish:lose"}));
    EXPECT_FALSE(flow.Active("Canvas/Game"));
    EXPECT_TRUE(flow.Active("Canvas/Lose"));
}

TEST_F(CanvasScreensTest, RestartWhileTheWinScreenIsUpChangesNothing) {
    // Both result screens are opened without closing either. The lose screen still being up at the
    // end shows that restart did not even do its usual closing while the win screen was open.
    screens->ShowLoseScreen();
    screens->ShowWinScreen();
    NewEvents();
    Press("_restart");
    EXPECT_TRUE(NewEvents().empty());
    EXPECT_TRUE(flow.Active("Canvas/Win"));
    EXPECT_TRUE(flow.Active("Canvas/Lose"));
}

TEST_F(CanvasScreensTest, RestartClosesTheLoseScreenThroughItsDisableStepAndGoesBackToStart) {
    Press("_start");
    screens->ShowLoseScreen();
    // Long enough for the retry button to appear. It has to be on first, or finding it off after
    // the restart would prove nothing.
    flow.Run(3.1f);
    ASSERT_TRUE(flow.Active("Canvas/Lose/Retry"));
    NewEvents();
    Press("_restart");
    EXPECT_FALSE(flow.Active("Canvas/Lose"));
    // Its own flag is read, not its visibility: a hidden parent would make it invisible anyway,
    // while the flag changes only if something switched the button itself off.
    EXPECT_FALSE(flow.Find("Canvas/Lose/Retry").activeSelf()) << "the lose screen's own disable step ran";
    EXPECT_TRUE(flow.Active("Canvas/Start"));
    EXPECT_EQ(NewEvents(), Events({"level_start"}));
}

// The tutorial reads one shared level number; the glue bound before it copies the mechanic's own.
TEST_F(CanvasScreensTest, TheTutorialGlueCopiesTheLevelTheMechanicIsOn) {
    GameObject* go = flow.scene().CreateGameObject("Sync");
    auto* sync = go->AddComponent<TutorialLevelSync>();
    auto& prefs = storage::Prefs::Instance();
    // With the key absent at first, the 1 read below can come only from CopyLevel; a missing key
    // would give the default 0.
    EXPECT_FALSE(prefs.HasKey("Global Level ID"));
    sync->CopyLevel();
    EXPECT_EQ(prefs.GetInt("Global Level ID", 0), 1);
    flow.manager().NextLevel();
    flow.Run(0.1f);
    // The global number goes on to 2 although the list has a single level, so it is a running
    // count and not an index into the list.
    ASSERT_EQ(flow.manager().GlobalLevelID(), 2);
    sync->CopyLevel();
    EXPECT_EQ(prefs.GetInt("Global Level ID", 0), 2);
}

}  // namespace
}  // namespace jw::game::test

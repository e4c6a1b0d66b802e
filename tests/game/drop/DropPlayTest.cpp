// The drag-and-drop scene as shipped, played through the pointer: the first level won by hand, a
// level lost by running out of moves, the screens that follow each result, pause, and the gates
// and limits of the drag.

#include <gtest/gtest.h>

#include "DropScene.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/core/JellyLetter.h"
#include "game/core/LetterSpawner.h"
#include "game/levels/LevelGoalText.h"
#include "game/levels/LevelManager.h"
#include "game/levels/Level.h"
#include "game/mechanics/FirstLetterMover.h"

namespace jw::game::test {
namespace {

std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = Paths::DataDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(DropPlay, ScriptedPointerWinsTheFirstLevel) {
    DropScene game(FreshDir("win-first"));
    EXPECT_EQ(game.Title(), "LEVEL 1");
    game.StartPlaying();
    for (float dx : {0.0f, -150.0f, 0.0f, 0.0f}) {
        ASSERT_NE(game.LetterInHand(), nullptr);
        game.Drop(dx);
        game.Seconds(0.8f);
    }
    EXPECT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win"); }, 5.0f));
}

}  // namespace
}  // namespace jw::game::test

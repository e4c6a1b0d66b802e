// The bot plays every shipped level once through the pointer, headless, from the menu the game
// opens on, as `jellyword --headless --autoplay --levels 1-20 --seed 1` does, and wins nearly all.

#include <gtest/gtest.h>

#include <sstream>

#include "DropScene.h"
#include "engine/core/Paths.h"
#include "game/bot/Autoplay.h"

namespace jw::game::test {
namespace {

TEST(DropBot, WinsAtLeastEighteenOfTheTwentyShippedLevels) {
    const auto dir = Paths::DataDir() / "bot";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DropScene game(dir);
    game.engine().scenes().LoadScene(0);
    game.Frames(2);
    std::ostringstream lines;
    Autoplay& bot = Autoplay::Install(game.engine(), {.firstLevel = 1, .lastLevel = 20, .out = &lines, .quitWhenDone = false});
    // Twenty levels at most five minutes of game time each.
    ASSERT_TRUE(game.Until([&] { return bot.done(); }, 20 * 300.0f)) << lines.str();
    std::printf("%s", lines.str().c_str());
    ASSERT_EQ(bot.results().size(), 20u);
    for (std::size_t i = 0; i < bot.results().size(); ++i) EXPECT_EQ(bot.results()[i].level, static_cast<int>(i) + 1);
    EXPECT_GE(bot.wins(), 18) << lines.str();
}

}  // namespace
}  // namespace jw::game::test

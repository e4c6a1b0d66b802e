// The bot plays every shipped level of a mechanic once through the pointer, headless, from the menu
// the game opens on, as `jellyword --headless --autoplay --mechanic M --levels 1-20 --seed 1` does,
// and wins its share.

#include <gtest/gtest.h>

#include <sstream>

#include "DropScene.h"
#include "engine/core/Paths.h"
#include "game/bot/Autoplay.h"

namespace jw::game::test {
namespace {

struct Mechanic {
    const char* name;
    int fewestWins;  // of the twenty
};

class ShippedMechanic : public ::testing::TestWithParam<Mechanic> {};

TEST_P(ShippedMechanic, TheBotWinsItsShareOfTheTwentyLevels) {
    const Mechanic m = GetParam();
    const auto dir = Paths::DataDir() / (std::string("bot-") + m.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DropScene game(dir);
    game.engine().scenes().LoadScene(0);
    game.Frames(2);
    std::ostringstream lines;
    const std::string scene = Autoplay::SceneOfMechanic(m.name);
    ASSERT_FALSE(scene.empty());
    Autoplay& bot = Autoplay::Install(game.engine(),
                                      {.firstLevel = 1, .lastLevel = 20, .out = &lines, .quitWhenDone = false, .scene = scene});
    // Twenty levels at most five minutes of game time each.
    ASSERT_TRUE(game.Until([&] { return bot.done(); }, 20 * 300.0f)) << lines.str();
    std::printf("%s", lines.str().c_str());
    ASSERT_EQ(bot.results().size(), 20u);
    for (std::size_t i = 0; i < bot.results().size(); ++i) EXPECT_EQ(bot.results()[i].level, static_cast<int>(i) + 1);
    EXPECT_GE(bot.wins(), m.fewestWins) << lines.str();
}

INSTANTIATE_TEST_SUITE_P(Bot, ShippedMechanic,
                         ::testing::Values(Mechanic{"drop", 18}, Mechanic{"sling", 15}, Mechanic{"launcher", 15},
                                           Mechanic{"tap", 15}),
                         [](const ::testing::TestParamInfo<Mechanic>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace jw::game::test

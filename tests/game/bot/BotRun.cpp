/*
 * Plays a range of levels of one mechanic with the autoplay bot, from the first scene on, and
 * hands back its wins, the levels played and its lines.
 */
#include "BotRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DropScene.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "game/bot/Autoplay.h"

namespace jw::game::test {

BotRun PlayLevels(Mechanic mechanic, int first, int last, int seed) {
    const std::string name(MechanicName(mechanic));
    const auto dir = Paths::DataDir() / ("bot-" + name + "-" + std::to_string(seed));
    // Emptied first, so that files kept by an earlier run with the same mechanic and seed cannot
    // change this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DropScene game(dir);
    // Seeded before the scene loads, so what the scene draws while loading already follows the
    // seed.
    Random::InitState(static_cast<std::uint32_t>(seed));  // the engine's own generator
    game.engine().scenes().LoadScene(0);
    game.Frames(2);
    std::ostringstream lines;
    const std::string scene = MechanicScene(mechanic);
    EXPECT_FALSE(scene.empty()) << name;
    Autoplay& bot = Autoplay::Install(
        game.engine(), {.firstLevel = first, .lastLevel = last, .out = &lines, .quitWhenDone = false, .scene = scene});
    const int count = last - first + 1;
    // Levels 1 to 3 get 3 × 300 = 900 seconds together, not 300 each.
    EXPECT_TRUE(game.Until([&] { return bot.done(); }, static_cast<float>(count) * 300.0f)) << lines.str();
    EXPECT_EQ(bot.results().size(), static_cast<std::size_t>(count)) << lines.str();
    for (std::size_t i = 0; i < bot.results().size(); ++i)
        EXPECT_EQ(bot.results()[i].level, first + static_cast<int>(i));
    return {bot.wins(), static_cast<int>(bot.results().size()), lines.str()};
}

}  // namespace jw::game::test

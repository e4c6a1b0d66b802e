#pragma once
// The bot on a shipped mechanic, from the menu the game opens on, headless, through the pointer,
// as `jellyword --headless --autoplay --mechanic M --levels A-B --seed S` plays it.

#include <string>

namespace jw::game::test {

inline constexpr const char* kMechanics[] = {"drop", "sling", "launcher", "tap"};

struct BotRun {
    int wins = 0;
    int played = 0;
    std::string lines;  // the bot's line per level
};

// Plays levels first..last (as the player numbers them) once each; a run that does not finish in
// five minutes of game time a level is a test failure.
BotRun PlayLevels(const std::string& mechanic, int first, int last, int seed);

}  // namespace jw::game::test

#pragma once
// The bot on a shipped mechanic, from the menu the game opens on, headless, through the pointer,
// as `jellyword --headless --autoplay --mechanic M --levels A-B --seed S` plays it.

#include <ostream>
#include <string>

#include "game/puzzle/Mechanic.h"

namespace jw::game {

// How a parameterised test names the mechanic it runs: "drop", not its bytes.
inline void PrintTo(Mechanic mechanic, std::ostream* out) { *out << MechanicName(mechanic); }

}  // namespace jw::game

namespace jw::game::test {

struct BotRun {
    int wins = 0;
    int played = 0;
    std::string lines;  // the bot's line per level
};

// Plays levels first..last (as the player numbers them) once each; a run that does not finish in
// five minutes of game time a level is a test failure.
BotRun PlayLevels(Mechanic mechanic, int first, int last, int seed);

}  // namespace jw::game::test

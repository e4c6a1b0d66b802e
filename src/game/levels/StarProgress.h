#pragma once
// The best stars won on each level, per mechanic, kept in the stored settings as plain keys:
// "Stars_" + the mechanic's stored number + "_" + level index (the index in the mechanic's level
// list, from 0). A key that is absent means the level was never won. A record never goes down.

#include <string>

#include "game/puzzle/Mechanic.h"

namespace jw::game {

class StarProgress {
public:
    static std::string Key(Mechanic mechanic, int levelIndex);
    // 0 (never won) to 3; a stored value outside that range counts as 0, or as 3 when above.
    static int Best(Mechanic mechanic, int levelIndex);
    // Keeps `stars` when it beats the record; returns whether it did.
    static bool Record(Mechanic mechanic, int levelIndex, int stars);
    // The stars earned over a list's first `levelCount` levels.
    static int Earned(Mechanic mechanic, int levelCount);
};

}  // namespace jw::game

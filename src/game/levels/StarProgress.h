#pragma once
// The best stars won on each level, per mechanic, kept in the stored settings as plain keys:
// "Stars_" + mechanics number + "_" + level index (the index in the mechanic's level list, from 0).
// A key that is absent means the level was never won. A record never goes down.

#include <string>

namespace jw::game {

class StarProgress {
public:
    static std::string Key(int mechanics, int levelIndex);
    // 0 (never won) to 3; a stored value outside that range counts as 0, or as 3 when above.
    static int Best(int mechanics, int levelIndex);
    // Keeps `stars` when it beats the record; returns whether it did.
    static bool Record(int mechanics, int levelIndex, int stars);
    // The stars earned over a list's first `levelCount` levels.
    static int Earned(int mechanics, int levelCount);
};

}  // namespace jw::game

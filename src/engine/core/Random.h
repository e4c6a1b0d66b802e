#pragma once
// Seeded uniform random numbers for game logic. One generator per engine, so a seed replays a game.

#include <cstdint>
#include <random>

namespace jw {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]

    static std::mt19937& Generator();
};

}  // namespace jw

/*
 * Draws uniform integers and floats from the one generator that the engine holds, so every draw
 * advances the sequence that a seed started.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace jw {

std::mt19937& Random::Generator() { return Engine::Get().random(); }

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 evenly spaced values from 0 to 1, both ends included.
    constexpr std::uint32_t kSteps = 1u << 24;
    // Every integer up to 2^24 fits a float exactly, so u reaches 1 without rounding.
    const float u = static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, kSteps)(Generator())) /
                    static_cast<float>(kSteps);
    return minInclusive + (maxInclusive - minInclusive) * u;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace jw

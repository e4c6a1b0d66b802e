#pragma once
// The contact report's first look at the pair list. The wide form makes exactly the scalar form's
// comparisons (separate multiplies and adds, in the same order), so it keeps the same pairs on
// every instruction set.

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/softbody/SpatialHash.h"

namespace jw::softbody {

// Room NearPairs may write past the pairs it keeps.
constexpr std::size_t kNearPairsSlack = 64;

// Writes to near, in order, the index k of every pair in [begin, end) whose particles' centres are
// not at least (reach[k] + margin) * 1.001 + 1e-6 apart (a pair with a NaN place among them), and
// returns how many. near needs room for end - begin entries and kNearPairsSlack more.
std::size_t NearPairs(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                      std::size_t end, float margin, std::uint32_t* near);

namespace kernels {
// The scalar form, which the wide one must match.
std::size_t NearPairsScalar(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                            std::size_t end, float margin, std::uint32_t* near);
}  // namespace kernels

}  // namespace jw::softbody

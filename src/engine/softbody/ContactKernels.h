#pragma once
// First looks that rule out most candidates cheaply: at the contact report's pairs, and at the
// particles that may touch a collider. Each wide form makes exactly its scalar form's comparisons
// (separate multiplies and adds, in the same order, minima and maxima taken as glm takes them), so
// it keeps the same entries on every instruction set.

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

// Writes to out, in order, every particle of ids[0 .. count) whose path over the substep, the box
// glm::min(prev[i], pos[i]) .. glm::max(prev[i], pos[i]), overlaps the box lo .. hi (as
// solver::Overlap judges it), and returns how many. out needs room for count entries and
// kNearPairsSlack more.
std::size_t ParticlesSweptIntoBox(const std::uint32_t* ids, std::size_t count, const glm::vec4* prev,
                                  const glm::vec4* pos, glm::vec3 lo, glm::vec3 hi, std::uint32_t* out);

// Writes to out, in order, every particle i of [first, first + count) whose box pos[i] - room ..
// pos[i] + room overlaps the box lo .. hi (as solver::Overlap judges it), and returns how many. out
// needs room for count entries and kNearPairsSlack more.
std::size_t ParticlesNearBox(const glm::vec4* pos, std::uint32_t first, std::uint32_t count, float room, glm::vec3 lo,
                             glm::vec3 hi, std::uint32_t* out);

namespace kernels {
// The scalar forms, which the wide ones must match.
std::size_t NearPairsScalar(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                            std::size_t end, float margin, std::uint32_t* near);
std::size_t ParticlesSweptIntoBoxScalar(const std::uint32_t* ids, std::size_t count, const glm::vec4* prev,
                                        const glm::vec4* pos, glm::vec3 lo, glm::vec3 hi, std::uint32_t* out);
std::size_t ParticlesNearBoxScalar(const glm::vec4* pos, std::uint32_t first, std::uint32_t count, float room,
                                   glm::vec3 lo, glm::vec3 hi, std::uint32_t* out);
}  // namespace kernels

}  // namespace jw::softbody

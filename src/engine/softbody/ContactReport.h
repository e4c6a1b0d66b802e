#pragma once
// What the solver hands out after each step: particle contacts between different bodies, and the
// tables that lead from a contact to the bodies involved. Contacts are gathered during the step and
// read only after it, so a listener that removes a body cannot disturb the step that found it.

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace jw::softbody {

struct ParticleContact {
    std::int32_t bodyA = -1;  // simplex indices
    std::int32_t bodyB = -1;
    float distance = 0.0f;   // surface to surface; negative when the particles overlap
    glm::vec3 normal{0.0f};  // unit, pointing from B towards A
};

// A view into the solver's tables, valid until the solver is next changed or stepped.
// simplex s covers simplices[simplexStart[s] .. simplexStart[s] + simplexCount[s]) (particle
// indices); particleActor[p] is the actor table entry owning particle p, or -1; actorUserData[a]
// is what that actor was registered with (0 for a free table entry).
struct ContactReport {
    std::span<const ParticleContact> contacts;
    std::span<const std::int32_t> simplexStart;
    std::span<const std::int32_t> simplexCount;
    std::span<const std::int32_t> simplices;
    std::span<const std::int32_t> particleActor;
    std::span<const std::uint64_t> actorUserData;
};

}  // namespace jw::softbody

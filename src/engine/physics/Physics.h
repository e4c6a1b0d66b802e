#pragma once
// The physics module's entry points: the gravity every world shares, and raycasts. Installing the
// module into an engine is physics::Install (PhysicsModule.h).

#include <limits>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace jw {
class Engine;
class Scene;
}  // namespace jw

namespace jw::physics {

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // One gravity for every world, hand-stepped ones included; (0, −9.81, 0) until set.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Whether raycasts with QueryTriggerInteraction::UseGlobal see triggers; true until set.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The first collider along the ray in the active scene. `direction` need not be unit length.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same in a given scene (a hand-stepped one, for instance).
    static bool Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace jw::physics

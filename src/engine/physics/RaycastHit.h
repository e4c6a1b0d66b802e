#pragma once
// What a raycast found: the first surface along the ray.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace jw {
class GameObject;
class Transform;
}  // namespace jw

namespace jw::physics {

class Collider;
class Rigidbody;

// Whether a query sees trigger colliders: as Physics::queriesHitTriggers() says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the surface, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, absent for a static collider

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace jw::physics

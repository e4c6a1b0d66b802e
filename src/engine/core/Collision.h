#pragma once
// What a component learns about a collision that began during the last physics step.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace jw {

class GameObject;
class Component;

struct Collision {
    Ref<GameObject> gameObject;  // the other object
    Ref<Component> collider;     // the other object's collider
    Ref<Component> rigidbody;    // the other object's rigid body, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from the other object towards this one
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace jw

#pragma once
// The trajectory preview's ghost: a rigid body launched with the throw's impulse in the copy scene.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::physics {
class Rigidbody;
}

namespace jw::game {

class PhysicObject final : public Component {
    JW_COMPONENT(PhysicObject)

public:
    void OnEnable() override;
    // With a mass of 1 the ghost starts with exactly this velocity.
    void Init(const glm::vec3& velocity);

private:
    Ref<physics::Rigidbody> _rb;
};

}  // namespace jw::game

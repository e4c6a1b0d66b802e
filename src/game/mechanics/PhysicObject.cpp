/*
 * Looks up its rigid body on enable so that Init can launch it with a single impulse.
 */
#include "game/mechanics/PhysicObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace jw::game {

void PhysicObject::OnEnable() { _rb = GetComponent<physics::Rigidbody>(); }

void PhysicObject::Init(const glm::vec3& velocity) { _rb->AddForce(velocity, physics::ForceMode::Impulse); }

}  // namespace jw::game

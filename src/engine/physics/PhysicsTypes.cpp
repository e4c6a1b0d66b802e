/*
 * Registers the Rigidbody and the box, sphere, capsule and mesh colliders with a component
 * registry, so that scene files can name them. It touches no engine or world state.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace jw::physics {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
}

}  // namespace jw::physics

#pragma once
// Installs the physics module into an engine: its component types for scene files, and the two
// fixed-step systems. Every scene's world steps after the soft bodies (system_order::kRigidBodies),
// then the collision and trigger events of those steps go out (system_order::kPhysicsEvents).
// Scenes that own their physics are left to their owners. Installing twice changes nothing.

namespace jw {
class Engine;
}

namespace jw::physics {

void Install(Engine& engine);

}  // namespace jw::physics

#pragma once
// Makes the physics module's components known to scene files.

namespace jw {
class ComponentRegistry;
}

namespace jw::physics {

void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace jw::physics

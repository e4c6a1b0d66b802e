#include "engine/physics/PhysicsService.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace jw::physics {

void PhysicsService::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    for (PhysicsWorld* world : _worlds) world->bullet().SetGravity(gravity);
}

bool PhysicsService::Has(const PhysicsWorld* world) const {
    return std::find(_worlds.begin(), _worlds.end(), world) != _worlds.end();
}

void PhysicsService::ReconcileScenes() {
    // A handed-over body may create the world of its new scene; walk over a copy.
    const std::vector<PhysicsWorld*> worlds = _worlds;
    for (PhysicsWorld* world : worlds) {
        if (Has(world)) world->HandOverStrays();
    }
}

std::shared_ptr<const ConvexHull> PhysicsService::HullOf(const std::shared_ptr<const MeshData>& mesh) {
    if (!mesh) return std::make_shared<ConvexHull>();
    auto it = _hulls.find(mesh.get());
    if (it != _hulls.end() && it->second.mesh.lock() == mesh) return it->second.hull;
    // A new mesh may sit where a freed one was; drop entries whose mesh is gone while here.
    std::erase_if(_hulls, [](const auto& e) { return e.second.mesh.expired(); });
    auto hull = ConvexHull::FromPoints(mesh->positions);
    _hulls[mesh.get()] = HullEntry{mesh, hull};
    return hull;
}

}  // namespace jw::physics

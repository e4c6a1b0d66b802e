#pragma once
// The physics module's share of the engine: the one gravity of every world, the list of worlds
// (one per scene that has physics), the global trigger rule of queries, and the convex hulls of
// meshes, built once per mesh.

#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MeshData.h"
#include "engine/physics/ConvexHull.h"

namespace jw::physics {

class PhysicsWorld;

class PhysicsService final : public EngineService {
public:
    explicit PhysicsService(Engine&) {}

    glm::vec3 gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    void Register(PhysicsWorld& world) { _worlds.push_back(&world); }
    void Unregister(PhysicsWorld& world) { std::erase(_worlds, &world); }
    const std::vector<PhysicsWorld*>& worlds() const { return _worlds; }
    bool Has(const PhysicsWorld* world) const;

    // Hands every body whose object moved to another scene over to that scene's world. Runs
    // before any world steps or answers a query, so a body is always where its object is.
    void ReconcileScenes();

    std::shared_ptr<const ConvexHull> HullOf(const std::shared_ptr<const MeshData>& mesh);

    // Bookkeeping for physics::Install.
    bool installed = false;

private:
    struct HullEntry {
        std::weak_ptr<const MeshData> mesh;
        std::shared_ptr<const ConvexHull> hull;
    };
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
    std::vector<PhysicsWorld*> _worlds;
    std::map<const MeshData*, HullEntry> _hulls;
};

}  // namespace jw::physics

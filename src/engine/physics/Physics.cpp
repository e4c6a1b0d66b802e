/*
 * Static entry points that forward to the engine's PhysicsService for shared settings and to a
 * scene's PhysicsWorld for rays. With no engine, the getters answer fixed defaults, the setters do
 * nothing and rays in the active scene miss. The shorter Raycast overloads funnel into the one
 * that takes a Scene.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw::physics {
namespace {

PhysicsService* Service() { return Engine::Exists() ? &Engine::Get().Service<PhysicsService>() : nullptr; }

}  // namespace

glm::vec3 Physics::gravity() {
    PhysicsService* s = Service();
    return s ? s->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (PhysicsService* s = Service()) s->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsService* s = Service();
    return s ? s->queriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsService* s = Service()) s->SetQueriesHitTriggers(hit);
}

// Without an engine there is no active scene to ask, so this is a miss and `hit` keeps its old
// contents.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    if (!Engine::Exists()) return false;
    return Raycast(Engine::Get().scenes().activeScene(), origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Bodies that have just moved into this scene must be in its world before it answers.
    if (PhysicsService* s = Service()) s->ReconcileScenes();
    // Looked up only after the hand-over, which may have just created this scene's world. A scene
    // without one counts as a miss and gets none made for it.
    PhysicsWorld* world = scene.GetExtension<PhysicsWorld>();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

}  // namespace jw::physics

#pragma once
// The rigid-body world of one scene (a scene extension: scene.GetOrCreateExtension<PhysicsWorld>()).
// The engine steps the world of every scene once per fixed step, except scenes that own their
// physics: those only move when their owner calls Simulate. A step runs in this order:
//   1. bodies whose objects changed scene move to that scene's world;
//   2. bodies are rebuilt where components changed, and static and kinematic bodies take their
//      Transforms' new places;
//   3. the Rigidbodies' velocity changes and forces go in, Bullet steps, and dynamic bodies
//      write their Transforms and velocities back;
//   4. contacts and trigger overlaps that began in the step are gathered, as weak references.
// Events are handed out afterwards (DeliverEvents), never during the step: OnCollisionEnter and
// OnTriggerEnter reach the live components of both objects, and an object destroyed by an earlier
// handler gets nothing more. A Collision names the other object, its collider (the one of a
// compound that touched) and its body; the normal points from the other object towards the
// receiver; relativeVelocity is the receiver's velocity minus the other's just before the step.

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Collision.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RaycastHit.h"

namespace jw::physics {

class ObjectBody;
class Collider;

class PhysicsWorld final : public SceneExtension {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return _scene; }

    // One step of dt seconds followed by its events: how a scene that owns its physics moves.
    void Simulate(float dt);
    // The two halves, for the engine's fixed step (every world steps before events go out).
    void Step(float dt);
    void DeliverEvents();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~(1 << 2),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    BulletWorld& bullet() { return _bullet; }
    std::size_t bodyCount() const { return _bodies.size(); }

    // Colliders and Rigidbodies call this when their object's physics may have changed (enabled,
    // disabled, a setting). `create` gives an object with no body yet one in its scene's world.
    static void Touch(GameObject& go, bool create);

    // Gives bodies whose objects now live in another scene to that scene's world.
    void HandOverStrays();

private:
    struct PendingCollision {
        Ref<GameObject> a, b;
        Ref<Collider> colliderA, colliderB;
        Ref<Component> rigidbodyA, rigidbodyB;
        glm::vec3 point;
        glm::vec3 normal;    // from b towards a
        glm::vec3 relative;  // a's velocity minus b's, before the step
    };
    struct PendingTrigger {
        Ref<Collider> trigger, other;
    };

    ObjectBody* Find(ObjectId id) const;
    void Adopt(std::unique_ptr<ObjectBody> body);
    void Drop(ObjectBody& body);
    void SyncBodies();
    void GatherEvents();

    Scene& _scene;
    BulletWorld _bullet;
    std::vector<std::unique_ptr<ObjectBody>> _bodies;  // in the order they joined: steps replay alike
    std::unordered_map<std::uint64_t, ObjectBody*> _index;
    std::vector<PendingCollision> _collisions;
    std::vector<PendingTrigger> _triggers;
    bool _stepping = false;
};

}  // namespace jw::physics

#pragma once
// A Bullet dynamics world with what the engine needs on top: bodies sorted into static, kinematic,
// dynamic and trigger groups, one fixed step at a time, the contact pairs that began touching in
// the step, the trigger overlaps that began (static colliders included), and raycasts that filter
// by layer and by whether triggers count. Knows nothing of scenes or components; the caller owns
// every collision object and keeps it alive while it is in the world.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class btCollisionObject;
class btRigidBody;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace jw::physics {

enum class BodyKind { Static, Kinematic, Dynamic, Trigger };

// What the world knows about each object; it hangs on the object's user pointer.
struct BodyTag {
    std::uint64_t key = 0;  // identity in contact pairs; keep it across rebuilds of one body
    BodyKind kind = BodyKind::Static;
    int layer = 0;                // 0–31
    bool hasShape = true;         // false: a rigid body with no collider, which touches nothing
    const void* owner = nullptr;  // bodies of one owner never touch or trigger each other
    int part = -1;                // the caller's index, e.g. which collider of the owner
};

struct ContactBegun {
    const BodyTag* a;
    const BodyTag* b;
    glm::vec3 point;   // between the two surfaces at the deepest point
    glm::vec3 normal;  // unit, from b towards a
    int childA;        // compound child of a that touched, -1 for a plain shape
    int childB;
};

struct TriggerEntered {
    const BodyTag* trigger;
    const BodyTag* other;
    int otherChild;  // compound child of the other object, -1 for a plain shape
};

struct RayFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
};

struct RayHit {
    const BodyTag* tag = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    int child = -1;  // compound child that was hit, -1 for a plain shape
};

class BulletWorld {
public:
    explicit BulletWorld(const glm::vec3& gravity = glm::vec3(0.0f, -9.81f, 0.0f));
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const { return _gravity; }

    // Dynamic and kinematic bodies must be btRigidBody. Sets the object's collision flags and
    // user pointer from the tag; a tag without a key gets one.
    void Add(btCollisionObject& object, BodyTag& tag);
    // Wakes whatever rested on the object. A rebuild that puts the same body back at once passes
    // forgetContacts = false, so a contact that goes on does not begin a second time.
    void Remove(btCollisionObject& object, bool forgetContacts = true);
    // An object was moved by hand: refresh its place in the broadphase, and wake what rests on a
    // static or kinematic one.
    void Moved(btCollisionObject& object);

    // One step of exactly dt seconds, then the contacts and trigger overlaps that began in it.
    // `afterMotion` runs between the two, for callers that move triggers along with their bodies.
    void Step(float dt, const std::function<void()>& afterMotion = {});
    const std::vector<ContactBegun>& contactsBegun() const { return _contactsBegun; }
    const std::vector<TriggerEntered>& triggersEntered() const { return _triggersEntered; }

    // The first surface along the ray within maxDistance (any value, infinity included). A
    // collider the ray starts inside is not hit, so a ray cast from within a body finds what lies
    // beyond it.
    std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  const RayFilter& filter) const;

    btDiscreteDynamicsWorld& dynamics() { return *_world; }
    std::size_t objectCount() const;

    // Contacts closer than this count as touching; Bullet keeps points a little apart as well.
    static constexpr float kTouchDistance = 0.005f;

private:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    static Pair MakePair(std::uint64_t a, std::uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    void GatherContacts();
    void GatherTriggers();
    void Forget(std::uint64_t key);
    void WakeTouching(const btCollisionObject& object);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    glm::vec3 _gravity;
    std::vector<btCollisionObject*> _triggers;  // in the order they were added
    std::set<Pair> _touching;
    std::set<Pair> _overlapping;
    std::vector<ContactBegun> _contactsBegun;
    std::vector<TriggerEntered> _triggersEntered;
    std::uint64_t _nextKey = 1ull << 62;  // keys for callers that bring none
};

// Sets up continuous collision detection on a body whose shape has the given inner radius: when
// the body moves farther than that in a step, Bullet sweeps a sphere of slightly less than that
// radius along the motion and stops the body at the first thing in its way.
void EnableContinuousCollision(btRigidBody& body, float innerRadius);
void DisableContinuousCollision(btRigidBody& body);

}  // namespace jw::physics

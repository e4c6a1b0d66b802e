#pragma once
// What one game object is in the physics world: a Bullet body for its Rigidbody and solid
// colliders (a compound when there are several), and an object of its own for each trigger
// collider. Rebuilt from the object's live components whenever one of them changes; between
// rebuilds it follows the Transform (static and kinematic bodies) or drives it (dynamic ones).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CollisionShape.h"

class btRigidBody;
class btCollisionObject;

namespace jw::physics {

class Collider;
class Rigidbody;

class ObjectBody {
public:
    explicit ObjectBody(GameObject& go);
    ~ObjectBody();
    ObjectBody(const ObjectBody&) = delete;
    ObjectBody& operator=(const ObjectBody&) = delete;

    static std::uint64_t KeyOf(ObjectId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }
    std::uint64_t key() const { return _key; }
    GameObject* object() const { return _object.Get(); }
    void MarkDirty() { _dirty = true; }

    // Brings Bullet in line with the object. False when the object has nothing physical left (or
    // is gone); the body has then left the world and the caller drops this record.
    bool Sync(BulletWorld& world);
    void Detach(BulletWorld& world, bool forgetContacts = true);

    // Around one step: the Rigidbody's velocity changes, forces and torques go in before it; the
    // pose goes to the Transform and the velocities back to the Rigidbody after it.
    void BeforeStep(float dt);
    void AfterStep(BulletWorld& world);

    // The collider a tag (and compound child) of this body stands for; nullptr if it is gone.
    Collider* ColliderOf(const BodyTag& tag, int child) const;
    Rigidbody* rigidbody() const { return _rb.Get(); }
    glm::vec3 velocityBeforeStep() const { return _velocityBeforeStep; }

private:
    struct TriggerPart {
        Ref<Collider> collider;
        std::unique_ptr<CollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        BodyTag tag;
    };

    bool Rebuild(BulletWorld& world);
    void Follow(BulletWorld& world, const Transform& t);

    Ref<GameObject> _object;
    std::uint64_t _key;
    bool _dirty = true;
    BodyKind _kind = BodyKind::Static;
    Ref<Rigidbody> _rb;
    std::vector<Ref<Collider>> _solids;  // compound child i is _solids[i]
    std::unique_ptr<CollisionShape> _shape;
    std::unique_ptr<btRigidBody> _body;
    BodyTag _tag;
    std::vector<std::unique_ptr<TriggerPart>> _triggers;  // boxed: the world keeps tag addresses
    std::uint64_t _syncedVersion = 0;
    glm::vec3 _builtScale{1.0f};
    glm::vec3 _positionBeforeStep{0.0f};
    glm::quat _rotationBeforeStep{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _velocityBeforeStep{0.0f};
};

}  // namespace jw::physics

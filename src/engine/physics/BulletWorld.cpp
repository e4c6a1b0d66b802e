#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"

namespace jw::physics {
namespace {

// Broadphase groups. A pair is considered when each side's group is in the other's mask.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
// Triggers pair with nothing in the broadphase: their overlaps are found by a contact test of
// their own after the step, which also sees static colliders that the broadphase never pairs.
constexpr int kGroupTrigger = 1 << 6;

// Surfaces that meet take the mean of their friction and of their bounciness (Bullet's own rule,
// the product, makes two slippery-ish surfaces far too slippery). These hooks are Bullet globals:
// every Bullet world in the process combines this way once a BulletWorld exists.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

const BodyTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const BodyTag*>(o->getUserPointer()) : nullptr;
}

void Groups(BodyKind kind, bool hasShape, int& group, int& mask) {
    switch (kind) {
        case BodyKind::Dynamic:
            group = kGroupDynamic;
            mask = kGroupDynamic | kGroupStatic | kGroupKinematic;
            break;
        case BodyKind::Kinematic:
            group = kGroupKinematic;
            mask = kGroupDynamic;
            break;
        case BodyKind::Static:
            group = kGroupStatic;
            mask = kGroupDynamic;
            break;
        case BodyKind::Trigger:
            group = kGroupTrigger;
            mask = 0;
            break;
    }
    if (!hasShape) mask = 0;
}

// Every overlap of one trigger, in the order Bullet finds them, each other object once.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    explicit TriggerCallback(const btCollisionObject* self) : _self(self), _selfTag(TagOf(self)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyTag* tag = TagOf(other);
        if (!tag || !tag->hasShape || other == _self) return false;
        return !(_selfTag->owner && tag->owner == _selfTag->owner);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const btCollisionObject* o0 = w0->getCollisionObject();
        const bool selfFirst = o0 == _self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : o0;
        for (const Found& f : found)
            if (f.object == other) return 0;
        const int child = other->getCollisionShape()->isCompound() ? (selfFirst ? index1 : index0) : -1;
        found.push_back({other, child});
        return 0;
    }

    struct Found {
        const btCollisionObject* object;
        int child;
    };
    const btCollisionObject* _self;
    const BodyTag* _selfTag;
    std::vector<Found> found;
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const RayFilter& filter)
        : _from(from), _to(to), _filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag || !tag->hasShape) return false;
        if (tag->layer < 0 || tag->layer > 31 || !(_filter.layerMask & (1 << tag->layer))) return false;
        return _filter.hitTriggers || tag->kind != BodyKind::Trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        child = -1;
        if (r.m_localShapeInfo && r.m_collisionObject->getCollisionShape()->isCompound())
            child = r.m_localShapeInfo->m_triangleIndex;
        return r.m_hitFraction;
    }

    btVector3 _from, _to;
    RayFilter _filter;
    btVector3 normal{0, 0, 0};
    int child = -1;
};

}  // namespace

BulletWorld::BulletWorld(const glm::vec3& gravity)
    : _config(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_config.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get())),
      _gravity(gravity) {
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    _world->setGravity(ToBt(gravity));
}

BulletWorld::~BulletWorld() {
    // Objects belong to the caller; take any that are left out so Bullet frees nothing of theirs.
    for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i)
        _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
}

void BulletWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet only hands the new gravity to bodies that are awake; sleeping ones would keep the old
    // one when they wake.
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        if (!body || body->isStaticOrKinematicObject() || (body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) continue;
        body->setGravity(ToBt(gravity));
        body->activate(true);
    }
}

void BulletWorld::Add(btCollisionObject& object, BodyTag& tag) {
    if (tag.key == 0) tag.key = _nextKey++;
    object.setUserPointer(&tag);
    int flags =
        object.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (tag.kind == BodyKind::Static || tag.kind == BodyKind::Trigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (tag.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (tag.kind == BodyKind::Trigger || !tag.hasShape) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    if (tag.kind == BodyKind::Kinematic) object.setActivationState(DISABLE_DEACTIVATION);

    int group = 0, mask = 0;
    Groups(tag.kind, tag.hasShape, group, mask);
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        _world->addRigidBody(body, group, mask);
    } else {
        _world->addCollisionObject(&object, group, mask);
    }
    if (tag.kind == BodyKind::Trigger) _triggers.push_back(&object);
}

void BulletWorld::WakeTouching(const btCollisionObject& object) {
    // Static bodies stay as they are: forced awake, they would count as moving.
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &object) other = m->getBody1();
        else if (m->getBody1() == &object) other = m->getBody0();
        if (other && !other->isStaticObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void BulletWorld::Remove(btCollisionObject& object, bool forgetContacts) {
    // Bodies resting on this one would sleep on in mid-air.
    WakeTouching(object);
    if (btRigidBody* body = btRigidBody::upcast(&object)) _world->removeRigidBody(body);
    else _world->removeCollisionObject(&object);
    std::erase(_triggers, &object);
    if (forgetContacts) {
        if (const BodyTag* tag = TagOf(&object)) Forget(tag->key);
    }
}

void BulletWorld::Forget(std::uint64_t key) {
    std::erase_if(_touching, [key](const Pair& p) { return p.first == key || p.second == key; });
    std::erase_if(_overlapping, [key](const Pair& p) { return p.first == key || p.second == key; });
}

void BulletWorld::Moved(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    _world->updateSingleAabb(&object);
    // Whatever sleeps on a floor that was moved by hand has to notice.
    const BodyTag* tag = TagOf(&object);
    if (object.isStaticOrKinematicObject() && tag && tag->kind != BodyKind::Trigger) WakeTouching(object);
}

std::size_t BulletWorld::objectCount() const { return static_cast<std::size_t>(_world->getNumCollisionObjects()); }

void BulletWorld::Step(float dt, const std::function<void()>& afterMotion) {
    _contactsBegun.clear();
    _triggersEntered.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // No substeps and no interpolation: one step of exactly dt, so a run replays identically.
    _world->stepSimulation(dt, 0, dt);
    if (afterMotion) afterMotion();
    GatherContacts();
    GatherTriggers();
}

void BulletWorld::GatherContacts() {
    std::set<Pair> now;
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const BodyTag* a = TagOf(m->getBody0());
        const BodyTag* b = TagOf(m->getBody1());
        if (!a || !b || a->kind == BodyKind::Trigger || b->kind == BodyKind::Trigger) continue;
        int deepest = -1;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btScalar d = m->getContactPoint(p).getDistance();
            if (d < kTouchDistance && (deepest < 0 || d < m->getContactPoint(deepest).getDistance())) deepest = p;
        }
        if (deepest < 0) continue;
        // A compound body has one manifold per touching child; the pair begins once.
        const Pair key = MakePair(a->key, b->key);
        if (!now.insert(key).second || _touching.count(key)) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const glm::vec3 point = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
        const int childA = m->getBody0()->getCollisionShape()->isCompound() ? pt.m_index0 : -1;
        const int childB = m->getBody1()->getCollisionShape()->isCompound() ? pt.m_index1 : -1;
        _contactsBegun.push_back({a, b, point, ToGlm(pt.m_normalWorldOnB), childA, childB});
    }
    _touching.swap(now);
}

void BulletWorld::GatherTriggers() {
    std::set<Pair> now;
    // A callback may not change the world, so the list cannot change under this loop.
    for (btCollisionObject* trigger : _triggers) {
        TriggerCallback callback(trigger);
        _world->contactTest(trigger, callback);
        const BodyTag* self = TagOf(trigger);
        for (const TriggerCallback::Found& other : callback.found) {
            const BodyTag* tag = TagOf(other.object);
            const Pair key = MakePair(self->key, tag->key);
            if (!now.insert(key).second || _overlapping.count(key)) continue;
            _triggersEntered.push_back({self, tag, other.child});
        }
    }
    _overlapping.swap(now);
}

std::optional<RayHit> BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           const RayFilter& filter) const {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f) ||
        !std::isfinite(origin.x + origin.y + origin.z))
        return std::nullopt;
    const glm::vec3 dir = direction / length;

    // An unlimited ray stops just past everything the world holds, so the hit fraction keeps
    // its precision.
    btVector3 worldMin, worldMax;
    _broadphase->getBroadphaseAabb(worldMin, worldMax);
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 c((corner & 1) ? worldMax.x() : worldMin.x(), (corner & 2) ? worldMax.y() : worldMin.y(),
                          (corner & 4) ? worldMax.z() : worldMin.z());
        reach = std::max(reach, glm::length(c - origin));
    }
    const float limit = std::min(maxDistance, reach + 1.0f);

    // Bullet already skips a convex collider the ray starts inside. Triangle meshes are hit from
    // either side: meshes do not agree on which winding faces out.
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * limit);
    RayCallback callback(from, to, filter);
    _world->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    RayHit hit;
    hit.tag = TagOf(callback.m_collisionObject);
    hit.distance = callback.m_closestHitFraction * limit;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(callback.normal));
    hit.child = callback.child;
    return hit;
}

void EnableContinuousCollision(btRigidBody& body, float innerRadius) {
    const float radius = std::max(innerRadius, 1e-3f);
    body.setCcdSweptSphereRadius(0.9f * radius);
    body.setCcdMotionThreshold(0.5f * radius);
}

void DisableContinuousCollision(btRigidBody& body) {
    body.setCcdMotionThreshold(0.0f);
    body.setCcdSweptSphereRadius(0.0f);
}

}  // namespace jw::physics

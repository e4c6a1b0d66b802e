#include "engine/physics/ObjectBody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace jw::physics {
namespace {

// Drag takes 1/(1 + drag·dt) of the velocity away per fixed step; Bullet's damping d keeps
// (1 − d)^dt of it. Matched at the engine's fixed step.
float Damping(float drag) {
    if (!(drag > 0.0f) || !std::isfinite(drag)) return 0.0f;
    const float dt = Engine::Exists() ? Time::fixedDeltaTime() : 0.02f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool IsContinuous(CollisionDetectionMode mode) { return mode != CollisionDetectionMode::Discrete; }

float Material(float v, float fallback) { return std::isfinite(v) ? std::max(v, 0.0f) : fallback; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A NaN let into Bullet spreads to everything the body touches; game code that produces one (a
// normalised zero vector, say) gets a log line and the value is dropped.
glm::vec3 Checked(const glm::vec3& v, const GameObject* go, const char* what) {
    if (Finite(v)) return v;
    spdlog::error("physics: {} of '{}' is not a finite number; ignored", what, go ? go->Path() : std::string("?"));
    return glm::vec3(0.0f);
}

btTransform PoseOf(const Transform& t) {
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (Finite(p) && Finite(q)) return ToBt(p, q);
    spdlog::error("physics: '{}' stands at a position that is not a finite number; its body stays put",
                  t.gameObject().Path());
    return btTransform::getIdentity();
}

}  // namespace

ObjectBody::ObjectBody(GameObject& go) : _object(&go), _key(KeyOf(go.Id())) {}

ObjectBody::~ObjectBody() = default;

void ObjectBody::Detach(BulletWorld& world, bool forgetContacts) {
    if (_body) {
        world.Remove(*_body, forgetContacts);
        _body.reset();
    }
    for (auto& part : _triggers) world.Remove(*part->object, forgetContacts);
    _triggers.clear();
    _shape.reset();
    _solids.clear();
    _rb = nullptr;
}

bool ObjectBody::Sync(BulletWorld& world) {
    GameObject* go = _object.Get();
    // An object on its way out leaves the world at once: nothing should land on it or hit it
    // with a ray in the rest of its last frame.
    if (!go || go->IsDestroying()) {
        Detach(world);
        return false;
    }
    if (_dirty) return Rebuild(world);
    const int layer = go->layer();
    _tag.layer = layer;
    for (auto& part : _triggers) part->tag.layer = layer;
    const Transform& t = go->transform();
    if (t.version() != _syncedVersion) {
        if (t.lossyScale() != _builtScale) return Rebuild(world);
        Follow(world, t);
    }
    return true;
}

bool ObjectBody::Rebuild(BulletWorld& world) {
    _dirty = false;
    // Put back under the same keys, so a contact that goes on across the rebuild does not begin
    // again.
    Detach(world, false);
    GameObject* go = _object.Get();
    if (!go || go->IsDestroying()) return false;

    Rigidbody* rb = nullptr;
    for (Rigidbody* r : go->GetComponents<Rigidbody>()) {
        if (r->isActiveAndEnabled()) {
            rb = r;
            break;
        }
    }
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    for (Collider* c : go->GetComponents<Collider>()) {
        if (c->isActiveAndEnabled()) (c->isTrigger() ? triggers : solids).push_back(c);
    }
    if (!rb && solids.empty() && triggers.empty()) {
        Detach(world, true);
        return false;
    }

    const Transform& t = go->transform();
    _builtScale = t.lossyScale();
    _syncedVersion = t.version();
    const btTransform pose = PoseOf(t);
    _kind = rb ? (rb->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic) : BodyKind::Static;
    _rb = rb;

    if (rb || !solids.empty()) {
        std::vector<ShapeDesc> parts;
        for (Collider* c : solids) {
            parts.push_back(c->Describe(_builtScale, _kind != BodyKind::Static));
            _solids.emplace_back(c);
        }
        _shape = std::make_unique<CollisionShape>(parts);
        const bool dynamic = _kind == BodyKind::Dynamic;
        const float mass = dynamic ? rb->effectiveMass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) {
            // A body without colliders turns like a solid ball half a metre across.
            if (_shape->empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
            else _shape->get()->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, _shape->get(), inertia);
        info.m_startWorldTransform = pose;
        // Bullet keeps one material per body; the first solid collider's stands for all.
        info.m_friction = solids.empty() ? 0.6f : Material(solids.front()->friction(), 0.6f);
        info.m_restitution = solids.empty() ? 0.0f : Material(solids.front()->bounciness(), 0.0f);
        if (rb) {
            info.m_linearDamping = Damping(rb->drag());
            info.m_angularDamping = Damping(rb->angularDrag());
        }
        _body = std::make_unique<btRigidBody>(info);
        _tag = BodyTag{_key, _kind, go->layer(), !_shape->empty(), this, -1};
        if (dynamic) {
            if (!rb->useGravity()) _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            _body->setLinearFactor(ToBt(rb->LinearFactor()));
            _body->setAngularFactor(ToBt(rb->AngularFactor()));
            // Bullet's gyroscopic term is added to the spin after the angular factor has been
            // applied, so it would turn a body about an axis that is meant to be frozen.
            if (rb->constraints() & RigidbodyConstraints::FreezeRotation)
                _body->setFlags(_body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            if (IsContinuous(rb->collisionDetectionMode())) EnableContinuousCollision(*_body, _shape->innerRadius());
            rb->_velocity = Checked(rb->_velocity, go, "the velocity") * rb->LinearFactor();
            rb->_angularVelocity = Checked(rb->_angularVelocity, go, "the angular velocity") * rb->AngularFactor();
            _body->setLinearVelocity(ToBt(rb->_velocity));
            _body->setAngularVelocity(ToBt(rb->_angularVelocity));
            rb->_velocityChanged = false;
        }
        world.Add(*_body, _tag);
        if (dynamic && !rb->useGravity()) _body->setGravity(btVector3(0, 0, 0));
    }

    for (std::size_t i = 0; i < triggers.size(); ++i) {
        auto part = std::make_unique<TriggerPart>();
        part->collider = triggers[i];
        // Triggers are tested as convex shapes; a concave mesh trigger uses its hull.
        part->shape =
            std::make_unique<CollisionShape>(std::vector<ShapeDesc>{triggers[i]->Describe(_builtScale, true)});
        part->object = std::make_unique<btCollisionObject>();
        part->object->setCollisionShape(part->shape->get());
        part->object->setWorldTransform(pose);
        part->tag = BodyTag{KeyOf(triggers[i]->Id()), BodyKind::Trigger, go->layer(), true, this, static_cast<int>(i)};
        world.Add(*part->object, part->tag);
        _triggers.push_back(std::move(part));
    }
    return true;
}

void ObjectBody::Follow(BulletWorld& world, const Transform& t) {
    _syncedVersion = t.version();
    if (!Finite(t.position()) || !Finite(t.rotation())) {
        PoseOf(t);  // says so in the log
        return;
    }
    const btTransform pose = ToBt(t.position(), t.rotation());
    if (_body) {
        _body->setWorldTransform(pose);
        // A kinematic body keeps where it was at the last step, so Bullet can tell how fast it
        // moved and push what it meets accordingly; anything else simply is at the new place.
        if (_kind != BodyKind::Kinematic) _body->setInterpolationWorldTransform(pose);
        if (_kind == BodyKind::Dynamic) _body->activate(true);
        world.Moved(*_body);
    }
    for (auto& part : _triggers) {
        part->object->setWorldTransform(pose);
        world.Moved(*part->object);
    }
}

void ObjectBody::BeforeStep(float dt) {
    Rigidbody* rb = _rb.Get();
    GameObject* go = _object.Get();
    if (go) {
        _positionBeforeStep = go->transform().position();
        _rotationBeforeStep = go->transform().rotation();
    }
    _velocityBeforeStep = rb ? rb->_velocity : glm::vec3(0.0f);
    if (!rb || !_body || _kind != BodyKind::Dynamic) return;

    bool wake = rb->_wake;
    rb->_velocity = Checked(rb->_velocity, go, "the velocity");
    rb->_angularVelocity = Checked(rb->_angularVelocity, go, "the angular velocity");
    rb->_force = Checked(rb->_force, go, "a force");
    rb->_torque = Checked(rb->_torque, go, "a torque");
    rb->_angularAcceleration = Checked(rb->_angularAcceleration, go, "an angular acceleration");
    rb->_angularImpulse = Checked(rb->_angularImpulse, go, "an angular impulse");
    if (rb->_velocityChanged) {
        _body->setLinearVelocity(ToBt(rb->_velocity));
        _body->setAngularVelocity(ToBt(rb->_angularVelocity));
        rb->_velocityChanged = false;
        wake = true;
    }
    if (rb->_force != glm::vec3(0.0f)) _body->applyCentralForce(ToBt(rb->_force));
    if (rb->_torque != glm::vec3(0.0f)) _body->applyTorque(ToBt(rb->_torque));
    if (rb->_angularAcceleration != glm::vec3(0.0f)) {
        _body->setAngularVelocity(_body->getAngularVelocity() +
                                  ToBt(rb->_angularAcceleration * dt * rb->AngularFactor()));
    }
    if (rb->_angularImpulse != glm::vec3(0.0f)) _body->applyTorqueImpulse(ToBt(rb->_angularImpulse));
    wake = wake || rb->_force != glm::vec3(0.0f) || rb->_torque != glm::vec3(0.0f) ||
           rb->_angularAcceleration != glm::vec3(0.0f) || rb->_angularImpulse != glm::vec3(0.0f);
    rb->_force = rb->_torque = rb->_angularAcceleration = rb->_angularImpulse = glm::vec3(0.0f);
    rb->_wake = false;
    if (wake) _body->activate(true);
    _velocityBeforeStep = ToGlm(_body->getLinearVelocity());
}

void ObjectBody::AfterStep(BulletWorld& world) {
    GameObject* go = _object.Get();
    Rigidbody* rb = _rb.Get();
    if (!_body || !go) return;
    if (_kind == BodyKind::Kinematic && rb) {
        rb->_velocity = ToGlm(_body->getLinearVelocity());
        rb->_angularVelocity = ToGlm(_body->getAngularVelocity());
        return;
    }
    if (_kind != BodyKind::Dynamic) return;

    btTransform& pose = _body->getWorldTransform();
    if (!Finite(ToGlm(pose.getOrigin())) || !Finite(ToGlm(_body->getLinearVelocity())) ||
        !Finite(ToGlm(_body->getAngularVelocity()))) {
        // Should Bullet ever blow up, the body goes back to where it was, at rest.
        spdlog::error("physics: the body of '{}' left the finite numbers; put back at rest", go->Path());
        pose = ToBt(_positionBeforeStep, _rotationBeforeStep);
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (rb) {
        // Contacts and the solver's position correction may still nudge a frozen axis a little;
        // put it back exactly, and zero the frozen velocity components with it.
        const glm::vec3 lf = rb->LinearFactor();
        const glm::vec3 af = rb->AngularFactor();
        glm::vec3 p = ToGlm(pose.getOrigin());
        for (int axis = 0; axis < 3; ++axis)
            if (lf[axis] == 0.0f) p[axis] = _positionBeforeStep[axis];
        pose.setOrigin(ToBt(p));
        if (af == glm::vec3(0.0f)) pose.setRotation(ToBt(_rotationBeforeStep));
        _body->setLinearVelocity(_body->getLinearVelocity() * ToBt(lf));
        _body->setAngularVelocity(_body->getAngularVelocity() * ToBt(af));
        _body->setInterpolationWorldTransform(pose);
        rb->_velocity = ToGlm(_body->getLinearVelocity());
        rb->_angularVelocity = ToGlm(_body->getAngularVelocity());
    }
    // A sleeping body has not moved; leaving its Transform alone keeps everything that watches
    // the Transform's version (renderers, children) from redoing work every step.
    Transform& t = go->transform();
    if (!_body->isActive() && t.version() == _syncedVersion) return;
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    _syncedVersion = t.version();
    for (auto& part : _triggers) {
        part->object->setWorldTransform(pose);
        world.Moved(*part->object);
    }
}

Collider* ObjectBody::ColliderOf(const BodyTag& tag, int child) const {
    if (tag.kind == BodyKind::Trigger) {
        const auto i = static_cast<std::size_t>(tag.part);
        return tag.part >= 0 && i < _triggers.size() ? _triggers[i]->collider.Get() : nullptr;
    }
    if (child >= 0 && static_cast<std::size_t>(child) < _solids.size())
        return _solids[static_cast<std::size_t>(child)].Get();
    return _solids.empty() ? nullptr : _solids.front().Get();
}

}  // namespace jw::physics

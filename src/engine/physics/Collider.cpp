/*
 * Holds what the collider kinds share and reports to PhysicsWorld::Touch when a collider is
 * enabled, disabled or changed while live. Geometry asks the derived class's Describe for a scaled
 * local shape, then places it in the world with the object's Transform.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace jw::physics {

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    Changed();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (_center == center) return;
    _center = center;
    Changed();
}

void Collider::SetFriction(float friction) {
    _friction = friction;
    Changed();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Rigidbody* rb : gameObject().GetComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

ColliderGeometry Collider::Geometry() const {
    const Transform& t = transform();
    // The second argument makes the shape match the body: with a live Rigidbody the collider
    // counts as movable, and a concave mesh then comes back in a convex form.
    const ShapeDesc d = Describe(t.lossyScale(), attachedRigidbody() != nullptr);
    ColliderGeometry g;
    g.kind = d.kind;
    g.rotation = t.rotation();
    // The centre is already scaled, so it only needs turning. This must use the object's own
    // rotation, before a capsule's extra turn below.
    g.position = t.position() + g.rotation * d.center;
    g.halfExtents = d.halfExtents;
    g.radius = d.radius;
    g.direction = d.direction;
    g.hull = d.hull;
    g.mesh = d.mesh;
    g.scale = d.scale;
    if (d.kind == ShapeType::Capsule) {
        // Height 2 and radius 0.5 leave a half segment of 0.5; a ball-shaped capsule gets 0.
        g.halfHeight = std::max(0.5f * d.height - d.radius, 0.0f);
        // Turn the frame so the capsule's own axis becomes its y axis.
        if (d.direction == 0) g.rotation = g.rotation * glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
        else if (d.direction == 2) g.rotation = g.rotation * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    }
    return g;
}

glm::vec3 Collider::VelocityAtPoint(const glm::vec3& worldPoint) const {
    const Rigidbody* rb = attachedRigidbody();
    return rb ? rb->GetPointVelocity(worldPoint) : glm::vec3(0.0f);
}

void Collider::Reflect(FieldVisitor& v) {
    v.Field("_isTrigger", _isTrigger);
    v.Field("_center", _center);
    v.Field("_friction", _friction);
    v.Field("_bounciness", _bounciness);
}

void Collider::OnEnable() { PhysicsWorld::Touch(gameObject(), true); }
void Collider::OnDisable() { PhysicsWorld::Touch(gameObject(), false); }

void Collider::Changed() {
    // A disabled collider stays quiet here; OnEnable reports it when it comes back.
    if (isActiveAndEnabled()) PhysicsWorld::Touch(gameObject(), false);
}

}  // namespace jw::physics

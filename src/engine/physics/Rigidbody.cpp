/*
 * Stores a body's settings and motion state, and gathers pushes for the next step. Setters of
 * simulated settings end in Changed(), which reports the object to PhysicsWorld, while velocity
 * setters raise _velocityChanged instead. Pushes either pile up in the pending force and torque
 * fields or alter a velocity at once, with frozen axes masked out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw::physics {
namespace {
bool Frozen(int flags, int bit) { return (flags & bit) != 0; }
}  // namespace

void Rigidbody::SetMass(float mass) {
    // Setting the same value again returns early, so the object is not reported to the world for
    // nothing.
    if (_mass == mass) return;
    _mass = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(int flags) {
    if (_constraints == flags) return;
    _constraints = flags;
    // Motion already built up along a newly frozen axis is dropped here, so frozen axes read zero
    // straight away. Unfreezing the axis later does not bring it back.
    _velocity *= LinearFactor();
    _angularVelocity *= AngularFactor();
    _velocityChanged = true;
    Changed();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (_collisionDetectionMode == mode) return;
    _collisionDetectionMode = mode;
    Changed();
}

float Rigidbody::effectiveMass() const {
    // Zero, negative, infinite and NaN masses all give 1. A tiny positive mass is raised to the
    // floor below, so 0.00001 becomes 0.0001 and the inverse in AddForce stays at or below about
    // 10000.
    if (!std::isfinite(_mass) || !(_mass > 0.0f)) return 1.0f;
    return std::max(_mass, 1e-4f);
}

// A per-axis mask, 0 where frozen and 1 where free: with only FreezePositionY set it is (1, 0, 1),
// which turns a velocity of (3, 4, 5) into (3, 0, 5).
glm::vec3 Rigidbody::LinearFactor() const {
    return {Frozen(_constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            Frozen(_constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            Frozen(_constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 Rigidbody::AngularFactor() const {
    return {Frozen(_constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            Frozen(_constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            Frozen(_constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    _velocity = v * LinearFactor();
    _velocityChanged = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    _angularVelocity = w * AngularFactor();
    _velocityChanged = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    const float inverseMass = 1.0f / effectiveMass();
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            // Stored as the force that yields this acceleration: 2 m/s² on a 3 kg body adds 6 N.
            // The mass is the one at the time of the call, so a later SetMass does not rescale
            // what is already stored.
            _force += force * effectiveMass();
            break;
        case ForceMode::Impulse:
            // An impulse changes velocity by impulse over mass: 10 newton-seconds on 4 kg adds 2.5
            // m/s on each free axis it points along.
            _velocity += force * inverseMass * LinearFactor();
            _velocityChanged = true;
            break;
        case ForceMode::VelocityChange:
            _velocity += force * LinearFactor();
            _velocityChanged = true;
            break;
    }
    _wake = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            // Kept apart from _torque because turning it into a torque takes the inertia, which
            // this class does not hold.
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // Held until the inertia can be applied, so angularVelocity() does not change during
            // this call.
            _angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _angularVelocity += torque * AngularFactor();
            _velocityChanged = true;
            break;
    }
    _wake = true;
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    // Lever arm cross force: 10 N along y, applied 2 m along x from the centre, gives a torque of
    // 20 about z. A push through the centre gives none.
    const glm::vec3 torque = glm::cross(worldPoint - worldCenterOfMass(), force);
    // The torque of an acceleration or a velocity change needs the inertia, which only the body
    // knows; those modes are applied as their force-like twins scaled by the mass.
    switch (mode) {
        case ForceMode::Force:
            AddTorque(torque, ForceMode::Force);
            break;
        case ForceMode::Acceleration:
            AddTorque(torque * effectiveMass(), ForceMode::Force);
            break;
        case ForceMode::Impulse:
            AddTorque(torque, ForceMode::Impulse);
            break;
        case ForceMode::VelocityChange:
            AddTorque(torque * effectiveMass(), ForceMode::Impulse);
            break;
    }
}

glm::vec3 Rigidbody::worldCenterOfMass() const { return transform().position(); }

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    // Spin adds to the linear velocity away from the centre: at 2 rad/s about z, a point 3 m along
    // x gains 6 m/s along y.
    return _velocity + glm::cross(_angularVelocity, worldPoint - worldCenterOfMass());
}

// Visits the settings only; velocities, pending pushes and the wake flag are not passed to the
// visitor.
void Rigidbody::Reflect(FieldVisitor& v) {
    v.Field("_mass", _mass);
    v.Field("_drag", _drag);
    v.Field("_angularDrag", _angularDrag);
    v.Field("_useGravity", _useGravity);
    v.Field("_isKinematic", _isKinematic);
    v.Field("_constraints", _constraints);
    v.Field("_collisionDetectionMode", _collisionDetectionMode);
    v.Field("_isKinematicForParticles", _isKinematicForParticles);
}

void Rigidbody::OnEnable() { PhysicsWorld::Touch(gameObject(), true); }
void Rigidbody::OnDisable() { PhysicsWorld::Touch(gameObject(), false); }

void Rigidbody::Changed() {
    // Changes made while inactive or disabled are only stored; OnEnable() reports the object when
    // the component comes back.
    if (isActiveAndEnabled()) PhysicsWorld::Touch(gameObject(), false);
}

}  // namespace jw::physics

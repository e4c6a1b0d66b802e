#pragma once
// A body that moves under forces, gravity and contacts, with the colliders on its own object as
// its shape (none: it moves but touches nothing). Kinematic bodies follow their Transform and
// push dynamic ones without being pushed. The body's state lives here, so it is readable and
// settable whether or not the world has built the Bullet body yet; the world pushes changes in
// before each step and reads the result back after it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::physics {

class ObjectBody;

enum class ForceMode {
    Force = 0,           // newtons, spread over the next step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // metres per second, at once, whatever the mass
    Acceleration = 5,    // metres per second squared over the next step, whatever the mass
};

enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,  // every continuous mode sweeps the body along its motion
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

// Freeze flags, or-ed together in `constraints`. Axes are world axes.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody final : public Component {
    JW_COMPONENT(Rigidbody)

public:
    float mass() const { return _mass; }
    void SetMass(float mass);
    // The mass the body moves with: a mass that is not a positive finite number counts as 1 kg.
    float effectiveMass() const;
    // Linear and angular drag, per second, as fractions of the velocity taken away.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    int constraints() const { return _constraints; }
    void SetConstraints(int flags);
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Read by the particle solver's adapters: particles collide with this body but never push it.
    bool isKinematicForParticles() const { return _isKinematicForParticles; }
    void SetIsKinematicForParticles(bool kinematic) { _isKinematicForParticles = kinematic; }

    // World space. Frozen axes read and stay zero.
    glm::vec3 velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const glm::vec3& w);

    // Forces and accelerations act during the next step and are then cleared; impulses and
    // velocity changes show in velocity() at once. A kinematic body ignores them all.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    // The body turns about its object's origin.
    glm::vec3 worldCenterOfMass() const;
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    void WakeUp() { _wake = true; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ObjectBody;
    void Changed();
    glm::vec3 LinearFactor() const;
    glm::vec3 AngularFactor() const;

    // Editor fields.
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
    bool _isKinematicForParticles = false;

    // Simulation state, exchanged with the Bullet body around each step.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _velocityChanged = false;
    glm::vec3 _force{0.0f};  // world, for the next step
    glm::vec3 _torque{0.0f};
    glm::vec3 _angularAcceleration{0.0f};
    glm::vec3 _angularImpulse{0.0f};  // applied through the body's inertia before the next step
    bool _wake = false;
};

}  // namespace jw::physics

#pragma once
// The base of every collider: a shape on a game object, solid or a trigger, with its surface
// material. A collider belongs to the Rigidbody on its own object; without one it is static and
// follows its Transform when moved. Colliders on child objects are bodies of their own.
//
// Code that collides other things with colliders (the particle solver's adapters) reads
// ShapeKind(), Geometry() and VelocityAtPoint(); nothing there needs Bullet.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ShapeDesc.h"

namespace jw::physics {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    // Touching surfaces use the mean of the two values.
    float friction() const { return _friction; }
    void SetFriction(float friction);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // Box, Sphere, Capsule, ConvexHull (a convex mesh collider) or TriangleMesh (a concave one).
    virtual ShapeType ShapeKind() const = 0;
    // The shape as it stands now in the world (the object's Transform, this collider's centre,
    // the object's scale).
    ColliderGeometry Geometry() const;
    // Velocity of the surface at a world point: the attached body's linear velocity plus its spin
    // about its centre; zero for a static collider.
    glm::vec3 VelocityAtPoint(const glm::vec3& worldPoint) const;
    // The live Rigidbody on this object, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape for Bullet under the given scale, offset by the scaled centre. `movable` is false
    // only for static bodies, the one place a concave mesh may stay concave.
    virtual ShapeDesc Describe(const glm::vec3& scale, bool movable) const = 0;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Tells the physics world that this collider's shape or material changed.
    void Changed();

private:
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    float _friction = 0.6f;
    float _bounciness = 0.0f;
};

}  // namespace jw::physics

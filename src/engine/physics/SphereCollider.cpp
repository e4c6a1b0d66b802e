/*
 * Describes a sphere for the physics shape, sized and placed by the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace jw::physics {

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    Changed();
}

ShapeDesc SphereCollider::Describe(const glm::vec3& scale, bool) const {
    const glm::vec3 s = glm::abs(scale);
    ShapeDesc d;
    d.kind = ShapeType::Sphere;
    // Absolute values keep the radius from going negative: 0.5 under scale (1, -3, 2) gives 1.5.
    d.radius = std::abs(_radius) * std::max({s.x, s.y, s.z});
    // The signed scale is used here, so mirroring also moves the centre across.
    d.center = center() * scale;
    return d;
}

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("_radius", _radius);
}

}  // namespace jw::physics

/*
 * Turns a capsule's serialized radius, height and axis into a ShapeDesc under the object's scale;
 * a setter calls Changed only when the value differs, and Describe works from the fields afresh on
 * each call.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace jw::physics {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    Changed();
}

void CapsuleCollider::SetDirection(int direction) {
    if (_direction == direction) return;
    _direction = direction;
    Changed();
}

ShapeDesc CapsuleCollider::Describe(const glm::vec3& scale, bool) const {
    const glm::vec3 s = glm::abs(scale);
    // A direction from a file that is not 0, 1 or 2 means the usual upright capsule.
    const int axis = (_direction >= 0 && _direction <= 2) ? _direction : 1;
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    ShapeDesc d;
    d.kind = ShapeType::Capsule;
    d.direction = axis;
    d.radius = std::abs(_radius) * across;
    // With radius 0.5, height 2 and upright axis, scale (2, 0.5, 1) gives radius 1 and height
    // max(1, 2) = 2, a plain ball: the height never drops below the two caps.
    d.height = std::max(std::abs(_height) * s[axis], 2.0f * d.radius);
    // The signed scale is used here, so a mirrored object mirrors the offset too.
    d.center = center() * scale;
    return d;
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("_radius", _radius);
    v.Field("_height", _height);
    v.Field("_direction", _direction);
}

}  // namespace jw::physics

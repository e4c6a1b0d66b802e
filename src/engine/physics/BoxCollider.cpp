/*
 * Holds a box's size and turns it, with the object's scale, into a shape description.
 */
#include "engine/physics/BoxCollider.h"

namespace jw::physics {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (_size == size) return;
    _size = size;
    Changed();
}

ShapeDesc BoxCollider::Describe(const glm::vec3& scale, bool) const {
    ShapeDesc d;
    d.kind = ShapeType::Box;
    // Mirroring scales still give positive extents: size 2 at scale -3 yields 3.
    d.halfExtents = glm::abs(0.5f * _size * scale);
    d.center = center() * scale;
    return d;
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("_size", _size);
}

}  // namespace jw::physics

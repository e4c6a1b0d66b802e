#pragma once
// A box collider: `size` is the full edge length along each local axis, before the object's scale.

#include "engine/physics/Collider.h"

namespace jw::physics {

class BoxCollider final : public Collider {
    JW_COMPONENT(BoxCollider)

public:
    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& size);

    ShapeType ShapeKind() const override { return ShapeType::Box; }
    ShapeDesc Describe(const glm::vec3& scale, bool movable) const override;
    void Reflect(FieldVisitor& v) override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace jw::physics

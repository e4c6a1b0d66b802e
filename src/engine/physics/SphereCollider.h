#pragma once
// A sphere collider. A non-uniform scale keeps it round: the largest scale axis sizes it.

#include "engine/physics/Collider.h"

namespace jw::physics {

class SphereCollider final : public Collider {
    JW_COMPONENT(SphereCollider)

public:
    float radius() const { return _radius; }
    void SetRadius(float radius);

    ShapeType ShapeKind() const override { return ShapeType::Sphere; }
    ShapeDesc Describe(const glm::vec3& scale, bool movable) const override;
    void Reflect(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
};

}  // namespace jw::physics

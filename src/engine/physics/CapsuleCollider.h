#pragma once
// A capsule collider: `height` is end to end, caps included, along the local axis `direction`
// (0 x, 1 y, 2 z). The axis scale stretches the height; the larger of the other two sizes the radius.

#include "engine/physics/Collider.h"

namespace jw::physics {

class CapsuleCollider final : public Collider {
    JW_COMPONENT(CapsuleCollider)

public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    int direction() const { return _direction; }
    void SetDirection(int direction);

    ShapeType ShapeKind() const override { return ShapeType::Capsule; }
    ShapeDesc Describe(const glm::vec3& scale, bool movable) const override;
    void Reflect(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace jw::physics

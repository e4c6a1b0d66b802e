#pragma once
// The slingshot's aim line: from the letter in hand, in the horizontal plane through it, pointing
// opposite to the joystick's pull, as long as _maxLenth for a full pull. Its two points come from
// the scene; only their places change.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace jw::render {
class LineRenderer;
}

namespace jw::game {

class ThrowerAimLine final : public Component {
    JW_COMPONENT(ThrowerAimLine)

public:
    void Start() override;

    void Aiming(bool state);
    void Throw();
    void SetThrowingObject(Transform* throwingObject) { _throwingObject = throwingObject; }
    // The direction's z is ignored: x runs sideways, y (the pull down the screen) runs in depth.
    void RenderLine(const glm::vec3& direction);

    void Reflect(FieldVisitor& v) override { v.Field("_maxLenth", _maxLenth); }

private:
    float _maxLenth = 5.0f;
    Ref<render::LineRenderer> _lineRenderer;
    Ref<Transform> _throwingObject;
};

}  // namespace jw::game

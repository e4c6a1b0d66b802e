#pragma once
// Moves a hint's finger picture back and forth between two points, easing at each end, so a
// tutorial hint shows the gesture rather than only naming it. Runs on game time while shown.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace jw::game {

class GestureDemo final : public Component {
    JW_COMPONENT(GestureDemo)

public:
    void OnEnable() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_from", _from);
        v.Field("_to", _to);
        v.Field("_seconds", _seconds);
    }

private:
    glm::vec2 _from{-200.0f, 0.0f};
    glm::vec2 _to{200.0f, 0.0f};
    float _seconds = 0.9f;  // one way
    float _clock = 0.0f;
    Ref<ui::RectTransform> _rect;
};

}  // namespace jw::game

#pragma once
// Fades the canvas group on its object out and in again, forever: the showcase's fading panel.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace jw::game {

class AlphaPulse final : public Component {
    JW_COMPONENT(AlphaPulse)
public:
    void Reflect(FieldVisitor& v) override {
        v.Field("_seconds", _seconds);
        v.Field("_lowest", _lowest);
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    void FadeTo(float alpha);

    float _seconds = 1.2f;  // one way
    float _lowest = 0.15f;
    tween::TweenHandle _fade;
};

}  // namespace jw::game

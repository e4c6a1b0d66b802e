#pragma once
// Shakes one camera: drives the amplitude gain of the camera's procedural noise and lets it fall
// linearly to zero over the shake. A new shake replaces the running one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/NoiseStage.h"

namespace jw::game {

class CameraShake final : public Component {
    JW_COMPONENT(CameraShake)
public:
    Ref<render::Camera> virtualCamera;
    // The camera's noise stage; an object without a camera shakes a private stage nobody sees.
    render::NoiseStage* noiseComponent = nullptr;
    float shakeDurationBase = 0.0f;
    float shakeDurationCurrent = 0.0f;
    float shakePower = 0.0f;

    void Shake(float power, float duration);
    void UpdateShake();

    void Awake() override;
    void Update() override { UpdateShake(); }
    void Reflect(FieldVisitor& v) override {
        v.Field("shakeDurationBase", shakeDurationBase);
        v.Field("shakeDurationCurrent", shakeDurationCurrent);
        v.Field("shakePower", shakePower);
    }

private:
    render::NoiseStage _ownNoise;
};

}  // namespace jw::game

#pragma once
// A simpler shake entry for scene events: shakes the first CameraShake in the scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class CameraShake;

class ShakeCamera final : public Component {
    JW_COMPONENT(ShakeCamera)
public:
    Ref<CameraShake> cameraShake;

    void ShakeIt(float _power, float _duration);
};

}  // namespace jw::game

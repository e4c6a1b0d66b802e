#pragma once
// A simpler shake entry for scene events: shakes the first CameraShake in the scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class CameraShake;

class ShakeCamera final : public Component, public ui::INamedMethods {
    JW_COMPONENT(ShakeCamera)
public:
    Ref<CameraShake> cameraShake;

    void ShakeIt(float _power, float _duration);

    void ListMethods(ui::MethodList& m) override { m.Add("ShakeIt", this, &ShakeCamera::ShakeIt); }
};

}  // namespace jw::game

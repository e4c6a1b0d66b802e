#pragma once
// The single entry point for camera shakes: forwards a shake to the CameraShake of every
// registered camera. Entry 0 decides whether anything shakes at all.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class ShakeIt final : public Component, public ui::INamedMethods {
    JW_COMPONENT(ShakeIt)
public:
    static Ref<ShakeIt> instance;

    std::vector<Ref<GameObject>> cameras;

    void ShakeCamera(float power, float duration);
    void SetCamera(GameObject* camera);

    void Awake() override;
    void Reflect(FieldVisitor& v) override { v.Field("cameras", cameras); }
    void ListMethods(ui::MethodList& m) override {
        m.Add("ShakeCamera", this, &ShakeIt::ShakeCamera);
        m.Add("SetCamera", this, &ShakeIt::SetCamera);
    }
};

}  // namespace jw::game

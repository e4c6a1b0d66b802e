#pragma once
// Removes a spent effect object two seconds (game time) after it is enabled.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class ParticleDeleter final : public Component, public ui::INamedMethods {
    JW_COMPONENT(ParticleDeleter)
public:
    // At once, and the timer never completes.
    void DestroyParticle();

    void OnEnable() override;
    void ListMethods(ui::MethodList& m) override { m.Add("DestroyParticle", this, &ParticleDeleter::DestroyParticle); }

private:
    tween::TweenHandle _destroyTween;
    float _timer = 0.0f;
};

}  // namespace jw::game

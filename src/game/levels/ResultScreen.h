#pragma once
// What the win and lose panels share: their continue button appears three seconds (game time)
// after each showing and is hidden again whenever the panel is hidden.

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/levels/ScreenActivator.h"

namespace jw::game {

class ResultScreen : public ScreenActivator {
public:
    static constexpr float kContinueDelay = 3.0f;

    ui::Button* ContinueButton() const { return _continueButton.Get(); }

    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v.Field("_continueButton", _continueButton); }

protected:
    void StartContinueTimer();

    Ref<ui::Button> _continueButton;
    tween::TweenHandle _activateButtonTween;
};

}  // namespace jw::game

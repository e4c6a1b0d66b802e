/*
 * Arms a delayed activation of the continue button. Disabling kills that delay before hiding the
 * button, so a panel closed early does not get its button switched on afterwards.
 */
#include "game/levels/ResultScreen.h"

#include "engine/core/GameObject.h"

namespace jw::game {

void ResultScreen::StartContinueTimer() {
    Ref<ui::Button> button = _continueButton;
    _activateButtonTween = tween::Delay(
                               kContinueDelay, [button] { button->gameObject().SetActive(true); }, this)
                               .SetOwner(this);
}

void ResultScreen::OnDisable() {
    _activateButtonTween.Kill();
    _continueButton->gameObject().SetActive(false);
}

}  // namespace jw::game

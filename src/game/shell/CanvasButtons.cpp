/*
 * Each button reference is paired with a member action, and the actions only forward to the screen
 * layer, so no state lives here. The restart and lose buttons share one action, which the screen
 * layer ignores while the win screen is up.
 */
#include "game/shell/CanvasButtons.h"

#include "game/shell/CanvasScreens.h"

namespace jw::game {

void CanvasButtons::Reflect(FieldVisitor& v) {
    v.Field("_start", _start);
    v.Field("_restart", _restart);
    v.Field("_win", _win);
    v.Field("_lose", _lose);
    v.Field("_canvasScreens", _canvasScreens);
}

// Listeners hold this component through a Ref, so a button that outlives it does nothing.
void CanvasButtons::Start() {
    Ref<CanvasButtons> self(this);
    // An empty button reference is skipped, so a scene may leave any of the four unset.
    auto wire = [&self](Ref<ui::Button>& button, void (CanvasButtons::*action)()) {
        if (auto* b = button.Get()) b->onClick().AddListener([self, action] { ((*self).*action)(); });
    };
    wire(_restart, &CanvasButtons::RestartGame);
    wire(_lose, &CanvasButtons::RestartGame);
    wire(_win, &CanvasButtons::WinLoadNextLevel);
    wire(_start, &CanvasButtons::StartGame);
}

void CanvasButtons::StartGame() {
    _canvasScreens->CloseStartScreen();
    _canvasScreens->ShowGameScreen();
}

void CanvasButtons::RestartGame() { _canvasScreens->CloseLoseScreen(); }

void CanvasButtons::WinLoadNextLevel() { _canvasScreens->CloseWinScreen(); }

}  // namespace jw::game

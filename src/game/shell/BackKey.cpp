#include "game/shell/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppLoop.h"
#include "game/levels/ScreenSwithcer.h"

namespace jw::game {

void BackKey::Toggle() {
    GameObject* panel = _panel.Get();
    if (!panel) return;
    const bool open = !panel->activeSelf();
    // The menu's panel only asks whether to quit: where the game cannot quit (a browser tab) it
    // never opens, and Esc there is left to the browser.
    if (open && !_pausesGame && !platform::AppLoop::kCanQuit) return;
    if (_pausesGame) {
        // The switcher's pause is a toggle of its own, which other steps may flip (a new level's
        // start card resumes): the clock is made to follow the panel, not flipped blindly.
        ScreenSwithcer* switcher = scene().FindObjectOfType<ScreenSwithcer>();
        if (switcher && switcher->IsPaused() != open) switcher->PauseGame();
    }
    panel->SetActive(open);
}

void BackKey::Quit() { Engine::Get().RequestQuit(); }

}  // namespace jw::game

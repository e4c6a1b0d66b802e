#include "game/shell/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/levels/ScreenSwithcer.h"

namespace jw::game {

void BackKey::Toggle() {
    GameObject* panel = _panel.Get();
    if (!panel) return;
    const bool open = !panel->activeSelf();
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

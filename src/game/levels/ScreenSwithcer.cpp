#include "game/levels/ScreenSwithcer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenActivator.h"
#include "game/levels/SimplePhrase.h"
#include "game/mechanics/LetterMover.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game {

void ScreenSwithcer::OnEnable() {
    _letterSpawner = scene().FindObjectOfType<LetterSpawner>();
    _letterMover = scene().FindObjectOfType<LetterMover>();
    _screens.clear();
    for (ScreenActivator* screen : gameObject().GetComponentsInChildren<ScreenActivator>(true))
        _screens.emplace_back(screen);
    _joystick = scene().FindObjectOfType<ui::Joystick>(true);
    _levelManager = scene().FindObjectOfType<LevelManager>();
}

void ScreenSwithcer::ListMethods(ui::MethodList& m) {
    m.Add("ShowStartScreen", this, &ScreenSwithcer::ShowStartScreen);
    m.Add("ShowGameScreen", this, &ScreenSwithcer::ShowGameScreen);
    m.Add("ShowWinScreen", this, &ScreenSwithcer::ShowWinScreen);
    m.Add("ShowLoseScreen", this, &ScreenSwithcer::ShowLoseScreen);
    m.Add("PauseGame", this, &ScreenSwithcer::PauseGame);
    m.Add("ResumePlay", this, &ScreenSwithcer::ResumePlay);
}

void ScreenSwithcer::ShowScreen(int screenID) {
    if (_screens.empty()) return;
    for (std::size_t i = 0; i < _screens.size(); ++i)
        _screens[i]->gameObject().SetActive(static_cast<int>(i) == screenID - 1);
}

void ScreenSwithcer::ShowStartScreen() {
    _isScreenShowen = false;
    if (_isPaused) PauseGame();
    _levelTitle->SetActive(true);
    ShowScreen(1);
    if (_joystick) _joystick->gameObject().SetActive(false);
}

void ScreenSwithcer::ShowGameScreen() {
    _isScreenShowen = false;
    _letterMover->ChangeActiveState(true);
    _levelTitle->SetActive(true);
    ShowScreen(2);
}

void ScreenSwithcer::ShowWinScreen() { ShowResult(3, true); }

void ScreenSwithcer::ShowLoseScreen() { ShowResult(4, false); }

// A result can be shown again for the same level (a loss turned into a win, or a complete word
// offered another letter); each showing repeats every step, including its own clean-up timer.
void ScreenSwithcer::ShowResult(int screenID, bool buildPhrase) {
    _isScreenShowen = true;
    _letterSpawner->DiactivateMove();
    _letterMover->ChangeActiveState(false);
    _levelTitle->SetActive(false);
    if (buildPhrase) simplePhrase->ShowCurrentPhrase();
    ShowScreen(screenID);
    if (_joystick) _joystick->gameObject().SetActive(false);
    if (buildPhrase || !_keepLostLevel) ClearLevel(buildPhrase);
}

void ScreenSwithcer::ResumePlay() {
    if (!_isScreenShowen) return;
    ShowGameScreen();
    if (_joystick) _joystick->gameObject().SetActive(true);
}

void ScreenSwithcer::PauseGame() {
    _isPaused = !_isPaused;
    Time::SetTimeScale(_isPaused ? 0.0f : 1.0f);
}

// The timer is bound to the level that was current when it started: a repeated result can leave a
// second timer running past the continue button, and that one must not remove the next level.
// After a win the finished word stays in view until the next level starts.
void ScreenSwithcer::ClearLevel(bool keepWord) {
    Ref<LevelManager> manager = _levelManager;
    const ObjectId level = manager ? manager->CurrentLevelId() : ObjectId{};
    tween::Delay(
        kClearDelay,
        [manager, level, keepWord] {
            LevelManager& m = *manager;
            if (!level || m.CurrentLevelId() != level) return;
            if (keepWord) m.KeepFinishedWord();
            m.DeliteCurrentLevel();
        },
        this)
        .SetOwner(this);
}

void ScreenSwithcer::Reflect(FieldVisitor& v) {
    v.Field("_levelTitle", _levelTitle);
    v.Field("simplePhrase", simplePhrase);
    v.Field("_keepLostLevel", _keepLostLevel);
}

}  // namespace jw::game

#include "game/shell/CanvasScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/analytics/AllAnalytics.h"
#include "game/levels/GameScreen.h"
#include "game/levels/LoseScreen.h"
#include "game/levels/SimplePhrase.h"
#include "game/levels/StartScreen.h"
#include "game/levels/WinScreen.h"

namespace jw::game {

void CanvasScreens::Reflect(FieldVisitor& v) {
    v.Field("_loseScreen", _loseScreen);
    v.Field("_winScreen", _winScreen);
    v.Field("_startScreen", _startScreen);
    v.Field("_gameScreen", _gameScreen);
}

void CanvasScreens::ListMethods(ui::MethodList& m) {
    m.Add("ShowLoseScreen", this, &CanvasScreens::ShowLoseScreen);
    m.Add("CloseLoseScreen", this, &CanvasScreens::CloseLoseScreen);
    m.Add("ShowWinScreen", this, &CanvasScreens::ShowWinScreen);
    m.Add("CloseWinScreen", this, &CanvasScreens::CloseWinScreen);
    m.Add("ShowStartScreen", this, &CanvasScreens::ShowStartScreen);
    m.Add("CloseStartScreen", this, &CanvasScreens::CloseStartScreen);
    m.Add("ShowGameScreen", this, &CanvasScreens::ShowGameScreen);
    m.Add("CloseGameScreen", this, &CanvasScreens::CloseGameScreen);
}

// The report goes first, so a missing reporter stops the operation before any screen changes.
void CanvasScreens::ShowStartScreen() {
    AllAnalytics::instance->SendLevelStart();
    _startScreen->ShowScreen();
}

void CanvasScreens::CloseStartScreen() { _startScreen->HideScreen(); }

void CanvasScreens::ShowGameScreen() { _gameScreen->ShowScreen(); }

void CanvasScreens::CloseGameScreen() { _gameScreen->HideScreen(); }

// The win screen's own enabling reports "win" a second time, with the flag set.
void CanvasScreens::ShowWinScreen() {
    AllAnalytics::instance->SendLevelEnd("win", false);
    _gameScreen->HideScreen();
    auto* phrase = scene().FindObjectOfType<SimplePhrase>();
    if (!phrase) throw MissingReferenceError("no active SimplePhrase in the scene for the win screen");
    phrase->ShowCurrentPhrase();
    _winScreen->ShowScreen();
}

void CanvasScreens::CloseWinScreen() {
    _winScreen->HideScreen();
    ShowStartScreen();
}

void CanvasScreens::ShowLoseScreen() {
    AllAnalytics::instance->SendLevelEnd("lose", false);
    _gameScreen->HideScreen();
    _loseScreen->ShowScreen();
}

// A restart pressed while the win screen is up is ignored, so a level that was won cannot be
// thrown back to the start by the lose screen's button.
void CanvasScreens::CloseLoseScreen() {
    if (_winScreen->gameObject().activeSelf()) return;
    _loseScreen->gameObject().SetActive(false);
    ShowStartScreen();
}

}  // namespace jw::game

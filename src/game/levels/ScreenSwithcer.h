#pragma once
// Runs the flow of one level between the four panels (1 start, 2 game, 3 win, 4 lose, in the order
// they stand under the switcher): switches panels, turns the mover on and off, shows and hides the
// level title and the joystick, pauses the clock, and removes a finished level 2.5 s after its
// result is shown (a won level's goal word stays in view until the next level).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MethodList.h"
#include "game/puzzle/LevelOutcomeListener.h"

namespace jw::game {

class LetterMover;
class LetterSpawner;
class LevelManager;
class ScreenActivator;
class SimplePhrase;

class ScreenSwithcer final : public LevelOutcomeListener, public ui::INamedMethods {
    JW_COMPONENT(ScreenSwithcer)
public:
    static constexpr float kClearDelay = 2.5f;

    void ShowStartScreen();
    void ShowGameScreen();
    void ShowWinScreen();
    void ShowLoseScreen();
    // The puzzle's word: the win and the loss show their screens.
    void OnLevelWon() override { ShowWinScreen(); }
    void OnLevelLost() override { ShowLoseScreen(); }
    // Toggles: time scale 0 holds every timer and tween of the game, 1 lets them run.
    void PauseGame();
    // Back to play after a loss, the level as it was (the lose screen's offer of more moves): the
    // game screen, the mover active, and the on-screen joystick shown when the scene has one, as
    // the start control shows it there. Does nothing unless a result is showing.
    void ResumePlay();

    bool IsPaused() const { return _isPaused; }
    bool IsScreenShowen() const { return _isScreenShowen; }
    const std::vector<Ref<ScreenActivator>>& Screens() const { return _screens; }

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;
    void ListMethods(ui::MethodList& m) override;

    Ref<SimplePhrase> simplePhrase;

private:
    // Screen numbers count from 1; any other number hides all four.
    void ShowScreen(int screenID);
    void ShowResult(int screenID, bool buildPhrase);
    void ClearLevel(bool keepWord);

    Ref<GameObject> _levelTitle;  // the object of the title label
    Ref<LetterSpawner> _letterSpawner;
    Ref<LevelManager> _levelManager;
    Ref<ui::Joystick> _joystick;
    std::vector<Ref<ScreenActivator>> _screens;
    Ref<LetterMover> _letterMover;
    bool _isPaused = false;
    bool _isScreenShowen = false;
    // A lost level stays until the player chooses (the retry removes it, as does more moves'
    // going on with it), rather than being removed 2.5 s after the lose screen.
    bool _keepLostLevel = false;
};

}  // namespace jw::game

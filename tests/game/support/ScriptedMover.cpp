/*
 * Lets go of the letter in hand when the test asks: the base's button-up runs first, and the hand
 * is emptied before the spawner is told.
 */
#include "ScriptedMover.h"

#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game::test {

bool ScriptedMover::Release() {
    if (!_isActive || !_currentJellyLetter) return false;
    LetterMover::OnButtonUp();
    _isButtonDown = false;
    JellyLetter& letter = *_currentJellyLetter;
    letter.DiactivateAimingMode();
    _currentJellyLetter = nullptr;
    _letterSpawner->MoveAimLetter(-1.0f);
    _letterSpawner->SubtractCount();
    return true;
}

}  // namespace jw::game::test

/*
 * Holds the state and steps the mechanics share. Enabling looks up the spawner and aim line on the
 * mover's own object and the spawn point through its children; SetCurrentLetter supplies the
 * letter, and without one both gates stay shut. Movement is measured from _previousFramePosition,
 * which the mechanics must update after dragging, not before, or the travel comes out as zero.
 */
#include "game/mechanics/LetterMover.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/PlayHaptic.h"
#include "game/mechanics/AimLine.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/SpawnPoint.h"

namespace jw::game {

void LetterMover::OnEnable() {
    _letterSpawner = GetComponent<LetterSpawner>();
    _spawnPoint = gameObject().GetComponentInChildren<SpawnPoint>();
    _aimLine = GetComponent<AimLine>();
}

void LetterMover::SetCurrentLetter(JellyLetter* currentAimLetter) { _currentJellyLetter = currentAimLetter; }

void LetterMover::OnButtonUp() {
    AudioManager::instance->Play("release", false);
    PlayHaptic::instance->PlayHapticPreset("LightImpact");
}

JellyLetter* LetterMover::CurrentLetter() const { return _currentJellyLetter.Get(); }

glm::vec3 LetterMover::PointerPosition() {
    const glm::vec2 p = input::Input::Get().pointerPosition();
    return {p.x, p.y, 0.0f};
}

bool LetterMover::CanPress() const { return _isActive && _currentJellyLetter; }

bool LetterMover::CanHandle() const { return _isActive && _isButtonDown && _currentJellyLetter; }

// Both sides are squared, which spares a root: 1e-10 is 0.00001 times itself.
bool LetterMover::PointerMoved() const { return glm::distance2(PointerPosition(), _previousFramePosition) >= 1e-10f; }

void LetterMover::DragSideways() {
    Transform& letter = _currentJellyLetter->transform();
    const glm::vec3 current = letter.position();
    // A move of 150 pixels to the right takes x from 1 to 3; with the right limit at 2.5 it ends
    // at 2.5.
    float x = current.x + (PointerPosition().x - _previousFramePosition.x) / 75.0f;
    const float left = _spawnPoint->LeftMoveLimit()->position().x;
    const float right = _spawnPoint->RightMoveLimit()->position().x;
    if (x < left) x = left;
    else if (x > right) x = right;
    letter.SetPosition({x, current.y, current.z});
}

}  // namespace jw::game

/*
 * Shows a line along world +z while a letter is held and throws that letter on release. A press
 * draws the line and stores the pointer position, held frames slide the letter by the pointer's
 * change since then, and the release throws it, drops the reference and tells the spawner. The
 * line renderer comes from the mover's own object on enable and must be there before the first
 * press.
 */
#include "game/mechanics/FourthLetterMover.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game {

void FourthLetterMover::Awake() { physics::Physics::SetGravity({0.0f, kGravityY, 0.0f}); }

void FourthLetterMover::OnEnable() {
    LetterMover::OnEnable();
    _lineRenderer = GetComponent<render::LineRenderer>();
}

void FourthLetterMover::SetCurrentLetter(JellyLetter* currentAimLetter) { _currentJellyLetter = currentAimLetter; }

void FourthLetterMover::ActivateAimLine(bool state) { _lineRenderer->SetEnabled(state); }

void FourthLetterMover::RenderAimLine(const glm::vec3& letterPosition) {
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(letterPosition, {0.0f, 0.0f, 1.0f}, hit, physics::Physics::kInfinity,
                                   physics::Physics::kDefaultRaycastLayers,
                                   physics::QueryTriggerInteraction::UseGlobal))
        return;
    render::LineRenderer& line = *_lineRenderer;
    if (line.positionCount() != 2) line.SetPositionCount(2);
    line.SetPosition(0, letterPosition);
    line.SetPosition(1, hit.point);
}

void FourthLetterMover::OnButtonDown() {
    if (!CanPress()) return;
    ActivateAimLine(true);
    RenderAimLine(_currentJellyLetter->transform().position());
    _previousFramePosition = PointerPosition();
    _isButtonDown = true;
}

void FourthLetterMover::OnButton() {
    if (!CanHandle()) return;
    // The line is recast only when the finger moved: at most one ray a frame.
    if (PointerMoved()) {
        // The slide comes first so that the ray starts from the letter's new position.
        DragSideways();
        RenderAimLine(_currentJellyLetter->transform().position());
    }
    _previousFramePosition = PointerPosition();
}

void FourthLetterMover::OnButtonUp() {
    if (!CanHandle()) return;
    LetterMover::OnButtonUp();
    _isButtonDown = false;
    // With the default force of 2 the letter gets (0, -2, 0); the launcher likewise turns a
    // straight-ahead (0, 0, 1) into negative y.
    Throw({0.0f, -1.0f, 0.0f});
    // Throw still needs the letter, so the reference is dropped only after it.
    _currentJellyLetter = nullptr;
    _letterSpawner->MoveAimLetter(-1.0f);
    _letterSpawner->SubtractCount();
    ActivateAimLine(false);
}

void FourthLetterMover::Throw(const glm::vec3& direction) {
    _currentJellyLetter->DiactivateAimingMode();
    _currentJellyLetter->ThrowLetter(direction * _throwForce, false);
}

}  // namespace jw::game

#include "game/mechanics/FirstLetterMover.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/AimLine.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game {

void FirstLetterMover::Awake() { physics::Physics::SetGravity({0.0f, kGravityY, 0.0f}); }

void FirstLetterMover::OnButtonDown() {
    if (!CanPress()) return;
    // A mover without its aim line fails here, before the press is taken.
    _aimLine->ChangeRenderState(true);
    _previousFramePosition = PointerPosition();
    _isButtonDown = true;
}

void FirstLetterMover::OnButton() {
    if (!CanHandle()) return;
    if (PointerMoved()) DragSideways();
    _previousFramePosition = PointerPosition();
    // Re-cast even when nothing moved: what lies below may have moved.
    const Transform& letter = _currentJellyLetter->transform();
    glm::vec3 bottom = letter.position();
    bottom.y -= letter.localScale().y;
    _aimLine->RenderLine(bottom);
}

void FirstLetterMover::OnButtonUp() {
    if (!CanHandle()) return;
    LetterMover::OnButtonUp();
    _aimLine->ChangeRenderState(false);
    _isButtonDown = false;
    // The letter becomes a soft body again where it hangs and falls with no push.
    _currentJellyLetter->DiactivateAimingMode();
    _currentJellyLetter = nullptr;
    _letterSpawner->MoveAimLetter(-1.0f);
    _letterSpawner->SubtractCount();
}

}  // namespace jw::game

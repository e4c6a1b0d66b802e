/*
 * Runs a pull-and-release throw from two readings of one finger: pointer travel moves the letter,
 * while the joystick's direction aims the line and decides the throw. Enabling finds the rope,
 * line and joystick in the scene and stores the spawn point's resting position, which bounds the
 * pull and is where a weak pull returns the letter. A release either throws and tells the spawner,
 * or keeps the same letter in hand for another press.
 */
#include "game/mechanics/SecondLetterMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Joystick.h"
#include "game/mechanics/ThrowerAimLine.h"
#include "game/mechanics/ThrowingRope.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/SpawnPoint.h"

namespace jw::game {

void SecondLetterMover::Awake() { physics::Physics::SetGravity({0.0f, kGravityY, 0.0f}); }

void SecondLetterMover::OnEnable() {
    LetterMover::OnEnable();
    _throwingRope = scene().FindObjectOfType<ThrowingRope>();
    _aimLine = scene().FindObjectOfType<ThrowerAimLine>();
    Init(scene().FindObjectOfType<ui::Joystick>(true));
}

void SecondLetterMover::Init(ui::Joystick* joystick) {
    _joystick = joystick;
    ResetThrower();
    SpawnPoint* spawnPoint = scene().FindObjectOfType<SpawnPoint>();
    // A scene without a spawn point fails here, as its set-up cannot know where the letter rests.
    _startPosition = spawnPoint->MovePoint()->position();
}

void SecondLetterMover::ResetThrower() {
    if (ThrowingRope* rope = _throwingRope.Get()) rope->ClearMoveObject();
}

void SecondLetterMover::SetCurrentLetter(JellyLetter* currentAimLetter) {
    _currentJellyLetter = currentAimLetter;
    // A null letter is passed on as null, since it has no transform to take.
    _aimLine->SetThrowingObject(currentAimLetter ? &currentAimLetter->transform() : nullptr);
}

glm::vec3 SecondLetterMover::JoystickDirection() const {
    const glm::vec2 d = _joystick->Direction();
    return {d.x, d.y, 0.0f};
}

void SecondLetterMover::OnButtonDown() {
    if (!CanPress()) return;
    _aimLine->Aiming(true);
    _previousFramePosition = PointerPosition();
    _isButtonDown = true;
    _aimLine->RenderLine(JoystickDirection());
}

void SecondLetterMover::OnButton() {
    if (!CanHandle()) return;
    if (PointerMoved()) {
        Transform& letter = _currentJellyLetter->transform();
        DragSideways();
        // Read after the sideways drag, so that writing z below keeps the new x.
        const glm::vec3 current = letter.position();
        const float c = current.z + (PointerPosition().y - _previousFramePosition.y) / 75.0f;
        // Falling pointer y pulls the letter back: from a resting z of 0, 150 pixels give -2,
        // while 300 give -4 and are held at -3.
        float z = c;
        if (c < _startPosition.z - kMaxPull) z = _startPosition.z - kMaxPull;
        else if (c > _startPosition.z) z = _startPosition.z;
        if (z < _startPosition.z) {
            _aimLine->Aiming(true);
        } else {
            // Back at the aiming point's depth: the pull starts over from where the finger is.
            _aimLine->Aiming(false);
            _joystick->Reset();
        }
        letter.SetPosition({current.x, current.y, z});
    }
    _previousFramePosition = PointerPosition();
    _aimLine->RenderLine(JoystickDirection());
}

void SecondLetterMover::OnButtonUp() {
    if (!CanHandle()) return;
    LetterMover::OnButtonUp();
    _isButtonDown = false;
    // The joystick clears its direction on its own release, which comes after this one.
    const glm::vec3 d = JoystickDirection();
    // Each axis is tested alone: (0, -0.6) throws, (0.4, 0.4) does not.
    if (std::abs(d.x) > 0.5f || std::abs(d.y) > 0.5f) {
        Throw(JoystickDirection());
        _currentJellyLetter = nullptr;
        _letterSpawner->MoveAimLetter(-1.0f);
        _letterSpawner->SubtractCount();
    } else {
        _currentJellyLetter->transform().SetPosition(_startPosition);
        _aimLine->Throw();
    }
    // The reset comes last because the throw above reads the direction again.
    _joystick->Reset();
}

void SecondLetterMover::Throw(const glm::vec3& direction) {
    _throwingRope->ClearMoveObject();
    _currentJellyLetter->DiactivateAimingMode();
    // The direction is not negated, because negative y is forward here: a pull of (0, -0.8) at the
    // default force of 2 gives (0, -1.6, 0).
    _currentJellyLetter->ThrowLetter(direction * _throwForce, false);
    _aimLine->Throw();
}

}  // namespace jw::game

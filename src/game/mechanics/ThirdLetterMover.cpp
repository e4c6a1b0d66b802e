/*
 * Aims with a helper object rather than the letter itself. A press creates the aim at the letter's
 * position, held movement turns it and changes the strength, and the release reads its direction,
 * throws the letter and destroys the aim. While held, the letter copies only the aim's turn, and
 * the projection draws the path from the aim's full rotation and current strength. Enabling
 * creates the simulation scene and hands it to the projection; disabling removes the obstacle
 * copies.
 */
#include "game/mechanics/ThirdLetterMover.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/Projection.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game {

void ThirdLetterMover::Awake() { physics::Physics::SetGravity({0.0f, kGravityY, 0.0f}); }

void ThirdLetterMover::OnEnable() {
    LetterMover::OnEnable();
    _projection = scene().FindObjectOfType<Projection>();
    // Made before the projection's start, which copies the obstacles into it.
    Scene& simulation = Engine::Get().scenes().CreateScene("Simulation", true);
    _projection->SetSimulationScene(&simulation);
}

void ThirdLetterMover::OnDisable() { _projection->DeliteSimulation(); }

void ThirdLetterMover::SetCurrentLetter(JellyLetter* currentAimLetter) { _currentJellyLetter = currentAimLetter; }

void ThirdLetterMover::TurnLetterLikeAim() {
    const float y = _aimObject->transform().eulerAngles().y;
    _currentJellyLetter->transform().SetRotation(euler::ToQuat({0.0f, y, 0.0f}));
}

void ThirdLetterMover::Preview() {
    const Transform& aim = _aimObject->transform();
    _projection->SimulateTrajectory(aim.position(), aim.rotation(), aim.forward() * _currentThrowForce);
}

void ThirdLetterMover::OnButtonDown() {
    if (!CanPress()) return;
    _currentThrowForce = _startThrowingForce;
    // A second press while holding starts over; the aim of the first would otherwise be left behind.
    if (GameObject* previous = _aimObject.Get()) Destroy(previous);
    GameObject* aim = scene().CreateGameObject("AimObject");
    // The negative x angle raises the forward axis, by 50 degrees at the default.
    aim->transform().SetPositionAndRotation(_currentJellyLetter->transform().position(),
                                            euler::ToQuat({-_throwingAngle, 0.0f, 0.0f}));
    _aimObject = aim;
    _previousFramePosition = PointerPosition();
    _isButtonDown = true;
    Preview();
    TurnLetterLikeAim();
}

void ThirdLetterMover::OnButton() {
    if (!CanHandle()) return;
    // The pointer position is stored only in RotateHandler, so movement too small for one frame
    // adds up until it passes the threshold.
    if (PointerMoved()) RotateHandler();
}

void ThirdLetterMover::RotateHandler() {
    const glm::vec3 p = PointerPosition();
    TurnLetterLikeAim();
    // The preview shows the aim and strength as they were before this frame's change.
    Preview();

    Transform& aim = _aimObject->transform();
    const float dt = Time::deltaTime();
    // At the default speed, 10 pixels to the left in a 0.02 s frame give 10 * 5 * 0.02 = 1 degree.
    const float delta = (_previousFramePosition.x - p.x) * _rotateSpeed * dt;
    // Multiplying on the left turns the aim about the world's y axis, which keeps its elevation.
    _targetRotation = euler::ToQuat({0.0f, delta, 0.0f}) * aim.rotation();
    aim.SetRotation(_targetRotation);

    // The frame time enters twice: the strength grows with the square of the frame's length.
    _currentThrowForce += 2.0f * (_previousFramePosition.y - p.y) * _rotateSpeed * _throwForce * dt * dt;
    // With the defaults, 100 pixels down in a 0.02 s frame add 0.8, taking 40 to 40.8.
    if (_currentThrowForce < _startThrowingForce) _currentThrowForce = _startThrowingForce;
    if (_currentThrowForce > _maxThrowingForce) _currentThrowForce = _maxThrowingForce;

    // Angles from 179 to 181 are left alone: nothing gets there by turning within the limits.
    glm::vec3 e = aim.eulerAngles();
    // A turn to 30 becomes 25 here; one to -30 reads as 330 and becomes 335 below.
    if (e.y > kTurnLimit && e.y < 179.0f) aim.SetEulerAngles({e.x, kTurnLimit, e.z});
    e = aim.eulerAngles();
    if (e.y < 360.0f - kTurnLimit && e.y > 181.0f) aim.SetEulerAngles({e.x, 360.0f - kTurnLimit, e.z});

    _previousFramePosition = p;
}

void ThirdLetterMover::OnButtonUp() {
    if (!CanHandle()) return;
    LetterMover::OnButtonUp();
    _isButtonDown = false;
    Transform& letter = _currentJellyLetter->transform();
    // The letter borrows the aim's full rotation just to read its forward vector and is set
    // upright again before the throw.
    letter.SetRotation(_aimObject->transform().rotation());
    const glm::vec3 f = letter.forward();
    TurnLetterLikeAim();
    const float k = _currentThrowForce / kForceDivisor;
    _projection->StopSimulation();
    // Forward goes into negative y and up into z: an unturned 50-degree aim at strength 40 gives
    // about (0, -0.68, 0.81).
    Throw({-f.x * k, -f.z * k, f.y * k});
    _currentJellyLetter = nullptr;
    _letterSpawner->MoveAimLetter(-1.0f);
    _letterSpawner->SubtractCount();
    _currentThrowForce = 0.0f;
    Destroy(_aimObject.Get());
    _aimObject = nullptr;
}

void ThirdLetterMover::Throw(const glm::vec3& direction) {
    _currentJellyLetter->DiactivateAimingMode();
    _currentJellyLetter->ThrowLetter(direction, true);
}

}  // namespace jw::game

#pragma once
// The rotating launcher: the letter goes up at a fixed elevation. While the finger is down,
// sideways movement turns the aim within 25 degrees of straight ahead and vertical movement sets the
// strength between a start value and a maximum; a trajectory preview shows where the throw goes.
// The mover makes the preview's own physics scene when it is enabled.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/mechanics/LetterMover.h"

namespace jw::game {

class Projection;

class ThirdLetterMover final : public LetterMover {
    JW_COMPONENT(ThirdLetterMover)

public:
    static constexpr float kGravityY = -70.0f;
    // The aim stays within this many degrees either side of straight ahead.
    static constexpr float kTurnLimit = 25.0f;
    // The preview's ghost takes the strength as an impulse; the letter's particles take it as a
    // force divided by this.
    static constexpr float kForceDivisor = 38.0f;

    Mechanic PlayedMechanic() const override { return Mechanic::Launcher; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetCurrentLetter(JellyLetter* currentAimLetter) override;
    void OnButtonDown() override;
    void OnButton() override;
    void OnButtonUp() override;
    void Throw(const glm::vec3& direction);

    void Init() {}
    void ResetThrower() {}

    float CurrentThrowForce() const { return _currentThrowForce; }
    GameObject* AimObject() const { return _aimObject.Get(); }

    void Reflect(FieldVisitor& v) override {
        v.Field("_rotateSpeed", _rotateSpeed);
        v.Field("_throwForce", _throwForce);
        v.Field("_throwingAngle", _throwingAngle);
        v.Field("_maxThrowingForce", _maxThrowingForce);
    }

private:
    void RotateHandler();
    glm::vec3 AddScatter(const glm::vec3& direction) const { return direction; }
    // The aim's Euler y: the letter stands upright, turned like the aim.
    void TurnLetterLikeAim();
    void Preview();

    float _rotateSpeed = 5.0f;
    float _throwForce = 2.0f;
    float _throwingAngle = 50.0f;
    float _maxThrowingForce = 75.0f;
    Ref<Projection> _projection;
    Ref<GameObject> _aimObject;
    glm::quat _targetRotation{1, 0, 0, 0};
    float _startThrowingForce = 40.0f;
    float _currentThrowForce = 0.0f;
};

}  // namespace jw::game

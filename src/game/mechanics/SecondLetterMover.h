#pragma once
// The slingshot: the letter in hand sits in the rope; the player slides it sideways and pulls it
// back while an on-screen joystick under the same finger measures the pull. Letting go of a pull
// beyond half the joystick's radius throws the letter opposite to it; a smaller pull puts the letter
// back at the aiming point without counting a move.

#include <glm/glm.hpp>

#include "game/mechanics/LetterMover.h"

namespace jw::ui {
class Joystick;
}

namespace jw::game {

class ThrowingRope;
class ThrowerAimLine;

class SecondLetterMover final : public LetterMover {
    JW_COMPONENT(SecondLetterMover)

public:
    static constexpr float kGravityY = -20.0f;
    // How far behind the aiming point the letter may be pulled, in world units.
    static constexpr float kMaxPull = 3.0f;

    Mechanic PlayedMechanic() const override { return Mechanic::Sling; }

    void Awake() override;
    void OnEnable() override;

    void Init(ui::Joystick* joystick);
    void SetCurrentLetter(JellyLetter* currentAimLetter) override;
    void OnButtonDown() override;
    void OnButton() override;
    void OnButtonUp() override;
    void Throw(const glm::vec3& direction);

    glm::vec3 StartPosition() const { return _startPosition; }

    void Reflect(FieldVisitor& v) override { v.Field("_throwForce", _throwForce); }

private:
    void ResetThrower();
    glm::vec3 AddScatter(const glm::vec3& direction) const { return direction; }
    glm::vec3 JoystickDirection() const;

    float _throwForce = 2.0f;
    Ref<ui::Joystick> _joystick;
    Ref<ThrowingRope> _throwingRope;
    // The slingshot's own line, apart from the base's downward one, which this mechanic leaves alone.
    Ref<ThrowerAimLine> _aimLine;
    glm::vec3 _startPosition{0.0f};
};

}  // namespace jw::game

#pragma once
// Tap-to-throw: the player touches the press area, may slide the letter sideways, and lifts the
// finger; the letter is shot straight ahead with a fixed strength and no spin. While the finger is
// down an aim line runs from the letter straight ahead to the first thing in its way.

#include <glm/glm.hpp>

#include "game/mechanics/LetterMover.h"

namespace jw::render {
class LineRenderer;
}

namespace jw::game {

class FourthLetterMover final : public LetterMover {
    JW_COMPONENT(FourthLetterMover)

public:
    static constexpr float kGravityY = -20.0f;

    Mechanic PlayedMechanic() const override { return Mechanic::Tap; }

    void Awake() override;
    void OnEnable() override;

    void SetCurrentLetter(JellyLetter* currentAimLetter) override;
    void OnButtonDown() override;
    void OnButton() override;
    void OnButtonUp() override;
    void Throw(const glm::vec3& direction);
    void ActivateAimLine(bool state);

    void Reflect(FieldVisitor& v) override { v.Field("_throwForce", _throwForce); }

private:
    // A ray that hits nothing leaves the line as it was.
    void RenderAimLine(const glm::vec3& letterPosition);
    glm::vec3 AddScatter(const glm::vec3& direction) const { return direction; }

    float _throwForce = 2.0f;
    Ref<render::LineRenderer> _lineRenderer;
};

}  // namespace jw::game

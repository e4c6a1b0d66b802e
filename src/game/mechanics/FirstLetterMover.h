#pragma once
// The drag-and-drop mechanic: the letter in hand hangs at the aiming point, the player slides it
// sideways anywhere on the press area and lifts the finger to let it fall where it is. While the
// finger is down an aim line runs from the bottom of the letter to whatever lies below.

#include "game/mechanics/LetterMover.h"

namespace jw::game {

class FirstLetterMover final : public LetterMover {
    JW_COMPONENT(FirstLetterMover)

public:
    static constexpr float kGravityY = -20.0f;

    Mechanic PlayedMechanic() const override { return Mechanic::Drop; }

    // The world's gravity belongs to the mechanic; it is set on load, before any fixed step.
    void Awake() override;

    void OnButtonDown() override;
    void OnButton() override;
    void OnButtonUp() override;
};

}  // namespace jw::game

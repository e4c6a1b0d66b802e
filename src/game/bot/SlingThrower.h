#pragma once
// The slingshot's hand: presses anywhere on the press area, pulls the on-screen joystick back and
// sideways so the letter flies onto its target, and lets go.

#include "game/bot/Thrower.h"

namespace jw::game {

class SlingThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;
};

}  // namespace jw::game

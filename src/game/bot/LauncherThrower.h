#pragma once
// The launcher's hand: presses, turns the launcher with a sideways slide and sets the strength
// by sliding up, reading the trajectory preview as a player would, and lets go.

#include "game/bot/Thrower.h"

namespace jw::game {

class LauncherThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;
};

}  // namespace jw::game

#pragma once
// The tap-to-throw hand: slides the letter sideways into the lane of its target and lets go; the
// letter flies straight ahead.

#include "game/bot/Thrower.h"

namespace jw::game {

class TapThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;
};

}  // namespace jw::game

#pragma once
// The panel shown during play. Every showing is one start of play, reported as "level_start".

#include "game/levels/ScreenActivator.h"

namespace jw::game {

class GameScreen final : public ScreenActivator {
    JW_COMPONENT(GameScreen)
public:
    void OnEnable() override;
};

}  // namespace jw::game

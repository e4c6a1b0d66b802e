#pragma once
// The panel shown when a level has been created, with the control that starts play.

#include "game/levels/ScreenActivator.h"

namespace jw::game {

class StartScreen final : public ScreenActivator {
    JW_COMPONENT(StartScreen)
};

}  // namespace jw::game

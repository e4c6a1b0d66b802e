#pragma once
// The win panel: a random win jingle, the "Success" vibration, a strong camera shake, the delayed
// continue button and the "level_finish" report, every time it is shown.

#include "game/levels/ResultScreen.h"

namespace jw::game {

class WinScreen final : public ResultScreen {
    JW_COMPONENT(WinScreen)
public:
    void OnEnable() override;
};

}  // namespace jw::game

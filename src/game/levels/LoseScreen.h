#pragma once
// The lose panel: no sound, vibration or shake; the delayed continue button and the
// "level_finish" report.

#include "game/levels/ResultScreen.h"

namespace jw::game {

class LoseScreen final : public ResultScreen {
    JW_COMPONENT(LoseScreen)
public:
    void OnEnable() override;
};

}  // namespace jw::game

#pragma once
// Hides a branch of the interface while the game is paused (time scale 0), by the alpha of the
// canvas group on its object, so a hint on screen never lies over the pause panel. A fade of the
// branch's own (an outer group) goes on as it was when play resumes.

#include "engine/core/Component.h"

namespace jw::game {

class HiddenWhilePaused final : public Component {
    JW_COMPONENT(HiddenWhilePaused)

public:
    void LateUpdate() override;
};

}  // namespace jw::game

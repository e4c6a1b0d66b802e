#pragma once
// Marks an obstacle that never moves: the trajectory preview copies it once and leaves the copy
// alone, instead of putting it back in the obstacle's place every frame. (The engine has no static
// flag on objects, so the scene says it with this marker.)

#include "engine/core/Component.h"

namespace jw::game {

class StaticObstacle final : public Component {
    JW_COMPONENT(StaticObstacle)
};

}  // namespace jw::game

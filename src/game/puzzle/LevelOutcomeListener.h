#pragma once
// Where the puzzle reports how the level ends, to the level flow above it: won when the goal word's
// last cell opens, lost when the spawner has no letter left to bring.

#include "engine/core/Component.h"

namespace jw::game {

class LevelOutcomeListener : public Component {
public:
    virtual void OnLevelWon() = 0;
    virtual void OnLevelLost() = 0;
};

}  // namespace jw::game

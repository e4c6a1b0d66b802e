#pragma once
// A breakable glass pane.

#include "game/puzzle/obstacles/Destroyable.h"

namespace jw::game {

class Glass final : public Destroyable {
    JW_COMPONENT(Glass)

public:
    void Break() override;
    void OnCollision() override;
};

}  // namespace jw::game

#pragma once
// A breakable glass pane.

#include "game/levels/obstacles/Destroyable.h"

namespace jw::game {

class Glass final : public Destroyable {
    JW_COMPONENT(Glass)

public:
    void Break() override;
    void OnCollision() override;
};

}  // namespace jw::game

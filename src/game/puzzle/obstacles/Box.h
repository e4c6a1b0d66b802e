#pragma once
// A breakable box.

#include "game/puzzle/obstacles/Destroyable.h"

namespace jw::game {

class Box final : public Destroyable {
    JW_COMPONENT(Box)

public:
    void Break() override;
    void OnCollision() override;
};

}  // namespace jw::game

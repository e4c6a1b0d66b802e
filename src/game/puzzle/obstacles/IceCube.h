#pragma once
// An ice cube holding a letter. Breaking it frees the letter into play as a soft letter that counts
// for the goal word at once and turns rigid a few seconds later. Until then the spawner leaves the
// frozen letter alone.

#include "engine/core/Ref.h"
#include "game/puzzle/obstacles/Destroyable.h"

namespace jw::game {

class JellyLetter;

class IceCube final : public Destroyable {
    JW_COMPONENT(IceCube)

public:
    void Break() override;
    void OnCollision() override;
    void OnEnable() override;

private:
    void InitLetter();

    Ref<JellyLetter> _jellyLetter;
};

}  // namespace jw::game

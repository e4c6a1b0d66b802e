#pragma once
// The drag-and-drop hand: slides the letter sideways over the press area to the column the drop
// strategy picks and lets go. Letters with a heavy side tip over and roll after they land; how far
// each grade ends from where it was let go on bare ground is learnt from the drops so far.

#include <map>

#include "engine/core/Ref.h"
#include "game/bot/Thrower.h"

namespace jw::game {

class DropThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;

private:
    void LearnFromLastDrop();

    std::map<int, float> _drift;
    Ref<JellyLetter> _dropped;
    int _droppedGrade = -1;
    float _droppedAt = 0.0f;
};

}  // namespace jw::game

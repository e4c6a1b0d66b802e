#pragma once
// The launcher's hand: presses, turns the launcher with a sideways slide and sets the strength by
// sliding up, checks the trajectory preview before it lets go, as a player would, and lets go.
// The slide for a spot comes from the mover's own rates (LauncherAim); what the throw was for comes
// from LauncherStrategy. Letters thrown against the back wall end a little aside of where they
// struck, each grade its own way: that is learnt from the throws so far.

#include <map>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/bot/LauncherStrategy.h"
#include "game/bot/Thrower.h"

namespace jw::game {

class LauncherThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;

private:
    void LearnFromLastThrow();

    std::map<int, float> _wallDrift;  // grade: rest x minus the x it struck the wall at
    Ref<JellyLetter> _thrown;
    int _thrownGrade = -1;
    LauncherStrategy::Kind _thrownKind = LauncherStrategy::Kind::Wall;
    float _struckAt = 0.0f;
};

}  // namespace jw::game

#include "game/shell/MechanicsPicker.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace jw::game {

// A bad index is reported by the scene manager and loads nothing. The clock is global: a scene
// left while paused would otherwise open frozen, its level manager, spawner and every tween held
// at time scale 0.
void MechanicsPicker::LoadScene(int sceneID) {
    if (Engine::Get().scenes().LoadScene(sceneID)) Time::SetTimeScale(1.0f);
}

}  // namespace jw::game

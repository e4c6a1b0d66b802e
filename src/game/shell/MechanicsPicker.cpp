#include "game/shell/MechanicsPicker.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace jw::game {

void MechanicsPicker::LoadScene(int sceneID) {
    auto& scenes = Engine::Get().scenes();
    if (!scenes.LoadScene(sceneID))
        throw std::out_of_range("scene " + std::to_string(sceneID) + " is not in the build list (it holds " +
                                std::to_string(scenes.sceneCountInBuildSettings()) + ")");
}

}  // namespace jw::game

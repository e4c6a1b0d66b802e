#include "game/bot/SlingThrower.h"

#include "engine/input/Screen.h"

namespace jw::game {

void SlingThrower::Throw(const ThrowContext&, PointerScript& script) {
    const glm::vec2 centre = glm::vec2(input::Screen::Get().size()) * glm::vec2(0.5f, 0.6f);
    script.Press(centre);
    script.MoveTo(centre + glm::vec2(0.0f, 60.0f), 6);
    script.Release();
}

}  // namespace jw::game

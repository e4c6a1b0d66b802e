/*
 * Picks the thrower that plays a given mechanic, and scripts the pointer slide shared by throwers
 * that let go after a sideways move.
 */
#include "game/bot/Thrower.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "game/bot/DropThrower.h"
#include "game/bot/LauncherThrower.h"
#include "game/bot/SlingThrower.h"
#include "game/bot/TapThrower.h"

namespace jw::game {

void Thrower::SlideAndLetGo(PointerScript& script, float dx, int hold) {
    constexpr float kGlidePixelsPerFrame = 28.0f;
    const glm::ivec2 screen = input::Screen::Get().size();
    const glm::vec2 start{static_cast<float>(screen.x) * 0.5f - dx * 0.5f, static_cast<float>(screen.y) * 0.45f};
    // Glides at about 28 pixels a frame and takes at least 3 frames: a dx of 280 gives 280 / 28 +
    // 1 = 11, while -50 gives 2 and is raised to 3.
    const int frames = std::max(3, static_cast<int>(std::abs(dx) / kGlidePixelsPerFrame) + 1);
    script.Press(start);
    script.MoveTo(start + glm::vec2(dx, 0.0f), frames);
    script.Wait(hold);
    script.Release();
}

std::unique_ptr<Thrower> Thrower::For(Mechanic mechanic) {
    switch (mechanic) {
        case Mechanic::Drop:
            return std::make_unique<DropThrower>();
        case Mechanic::Sling:
            return std::make_unique<SlingThrower>();
        case Mechanic::Launcher:
            return std::make_unique<LauncherThrower>();
        case Mechanic::Tap:
            return std::make_unique<TapThrower>();
        case Mechanic::None:
            break;
    }
    return nullptr;
}

}  // namespace jw::game

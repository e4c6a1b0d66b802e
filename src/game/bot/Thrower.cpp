#include "game/bot/Thrower.h"

#include "game/bot/DropThrower.h"
#include "game/bot/LauncherThrower.h"
#include "game/bot/SlingThrower.h"
#include "game/bot/TapThrower.h"

namespace jw::game {

std::unique_ptr<Thrower> Thrower::For(int mechanics) {
    switch (mechanics) {
        case 1: return std::make_unique<DropThrower>();
        case 2: return std::make_unique<SlingThrower>();
        case 3: return std::make_unique<LauncherThrower>();
        case 4: return std::make_unique<TapThrower>();
        default: return nullptr;
    }
}

}  // namespace jw::game

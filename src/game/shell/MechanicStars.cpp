/*
 * Writes the label once at start; its total is the level count times the most stars a level gives.
 */
#include "game/shell/MechanicStars.h"

#include <string>

#include "game/levels/LevelStars.h"
#include "game/levels/StarProgress.h"

namespace jw::game {

void MechanicStars::Start() {
    const int earned = StarProgress::Earned(_mechanics, _levelCount);
    _label->SetText(std::to_string(earned) + "/" + std::to_string(_levelCount * LevelStars::kMostStars));
}

}  // namespace jw::game

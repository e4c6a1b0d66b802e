#include "game/levels/StarProgress.h"

#include <algorithm>

#include "engine/storage/Prefs.h"
#include "game/levels/LevelStars.h"

namespace jw::game {

std::string StarProgress::Key(int mechanics, int levelIndex) {
    return "Stars_" + std::to_string(mechanics) + "_" + std::to_string(levelIndex);
}

int StarProgress::Best(int mechanics, int levelIndex) {
    const int stored = storage::Prefs::Instance().GetInt(Key(mechanics, levelIndex), 0);
    return stored < 0 ? 0 : std::min(stored, LevelStars::kMostStars);
}

bool StarProgress::Record(int mechanics, int levelIndex, int stars) {
    stars = std::clamp(stars, 0, LevelStars::kMostStars);
    if (stars <= Best(mechanics, levelIndex)) return false;
    storage::Prefs::Instance().SetInt(Key(mechanics, levelIndex), stars);
    return true;
}

int StarProgress::Earned(int mechanics, int levelCount) {
    int sum = 0;
    for (int i = 0; i < levelCount; ++i) sum += Best(mechanics, i);
    return sum;
}

}  // namespace jw::game

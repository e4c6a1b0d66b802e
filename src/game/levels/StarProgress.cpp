/*
 * Builds one Prefs key per mechanic and level and keeps the best star count under it. Record and
 * Earned both read through Best, so they see stored values already brought into range.
 */
#include "game/levels/StarProgress.h"

#include <algorithm>

#include "engine/storage/Prefs.h"
#include "game/levels/LevelStars.h"

namespace jw::game {

std::string StarProgress::Key(Mechanic mechanic, int levelIndex) {
    // Stored number 2 and level index 7 give "Stars_2_7".
    return "Stars_" + std::to_string(StoredNumber(mechanic)) + "_" + std::to_string(levelIndex);
}

int StarProgress::Best(Mechanic mechanic, int levelIndex) {
    const int stored = storage::Prefs::Instance().GetInt(Key(mechanic, levelIndex), 0);
    return stored < 0 ? 0 : std::min(stored, LevelStars::kMostStars);
}

bool StarProgress::Record(Mechanic mechanic, int levelIndex, int stars) {
    stars = std::clamp(stars, 0, LevelStars::kMostStars);
    // An equal result is no record and writes nothing; 0 stars are therefore not stored at all.
    if (stars <= Best(mechanic, levelIndex)) return false;
    storage::Prefs::Instance().SetInt(Key(mechanic, levelIndex), stars);
    return true;
}

int StarProgress::Earned(Mechanic mechanic, int levelCount) {
    int sum = 0;
    for (int i = 0; i < levelCount; ++i) sum += Best(mechanic, i);
    return sum;
}

}  // namespace jw::game

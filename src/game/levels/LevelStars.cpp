/*
 * Rates a win by moves left, testing the three-star threshold first so that it takes precedence.
 */
#include "game/levels/LevelStars.h"

namespace jw::game {

int LevelStars::StarsFor(int movesLeft) const {
    if (movesLeft >= _threeStars) return 3;
    if (movesLeft >= _twoStars) return 2;
    return 1;
}

}  // namespace jw::game

/*
 * Breaks with the glass sound, ignoring particle hits while _isFirstMechanics is set.
 */
#include "game/puzzle/obstacles/Glass.h"

namespace jw::game {

void Glass::Break() {
    Destroyable::Break();
    PlayBreakFeedback("break_glass");
}

void Glass::OnCollision() {
    if (_isFirstMechanics) return;
    Break();
}

}  // namespace jw::game

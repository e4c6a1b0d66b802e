/*
 * Breaks with the box's own sound, ignoring particle hits while _isFirstMechanics is set.
 */
#include "game/puzzle/obstacles/Box.h"

namespace jw::game {

void Box::Break() {
    Destroyable::Break();
    PlayBreakFeedback("break_box");
}

void Box::OnCollision() {
    if (_isFirstMechanics) return;
    Break();
}

}  // namespace jw::game

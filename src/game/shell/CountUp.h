#pragma once
// A number that counts up on a label over a time of game clock, so a reward is seen arriving
// rather than jumping in: the label reads prefix + the value at each step and ends on `to`.

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace jw::game {

// The label shows `from` at once. The tween is the label's: it ends silently once the label is gone.
tween::TweenHandle CountUp(ui::Text& label, int from, int to, float seconds, const std::string& prefix = "");

}  // namespace jw::game

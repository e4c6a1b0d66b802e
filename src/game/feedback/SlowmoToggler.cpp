/*
 * Writes an absolute time scale, so repeated calls do not compound.
 */
#include "game/feedback/SlowmoToggler.h"

#include "engine/core/Time.h"

namespace jw::game {

void SlowmoToggler::Slowmo(bool slowmo) { Time::SetTimeScale(slowmo ? 0.25f : 1.0f); }

}  // namespace jw::game

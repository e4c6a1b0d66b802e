/*
 * Scales by frame time: 90 degrees at speed 2 turns 3.6 in 0.02 seconds.
 */
#include "game/feedback/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace jw::game {

void Rotate::Update() { transform().Rotate(eulerAngles * speed * Time::deltaTime()); }

}  // namespace jw::game

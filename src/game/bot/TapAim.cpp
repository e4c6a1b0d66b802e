/*
 * Stateless arithmetic for a tap throw: free fall over distance, and finger travel.
 */
#include "game/bot/TapAim.h"

#include <algorithm>

namespace jw::game {

float TapFlight::HeightAfter(float ahead) const {
    const float t = ahead / speed;
    // At 7 m ahead t is 0.5 s: 2.4 - 2.5 = -0.1, not clamped to the floor.
    return releaseY - 0.5f * gravity * t * t;
}

namespace TapAim {

float SlidePixels(float fromX, float toX, float left, float right) {
    return (std::clamp(toX, left, right) - fromX) * kPixelsPerUnit;
}

}  // namespace TapAim

}  // namespace jw::game

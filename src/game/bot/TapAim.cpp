#include "game/bot/TapAim.h"

#include <algorithm>
#include <cmath>

namespace jw::game {

float TapFlight::HeightAfter(float ahead) const {
    const float t = ahead / speed;
    return releaseY - 0.5f * gravity * t * t;
}

float TapFlight::AheadWhenAt(float y) const {
    const float drop = releaseY - y;
    if (drop <= 0.0f) return 0.0f;
    return speed * std::sqrt(2.0f * drop / gravity);
}

namespace TapAim {

float SlidePixels(float fromX, float toX, float left, float right) {
    return (std::clamp(toX, left, right) - fromX) * kPixelsPerUnit;
}

float LaneFor(float wantX, float drift, float left, float right) { return std::clamp(wantX - drift, left, right); }

float Learn(float current, int samples, float sample, float weight) {
    if (samples <= 0) return sample;
    // The first few samples average evenly; later ones move the mean by a fixed share.
    const float share = std::max(weight, 1.0f / static_cast<float>(samples + 1));
    return current + share * (sample - current);
}

}  // namespace TapAim

}  // namespace jw::game

#pragma once
// A vibration as timed pulses: when each starts (seconds from the beginning), how long it lasts,
// how strong it is (0 to 1) and how sharp (0 a soft rumble, 1 a crisp tap). Every backend renders
// the same pattern as best its hardware can.

#include <algorithm>
#include <vector>

namespace jw::haptics {

struct HapticPulse {
    float time = 0.0f;
    float duration = 0.0f;
    float intensity = 0.0f;
    float sharpness = 0.5f;

    bool operator==(const HapticPulse&) const = default;
};

struct HapticPattern {
    std::vector<HapticPulse> pulses;  // in order of time

    float Length() const {
        float end = 0.0f;
        for (const auto& p : pulses) end = std::max(end, p.time + p.duration);
        return end;
    }
    bool operator==(const HapticPattern&) const = default;
};

}  // namespace jw::haptics

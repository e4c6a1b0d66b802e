#include "game/bot/LauncherAim.h"

#include <cmath>

namespace jw::game {

namespace {

// Horizontal distance flown before the letter comes down to landHeight.
float RangeOf(const LaunchModel& m, float strength) {
    const float up = strength * std::sin(glm::radians(m.elevation));
    const float ahead = strength * std::cos(glm::radians(m.elevation));
    const float drop = m.from.y - m.landHeight;
    // The later root of drop + up t - g t² / 2 = 0: the way down, not the way up.
    const float t = (up + std::sqrt(up * up + 2.0f * m.gravity * drop)) / m.gravity;
    return ahead * t;
}

}  // namespace

glm::vec2 LandingOf(const LaunchModel& m, float yaw, float strength) {
    const float r = RangeOf(m, strength);
    const float a = glm::radians(yaw);
    return {m.from.x + r * std::sin(a), m.from.z + r * std::cos(a)};
}

float NearestReach(const LaunchModel& m) { return RangeOf(m, m.minStrength); }
float FarthestReach(const LaunchModel& m) { return RangeOf(m, m.maxStrength); }

LaunchAim AimNear(const LaunchModel& m, glm::vec2 target) {
    const glm::vec2 from{m.from.x, m.from.z};
    const glm::vec2 d = target - from;
    const float yaw = glm::clamp(glm::degrees(std::atan2(d.x, d.y)), -m.turnLimit, m.turnLimit);
    const float distance = glm::clamp(glm::length(d), NearestReach(m), FarthestReach(m));
    const float a = glm::radians(yaw);
    // Within the limits now, so the exact aim exists.
    return *AimAt(m, from + distance * glm::vec2(std::sin(a), std::cos(a)));
}

glm::vec2 SlideBetween(const LaunchModel& m, const LaunchAim& seen, const LaunchAim& wanted) {
    return {-(wanted.yaw - seen.yaw) / m.DegreesPerPixel(), -(wanted.strength - seen.strength) / m.StrengthPerPixel()};
}

std::optional<LaunchAim> AimAt(const LaunchModel& m, glm::vec2 target) {
    const glm::vec2 d = target - glm::vec2(m.from.x, m.from.z);
    const float distance = glm::length(d);
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    if (std::abs(yaw) > m.turnLimit + 1e-3f) return std::nullopt;
    if (distance < NearestReach(m) - 1e-3f || distance > FarthestReach(m) + 1e-3f) return std::nullopt;
    if (distance <= NearestReach(m)) return LaunchAim{yaw, m.minStrength, {-yaw / m.DegreesPerPixel(), 0.0f}};
    // The range grows with the strength: halve the bracket until it is well inside a pixel.
    float lo = m.minStrength, hi = m.maxStrength;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (RangeOf(m, mid) < distance ? lo : hi) = mid;
    }
    LaunchAim aim;
    aim.yaw = yaw;
    aim.strength = 0.5f * (lo + hi);
    aim.slide = {-yaw / m.DegreesPerPixel(), -(aim.strength - m.minStrength) / m.StrengthPerPixel()};
    return aim;
}

}  // namespace jw::game

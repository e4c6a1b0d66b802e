#pragma once
// The launcher's arithmetic, apart from any scene: where a throw of a given turn and strength comes
// down, and the pointer slide that makes the throw for a spot on the floor. The launcher turns by a
// fixed amount per pixel of sideways travel and gains strength per pixel of upward travel, each
// frame scaled by the frame time, so with a steady frame the slide alone decides the throw.

#include <optional>

#include <glm/glm.hpp>

namespace jw::game {

struct LaunchModel {
    glm::vec3 from{0.0f, 2.4f, 0.0f};  // the letter at release
    float elevation = 50.0f;           // degrees above the floor
    float gravity = 70.0f;             // downward, m/s²
    float landHeight = 0.6f;           // a resting letter's centre above the floor
    float minStrength = 40.0f;         // the strength a press starts with, and its floor
    float maxStrength = 75.0f;
    float turnLimit = 25.0f;   // degrees either side of straight ahead
    float rotateSpeed = 5.0f;  // the mover's turn rate and strength scale
    float strengthScale = 2.0f;
    float frameTime = 1.0f / 60.0f;

    // Degrees of turn per pixel of sideways slide (leftward turns toward +x).
    float DegreesPerPixel() const { return rotateSpeed * frameTime; }
    // Strength gained per pixel of upward slide.
    float StrengthPerPixel() const { return 2.0f * rotateSpeed * strengthScale * frameTime * frameTime; }
};

struct LaunchAim {
    float yaw = 0.0f;  // degrees, + toward +x
    float strength = 40.0f;
    // The slide from the press point, in screen pixels (y grows downward): left for +x, up for
    // strength.
    glm::vec2 slide{0.0f};
};

// Where the letter comes down to landHeight, in world x and z.
glm::vec2 LandingOf(const LaunchModel& model, float yaw, float strength);

// The throw that comes down on `target` (world x, z); none when the spot lies out of the turn or
// strength range (too near, too far, too far aside).
std::optional<LaunchAim> AimAt(const LaunchModel& model, glm::vec2 target);

// The throw that comes nearest to `target` within the launcher's limits: turned toward it as far
// as it goes, at the strength that lands nearest.
LaunchAim AimNear(const LaunchModel& model, glm::vec2 target);

// The slide that brings a throw from `seen` (as the preview shows it) to `wanted`.
glm::vec2 SlideBetween(const LaunchModel& model, const LaunchAim& seen, const LaunchAim& wanted);

// The nearest and farthest straight-ahead landings, for a hand that must know its reach.
float NearestReach(const LaunchModel& model);
float FarthestReach(const LaunchModel& model);

}  // namespace jw::game

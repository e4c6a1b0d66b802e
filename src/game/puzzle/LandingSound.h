#pragma once
// The soft thud of a letter landing. It watches the letter's own motion rather than its contacts:
// a landing is a sudden loss of speed, measured over a tenth of a second and followed for a few
// frames to its largest, so the squash of a soft body, which spreads the stop over several frames,
// counts as one landing. The thud's volume follows the impact's speed: a letter set down gently is barely
// heard, one thrown hard lands at the registry's full volume for "land".

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::game {

class LandingSound final : public Component {
    JW_COMPONENT(LandingSound)
public:
    // How loud a landing of this speed (units per second) is, as a share of the registry's volume:
    // 0 under the threshold, rising to 1 at `kFullSpeed`.
    static float LoudnessFor(float impactSpeed);
    static constexpr float kThreshold = 1.5f;
    static constexpr float kFullSpeed = 12.0f;

    void Update() override;

private:
    void Thud(float impactSpeed);

    static constexpr int kWindow = 6;  // frames: a tenth of a second at 60 fps
    std::array<glm::vec3, kWindow + 1> _positions{};
    std::array<float, kWindow + 1> _steps{};
    int _count = 0;  // positions recorded since the history was last cleared
    int _next = 0;
    float _quiet = 0.0f;  // seconds left before another thud may sound
    static constexpr int kFollowFrames = 3;
    int _pending = 0;  // frames left to follow a landing's drop in speed before the thud
    float _peak = 0.0f;
};

}  // namespace jw::game

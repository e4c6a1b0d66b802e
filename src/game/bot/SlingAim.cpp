#include "game/bot/SlingAim.h"

#include <algorithm>
#include <cmath>

namespace jw::game {

glm::vec2 SlingAim::Direction(glm::vec2 pull, const Rig& rig) {
    if (!(rig.stickRadius > 0.0f)) return glm::vec2(0.0f);
    const glm::vec2 d = pull / rig.stickRadius;
    const float length = glm::length(d);
    if (length <= rig.deadZone) return glm::vec2(0.0f);
    return length > 1.0f ? d / length : d;
}

glm::vec2 SlingAim::Release(glm::vec2 from, glm::vec2 pull, const Rig& rig) {
    const glm::vec2 moved = pull / rig.pixelsPerMetre;
    // Never ahead of the aiming point: pushing forward only starts the pull over.
    return {std::clamp(from.x + moved.x, rig.left, rig.right), from.y + std::clamp(moved.y, -rig.maxPull, 0.0f)};
}

bool SlingAim::Throws(glm::vec2 pull, const Rig& rig) {
    const glm::vec2 d = Direction(pull, rig);
    return std::abs(d.x) > rig.throwBeyond || std::abs(d.y) > rig.throwBeyond;
}

glm::vec2 SlingAim::Lands(glm::vec2 from, glm::vec2 pull, float reach, const Rig& rig) {
    return Release(from, pull, rig) - reach * Direction(pull, rig);
}

glm::vec2 SlingAim::PullFor(glm::vec2 from, glm::vec2 target, float reach, const Rig& rig) {
    // Within the rim the letter moves with the finger while the direction grows with it, so the
    // landing moves linearly with the pull: by (1/pixelsPerMetre - reach/stickRadius) per pixel.
    const float perPixel = 1.0f / rig.pixelsPerMetre - reach / rig.stickRadius;
    if (!(perPixel < 0.0f)) return {0.0f, -rig.stickRadius};  // a rig that throws nowhere
    glm::vec2 pull = (target - from) / perPixel;
    const float length = glm::length(pull);
    if (length > rig.stickRadius) pull *= rig.stickRadius / length;
    // Too short a pull puts the letter back: lengthen it until its larger component passes the line.
    const float largest = std::max(std::abs(pull.x), std::abs(pull.y)) / rig.stickRadius;
    if (largest <= rig.throwBeyond + kMargin) {
        if (largest <= 1e-6f) return {0.0f, -(rig.throwBeyond + kMargin) * rig.stickRadius};
        pull *= (rig.throwBeyond + kMargin) / largest;
    }
    return pull;
}

}  // namespace jw::game

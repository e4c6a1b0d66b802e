#pragma once
// Where a pull of the slingshot sends the letter, and the pull for a place on the floor. The finger
// drags the letter with it (sideways, and back up to a limit) and the joystick under it, centred on
// the press, turns the same travel into a direction of at most unit length; the letter flies
// opposite to that direction, level at first, and comes to rest `reach` metres per unit of
// direction from where it was let go (flight and slide, learnt from the throws). All places are on
// the floor plane: x sideways, y for world z (depth, ahead is +).

#include <glm/glm.hpp>

namespace jw::game {

struct SlingAim {
    struct Rig {
        float stickRadius = 105.0f;        // pixels from the press to the joystick's rim
        float pixelsPerMetre = 75.0f;      // the letter follows the finger at this scale
        float maxPull = 3.0f;              // metres the letter can be drawn back
        float left = -2.5f, right = 2.5f;  // the letter's sideways limits, world x
        float deadZone = 0.1f;             // the joystick's, in units of its radius
        float throwBeyond = 0.5f;          // a direction component must pass this to throw
    };

    // The joystick's direction for a finger `pull` pixels from the press (the pointer's y: a
    // negative pull draws the letter back).
    static glm::vec2 Direction(glm::vec2 pull, const Rig& rig);
    // Where the letter stands when the finger lifts, from the aiming point `from`.
    static glm::vec2 Release(glm::vec2 from, glm::vec2 pull, const Rig& rig);
    // Whether letting go there throws rather than putting the letter back.
    static bool Throws(glm::vec2 pull, const Rig& rig);
    // Where the letter comes to rest.
    static glm::vec2 Lands(glm::vec2 from, glm::vec2 pull, float reach, const Rig& rig);
    // The pull that lands the letter at `target`, or as near as a throw can: too far is cut to
    // the joystick's rim, too near is lengthened to the shortest pull that still throws.
    static glm::vec2 PullFor(glm::vec2 from, glm::vec2 target, float reach, const Rig& rig);
    // How far from `from` a throw can land at most (straight ahead, at the rim).
    static float MaxRange(float reach, const Rig& rig) { return reach - rig.stickRadius / rig.pixelsPerMetre; }
    // And at least (straight ahead, at the shortest pull that throws).
    static float MinRange(float reach, const Rig& rig) { return (rig.throwBeyond + kMargin) * MaxRange(reach, rig); }

    // How far past the line between putting back and throwing the hand pulls.
    static constexpr float kMargin = 0.03f;
};

}  // namespace jw::game

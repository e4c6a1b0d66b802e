#pragma once
// Where the slingshot's hand sends a letter, on the arena's floor seen from above (x sideways, y for
// world depth). Onto a letter of its own grade within range, preferring one beside the next grade
// and one with a clear lane; otherwise an intact ice cube, whose letter the hit sets free. A letter
// the word still needs is laid on free ground at a comfortable range, a step from the next grade
// and out of the lanes to the letters already waiting; a spent one goes to the front corners, away
// from the needed ones.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/DropStrategy.h"

namespace jw::game {

class SlingStrategy {
public:
    struct Field {
        std::vector<DropStrategy::Letter> letters;  // positions in world coordinates
        std::vector<glm::vec2> ice;                 // intact ice cubes that hold a letter
        // Whether a letter can lie at a floor point (no pillar, box or wall there).
        std::function<bool(glm::vec2)> clear;
        glm::vec2 from{0.0f};   // the aiming point
        float range = 8.0f;     // the farthest a throw lands from it
        float left = -5.0f, right = 5.0f, near = 2.5f, far = 14.0f;  // where a letter may rest
    };
    struct Choice {
        glm::vec2 target{0.0f};
        std::string why;  // twin, ice, place, spent
    };

    static Choice Choose(const Field& field, int grade, bool needed);

    // Letters closer than this (centre to centre, on the floor) touch.
    static constexpr float kTouch = 1.3f;

    static glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }
    // Whether something at `p` stands in the low end of the flight from `from` to `to`, where the
    // letter is down to the height of the letters lying there.
    static bool InLane(glm::vec2 from, glm::vec2 to, glm::vec2 p, float width = 0.9f);
};

}  // namespace jw::game

#pragma once
// Which lane the tap hand throws down. The arena is seen from above: x sideways, z ahead. A letter
// thrown down a lane flies over whatever is low and near, comes down, slides on and, if it has a
// heavy side, rolls off its lane; it stops at the first letter it runs into. So only a letter that
// some lane's path reaches first can be hit. The hand throws at such a twin when there is one,
// first down a lane whose merge (made at the pair's midpoint, where the thrown one touches the
// twin) lands against a letter of the next grade, so the merge goes on climbing, then at one that
// lies beside such a letter; otherwise a letter the word still needs goes where nothing lies in
// front of it, deep, and where its twin can come in from the front and make their merge against
// the next grade: beside that letter rather than in front of it, and never running into it
// squarely, which shoves it away. It stays out of the way of other needed letters, and a spent one
// goes in front of other spent letters, to the side. A merge near an ice cube breaks it and frees a
// letter the word counts at once, so twins and places near one are worth more.

#include <functional>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/TapAim.h"

namespace jw::game {

class TapStrategy {
public:
    struct Letter {
        int grade = 0;
        glm::vec2 at{0.0f};  // x sideways, y = world z, ahead of the thrower
        bool needed = true;
    };
    // A throw's way, point by point from the lift: x from its lane, the height, z ahead.
    using Path = std::vector<glm::vec3>;
    struct Arena {
        std::vector<Letter> letters;
        // How far ahead the first solid thing (pillar, crate, back wall) stops a letter thrown
        // down lane x; none given: nothing but the back wall.
        std::function<float(float x)> solidAhead;
        float left = -2.5f;
        float right = 2.5f;
        // The ways this letter's throws have gone, the latest first; none: straight, to
        // StraightPath's end. Rolls differ from throw to throw: a twin counts as hit from a lane
        // when most of them run into it.
        std::vector<Path> paths;
        // Ice cubes still whole, x and z. A letter that runs into one only bounces off; the
        // trigger a merge leaves behind breaks it and frees the letter inside.
        std::vector<glm::vec2> ice;
    };

    // Two letters' centres this close touch.
    static constexpr float kTouch = 1.1f;
    // A letter whose centre is this high is in the air above the letters lying on the floor.
    static constexpr float kAirborne = 1.3f;

    // A path with no learnt roll: the flight, then straight on to `reach` metres ahead.
    static Path StraightPath(const TapFlight& flight, float reach);

    struct Stop {
        const Letter* met = nullptr;  // the letter it runs into, if any
        glm::vec2 at{0.0f};           // where it ends
        float miss = 0.0f;            // how far from the met letter's centre it passes
        // How near it comes on its way to the letters it does not meet.
        float clearance = std::numeric_limits<float>::infinity();
    };
    // What a throw down `lane` along `path` runs into and where it ends.
    static Stop ThrowDown(const Arena& arena, float lane, const Path& path);

    struct Plan {
        float lane = 0.0f;
        const Letter* twin = nullptr;  // the letter it is meant to merge with
        glm::vec2 at{0.0f};            // where it should end
        bool climbs = false;           // their merge is made touching a letter of the next grade
    };
    static Plan Choose(const Arena& arena, int grade, bool needed);
};

}  // namespace jw::game

#pragma once
// Which lane the tap hand throws down. The arena is seen from above: x sideways, z ahead. A letter
// thrown down a lane flies over whatever is low and near, comes down, and stops at the first letter
// in its lane (or a solid thing, or where it runs out of speed). So a lane is a queue in depth and
// only the front letter of a lane can be hit. The hand throws at a twin at the front of its lane
// when there is one, preferring one that lies beside a letter of the next grade, so the merge goes
// on climbing; otherwise a letter the word still needs goes into an open lane near the next grade,
// never in front of another needed letter, and a spent one goes in front of other spent letters,
// to the side.

#include <functional>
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
    struct Arena {
        std::vector<Letter> letters;
        // How far ahead the first solid thing (pillar, crate, back wall) stops a letter thrown
        // down lane x; none given: nothing but the back wall at 14 m.
        std::function<float(float x)> solidAhead;
        float left = -2.5f;
        float right = 2.5f;
        TapFlight flight;
        float reach = 11.0f;  // where a throw down a bare lane comes to rest, metres ahead
        // How far to the side of its lane the letter has strayed once it is `ahead` metres on: after
        // it comes down, a letter with a heavy side rolls off its lane. None given: straight.
        std::function<float(float ahead)> strayAt;
    };

    // Letters closer than this sideways are in each other's lane.
    static constexpr float kLane = 0.8f;
    // Two letters this close or closer touch.
    static constexpr float kTouch = 1.15f;
    // A flying letter whose centre is this high passes over a letter lying on the floor.
    static constexpr float kClearHeight = 1.6f;

    // Where along its way a letter thrown down `lane` is once it is `ahead` metres on.
    static float PathX(const Arena& arena, float lane, float ahead);

    struct Stop {
        const Letter* met = nullptr;  // the letter it runs into, if any
        glm::vec2 at{0.0f};           // where it ends
    };
    // What a throw down lane x runs into and where it ends.
    static Stop ThrowDown(const Arena& arena, float x);

    struct Plan {
        float lane = 0.0f;
        const Letter* twin = nullptr;  // the letter it is meant to merge with
        glm::vec2 at{0.0f};            // where it should end
    };
    static Plan Choose(const Arena& arena, int grade, bool needed);
};

}  // namespace jw::game

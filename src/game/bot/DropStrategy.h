#pragma once
// Where the bot lets a letter fall. Onto a letter of the same grade when one can be reached from
// above, preferring one that lies beside a letter of the next grade, so the merge can go on
// climbing. Otherwise into the lowest part of the arena, near a letter of the next grade, so
// the pile stays flat and the next pair of this grade meets beside its successor.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace jw::game {

class DropStrategy {
public:
    struct Letter {
        int grade = 0;
        glm::vec3 position{0.0f};
    };
    struct Arena {
        std::vector<Letter> letters;  // the soft letters lying in the arena
        // The highest solid surface below x (floor, obstacle, rigid letter), in world y.
        std::function<float(float x)> surfaceAt;
        float left = -3.0f;
        float right = 3.0f;
    };

    // Letters closer than this sideways stand in each other's column.
    static constexpr float kColumn = 0.6f;
    // Two letters this close or closer touch in a pile.
    static constexpr float kTouch = 1.35f;

    static float ChooseX(const Arena& arena, int grade);
    // The top of the pile at x: the solid surface or the tops of the letters standing there.
    static float PileHeight(const Arena& arena, float x);
};

}  // namespace jw::game

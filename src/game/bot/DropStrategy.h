#pragma once
// Where the bot lets a letter fall. Onto a letter of the same grade when one can be reached from
// above, preferring one that lies beside a letter of the next grade, so the merge can go on
// climbing; beside one that something lies on, to slide down against it. Otherwise a letter the word still needs goes into the lowest part of the arena, near
// a letter of the next grade and never onto another needed letter, so its twin can reach it
// later; a letter the word no longer needs goes onto the others of its kind, out of the way.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace jw::game {

class DropStrategy {
public:
    struct Letter {
        int grade = 0;
        glm::vec3 position{0.0f};
        bool needed = true;  // a merge of it still leads to a closed cell of the word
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

    // Where to let go. `drift` is how far this letter usually ends from where it was let go on a
    // bare floor (letters with a heavy side tip over and roll): a place on bare ground is aimed at
    // from that far the other way. A twin, or a pile, is aimed at straight on, since the letter
    // meets it on the way down.
    static float ChooseX(const Arena& arena, int grade, bool needed = true, float drift = 0.0f);
    // The top of the pile at x: the solid surface or the tops of the letters standing there.
    static float PileHeight(const Arena& arena, float x);
};

}  // namespace jw::game

#pragma once
// Where the slingshot's hand sends a letter, on the arena's floor seen from above (x sideways, y for
// world depth). A thrown letter flies over the front of the arena, comes down some metres ahead and
// skids and hops on to where it rests, so it meets whatever lies in that lane, and even the shortest
// throw rests far out. The flight is sure, the skid is not. So a letter of the same grade near
// enough is hit from above, the flight coming down on it; one farther out by aiming past it, down a
// lane nothing else stands in; one beside the next grade first. A letter the word still needs goes
// to an intact ice cube, which stops it in front (a merge there breaks the ice and frees the letter
// in it); else, while one is free, into a side wall, where it drops into the front corner, within
// the sure flight; else onto free ground at the shortest throw, a step from the next grade and out
// of the lanes to the letters already waiting. A spent letter skids between two waiting twins that
// lie close, to knock them together, or else goes hard to a back corner, out of the way.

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
        // Whether a pillar or box stands low in the lane between two floor points.
        std::function<bool(glm::vec2, glm::vec2)> blocked;
        glm::vec2 from{0.0f};                            // the aiming point
        float nearest = 9.0f;                            // a throw rests at least this far from it
        float farthest = 14.0f;                          // and at most this far
        float left = -5.0f, right = 5.0f, back = 15.2f;  // where a letter may rest
        float touchdown = 4.0f;                          // how far ahead of the aiming point a throw first skids
        // Where a throw first comes down to a standing letter's height, from the aiming point: near
        // and far ends. Down to there the flight is sure; the skid after it is not.
        float dropNear = 3.3f, dropFar = 5.6f;
    };
    struct Choice {
        glm::vec2 target{0.0f};  // where to make the letter rest (past what it is sent at)
        std::string why;         // twin, ice, corner, place, knock, spent
        glm::vec2 hit{0.0f};     // for twin, ice and knock: what it is sent at
        bool drop = false;       // `target` is where the flight comes down, not where it rests
    };

    static Choice Choose(const Field& field, int grade, bool needed);

    // Whether something at `p` stands in the skidding part of the lane from `from` to `to`.
    static bool InLane(const Field& field, glm::vec2 to, glm::vec2 p, float width = 1.0f);
    // The place to aim at to hit `p`: a little past it down the lane, at least as far as the
    // shortest throw goes and no farther than the back wall.
    static glm::vec2 Through(const Field& field, glm::vec2 p);

    static glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

    // Metres past a letter to aim, so the skid, which more often ends short than long, runs into it.
    static constexpr float kPast = 1.75f;
    // Metres short of a letter hit from above: where the flight is down to a standing letter's
    // top, so it meets even one lying on its side.
    static constexpr float kShort = 0.4f;
    // Waiting twins this close are worth knocking together with a spent letter.
    static constexpr float kNudge = 3.5f;
    // A throw into a side wall that drops the letter into the front corner: where to aim, for the
    // side (-1 left, +1 right), and about where it ends.
    static glm::vec2 IntoSideWall(const Field& field, float side) { return field.from + glm::vec2(side * 11.0f, 4.0f); }
    static glm::vec2 Corner(const Field& field, float side) { return field.from + glm::vec2(side * 4.0f, 3.0f); }
};

}  // namespace jw::game

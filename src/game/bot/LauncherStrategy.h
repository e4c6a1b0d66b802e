#pragma once
// Where the launcher's bot sends a letter. The launcher lobs: a letter comes down accurately where
// it is aimed, then slides on for metres, so only two places can be counted on. Straight onto a
// resting letter, whose top stops the throw: a twin is hit that way, a merge at once. And the back
// wall: a letter thrown past it drops down the wall and stays close to where it struck, so letters
// that must wait for their twin are lined up there like the drop mechanic's columns, needed ones
// beside the next grade, spent ones out at the sides.

#include <vector>

#include <glm/glm.hpp>

#include "game/bot/DropStrategy.h"
#include "game/bot/LauncherAim.h"

namespace jw::game {

class LauncherStrategy {
public:
    enum class Kind { Twin, Wall, Ice };
    struct Target {
        Kind kind = Kind::Wall;
        glm::vec2 spot{0.0f};     // world x, z to come down on
        float landHeight = 0.6f;  // how high above the floor the throw meets it
        float wallX = 0.0f;       // a wall throw: where it strikes the wall
    };

    // The wall's face as a resting letter sees it, and the throw's length past it.
    static constexpr float kWallZ = 31.5f;
    static constexpr float kPastWall = 1.5f;
    // Letters this deep lie along the back wall.
    static constexpr float kWallRow = 28.5f;
    // Wall places stay this far in from the side walls.
    static constexpr float kWallSpan = 9.0f;

    // An ice cube still holding its letter: the top of it, on the floor's x and z.
    struct Ice {
        glm::vec2 spot{0.0f};
        float top = 1.5f;
    };

    // The throw for a letter of `grade`. `drift` is how far sideways this grade usually ends from
    // where it struck the wall, so a wall place is aimed at from that far the other way. With no
    // twin to hit, a letter goes at unbroken ice first: a touch frees the letter inside, and the
    // thrown one comes to rest near it, where a twin can still find it.
    static Target Choose(const LaunchModel& model, const DropStrategy::Arena& arena, int grade, bool needed,
                         float drift = 0.0f, const std::vector<Ice>& ice = {});
    // The point to aim a throw at so it strikes the back wall at x and drops there.
    static glm::vec2 WallShot(const LaunchModel& model, float x);
};

}  // namespace jw::game

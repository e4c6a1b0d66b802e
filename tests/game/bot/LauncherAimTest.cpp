// The launcher hand's arithmetic: the slide for a spot on the floor, turned and strengthened at the
// mover's own rates, brings the lob down there; spots out of reach are refused or come as near as
// the launcher allows; and the choice of spot hits twins, frees ice and lines waiting letters up.

#include <cmath>

#include <gtest/gtest.h>

#include "game/bot/LauncherAim.h"
#include "game/bot/LauncherStrategy.h"

namespace jw::game::test {
namespace {

LaunchModel Model() {
    LaunchModel m;
    m.from = {0.0f, 2.4f, 0.0f};
    return m;
}

TEST(LauncherAim, TheSlideForASpotComesDownOnIt) {
    const LaunchModel m = Model();
    for (const glm::vec2 target :
         {glm::vec2(0, 25), glm::vec2(-7, 29), glm::vec2(9, 31), glm::vec2(3.5f, 40), glm::vec2(-10, 24)}) {
        const auto aim = AimAt(m, target);
        ASSERT_TRUE(aim) << target.x << ", " << target.y;
        const glm::vec2 landing = LandingOf(m, aim->yaw, aim->strength);
        EXPECT_NEAR(glm::distance(landing, target), 0.0f, 0.01f) << target.x << ", " << target.y;
        // The mover at a sixtieth of a second: 5 × dt degrees and 2 × 5 × 2 × dt² of strength per pixel;
        // leftward turns toward +x, upward adds strength.
        EXPECT_NEAR(aim->slide.x, -aim->yaw / (5.0f / 60.0f), 1e-2f);
        EXPECT_NEAR(aim->slide.y, -(aim->strength - 40.0f) / (20.0f / 3600.0f), 1e-1f);
        EXPECT_EQ(target.x > 0, aim->slide.x < 0);
    }
}

TEST(LauncherAim, TheReachFollowsTheLobAndSpotsBeyondItAreRefused) {
    const LaunchModel m = Model();
    // 40 at 50 degrees: about v² sin(100°)/70 = 22.5 m on level ground, a metre and a half more
    // coming down from the hand's height.
    EXPECT_NEAR(NearestReach(m), 24.0f, 0.3f);
    EXPECT_GT(FarthestReach(m), 70.0f);
    EXPECT_NEAR(LandingOf(m, 0.0f, 40.0f).y, NearestReach(m), 1e-3f);
    // A lower meeting point is reached farther on.
    LaunchModel high = m;
    high.landHeight = 1.8f;
    EXPECT_LT(NearestReach(high), NearestReach(m));

    EXPECT_FALSE(AimAt(m, {0, 15})) << "nearer than the weakest lob";
    EXPECT_FALSE(AimAt(m, {20, 26})) << "beyond the turn";
    EXPECT_FALSE(AimAt(m, {0, 120})) << "beyond the strongest";

    // The nearest possible throw: turned to the limit, at the weakest strength.
    const LaunchAim near = AimNear(m, {20, 10});
    EXPECT_NEAR(near.yaw, 25.0f, 1e-3f);
    EXPECT_NEAR(near.strength, 40.0f, 1e-3f);
    EXPECT_NEAR(near.slide.y, 0.0f, 1e-3f);

    // Correcting from what the preview shows slides by exactly the difference.
    const LaunchAim wanted = *AimAt(m, {2, 28});
    LaunchAim seen = wanted;
    seen.yaw -= 1.0f;
    seen.strength -= 0.5f;
    const glm::vec2 more = SlideBetween(m, seen, wanted);
    EXPECT_NEAR(more.x, -1.0f / m.DegreesPerPixel(), 1e-3f);
    EXPECT_NEAR(more.y, -0.5f / m.StrengthPerPixel(), 1e-2f);
}

TEST(LauncherAim, AWallThrowStrikesTheWallWhereItIsMeant) {
    const LaunchModel m = Model();
    for (float x : {-9.0f, 0.0f, 4.5f}) {
        const glm::vec2 shot = LauncherStrategy::WallShot(m, x);
        EXPECT_GT(shot.y, LauncherStrategy::kWallZ) << "past the wall";
        // On the line from the hand through the wall point.
        EXPECT_NEAR(shot.x / shot.y, x / LauncherStrategy::kWallZ, 1e-4f);
        EXPECT_TRUE(AimAt(m, shot)) << x;
    }
}

DropStrategy::Letter L(int grade, float x, float z, float y = 0.2f, bool needed = true) {
    return {grade, {x, y, z}, needed};
}

TEST(LauncherStrategyChoice, TwinsFirstThenIceThenAPlaceAlongTheWall) {
    const LaunchModel m = Model();
    using Kind = LauncherStrategy::Kind;
    struct Case {
        const char* what;
        std::vector<DropStrategy::Letter> letters;
        int grade;
        bool needed;
        std::vector<LauncherStrategy::Ice> ice;
        Kind kind;
        glm::vec2 spot;  // for twins and ice; NAN x: any
    };
    const std::vector<Case> cases = {
        {"a twin in reach", {L(6, 3, 29), L(7, -3, 30)}, 6, true, {}, Kind::Twin, {3, 29}},
        {"the twin beside the next grade",
         {L(6, 5, 29), L(6, -3, 30.5f), L(7, -2, 30.5f)},
         6,
         true,
         {},
         Kind::Twin,
         {-3, 30.5f}},
        {"a covered twin is no target", {L(6, 3, 29), L(8, 3, 29, 0.9f)}, 6, true, {}, Kind::Wall, {NAN, 0}},
        {"a twin too near to lob onto", {L(6, 0, 15)}, 6, true, {}, Kind::Wall, {NAN, 0}},
        {"a twin still bouncing is met where it lands", {L(6, 1, 30, 5.0f)}, 6, true, {}, Kind::Twin, {1, 30}},
        {"no twin: the ice", {L(7, 0, 30)}, 6, true, {{{7, 23}, 1.5f}}, Kind::Ice, {7, 23}},
        {"a twin before the ice", {L(6, 0, 30)}, 6, true, {{{7, 23}, 1.5f}}, Kind::Twin, {0, 30}},
    };
    for (const Case& c : cases) {
        DropStrategy::Arena arena;
        arena.letters = c.letters;
        const auto t = LauncherStrategy::Choose(m, arena, c.grade, c.needed, 0.0f, c.ice);
        EXPECT_EQ(t.kind, c.kind) << c.what;
        if (!std::isnan(c.spot.x)) { EXPECT_NEAR(glm::distance(t.spot, c.spot), 0.0f, 1e-3f) << c.what; }
    }

    // The bouncing twin is met at resting height, not in the air.
    DropStrategy::Arena bouncing;
    bouncing.letters = {L(6, 1, 30, 5.0f)};
    EXPECT_LT(LauncherStrategy::Choose(m, bouncing, 6, true).landHeight, 1.0f);
}

TEST(LauncherStrategyChoice, WaitingLettersGoBesideTheNextGradeSpentOnesToTheSides) {
    const LaunchModel m = Model();
    DropStrategy::Arena arena;
    arena.letters = {L(7, 4, 31), L(9, -1, 31)};
    const auto needed = LauncherStrategy::Choose(m, arena, 6, true);
    ASSERT_EQ(needed.kind, LauncherStrategy::Kind::Wall);
    EXPECT_NEAR(std::abs(needed.wallX - 4.0f), 1.1f, 0.3f) << "beside the H, at " << needed.wallX;

    const auto spent = LauncherStrategy::Choose(m, arena, 2, false);
    EXPECT_GT(std::abs(spent.wallX), LauncherStrategy::kWallSpan - 1.0f) << "at " << spent.wallX;

    // A drift learnt for the grade is aimed against.
    const auto drifting = LauncherStrategy::Choose(m, arena, 6, true, 0.5f);
    EXPECT_NEAR(drifting.wallX, needed.wallX - 0.5f, 1e-3f);

    // Never on top of a waiting letter of another grade.
    for (const auto& l : arena.letters) EXPECT_GT(std::abs(needed.wallX - l.position.x), 0.8f);
}

}  // namespace
}  // namespace jw::game::test

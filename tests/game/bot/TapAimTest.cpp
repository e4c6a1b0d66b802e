// The tap hand's arithmetic without a scene: how far the finger slides for a lane, what a throw
// down a lane runs into, and which lane the hand picks for a twin or a place.

#include <gtest/gtest.h>

#include "game/bot/TapAim.h"
#include "game/bot/TapStrategy.h"

namespace jw::game::test {
namespace {

using Letter = TapStrategy::Letter;
using Path = TapStrategy::Path;

constexpr int kA = 0, kB = 1, kC = 2;

// A straight throw to 12 m, as the shipped scene's launch gives before any roll has been seen.
Path Straight() { return TapStrategy::StraightPath({}, 12.0f); }

// The same throw, rolling `by` metres to the side over its last four metres on the floor.
Path Rolling(float by) {
    Path path = Straight();
    for (glm::vec3& p : path)
        if (p.z > 8.0f) p.x = by * (p.z - 8.0f) / 4.0f;
    return path;
}

TapStrategy::Arena ArenaWith(std::vector<Letter> letters, Path path = Straight()) {
    TapStrategy::Arena arena;
    arena.letters = std::move(letters);
    arena.paths = {std::move(path)};
    return arena;
}

TEST(TapAim, TheSlideMovesTheLetterToItsLaneAndNoFurtherThanTheLimits) {
    struct Case {
        float from, to, pixels;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 75.0f}, Case{0.5f, -1.5f, -150.0f}, Case{0.0f, 4.0f, 187.5f},
                          Case{1.0f, -9.0f, -262.5f}, Case{2.5f, 2.5f, 0.0f}})
        EXPECT_FLOAT_EQ(TapAim::SlidePixels(c.from, c.to, -2.5f, 2.5f), c.pixels) << c.from << " to " << c.to;
}

TEST(TapAim, TheFlightComesDownUnderTheScenesGravityAtItsLaunchSpeed) {
    // Watched in the shipped scene: 3.6 m out the letter's centre is at 1.73 m, it lands about 6 m out.
    const TapFlight flight;
    EXPECT_NEAR(flight.HeightAfter(0.0f), 2.4f, 1e-5f);
    EXPECT_NEAR(flight.HeightAfter(3.63f), 1.73f, 0.02f);
    EXPECT_GT(flight.HeightAfter(5.5f), 0.4f);
    EXPECT_LT(flight.HeightAfter(6.5f), 0.4f);
}

TEST(TapAim, AThrowStopsAtTheFirstLetterItsWayRunsInto) {
    struct Case {
        const char* what;
        std::vector<Letter> letters;
        Path path;
        float solid;  // how far ahead the lane is walled
        int met;      // index into letters, -1 none
        float endZ;
    };
    const Case cases[] = {
        {"a bare lane ends where the way ends", {}, Straight(), 14.0f, -1, 12.0f},
        {"the nearer of two letters in the lane",
         {{kA, {0.2f, 11.5f}}, {kB, {-0.1f, 9.5f}}},
         Straight(),
         14.0f,
         1,
         8.5f},
        {"a letter beside the lane is passed", {{kA, {1.4f, 10.0f}}}, Straight(), 14.0f, -1, 12.0f},
        {"a letter under the flight is flown over",
         {{kA, {0.0f, 2.0f}}, {kB, {0.0f, 10.0f}}},
         Straight(),
         14.0f,
         1,
         9.0f},
        {"a roll carries it into a letter off its lane", {{kA, {1.6f, 11.8f}}}, Rolling(2.0f), 14.0f, 0, 10.8f},
        {"a letter just past the way's end is still reached", {{kA, {0.0f, 13.3f}}}, Straight(), 14.0f, 0, 12.0f},
        {"a crate ahead cuts the way short", {{kA, {0.0f, 10.0f}}}, Straight(), 7.0f, -1, 6.25f},
    };
    for (const Case& c : cases) {
        TapStrategy::Arena arena = ArenaWith(c.letters, c.path);
        const float solid = c.solid;
        arena.solidAhead = [solid](float) { return solid; };
        const TapStrategy::Stop stop = TapStrategy::ThrowDown(arena, 0.0f, arena.paths.front());
        if (c.met < 0) {
            EXPECT_EQ(stop.met, nullptr) << c.what;
        } else {
            EXPECT_EQ(stop.met, &arena.letters[static_cast<std::size_t>(c.met)]) << c.what;
        }
        EXPECT_NEAR(stop.at.y, c.endZ, 0.3f) << c.what;
    }
}

TEST(TapAim, TheHandThrowsAtATwinItCanReachAndAimsForItsRoll) {
    {
        // The twin at the front of its lane, another letter elsewhere.
        const auto arena = ArenaWith({{kB, {-1.5f, 11.0f}}, {kA, {1.0f, 11.0f}}});
        const auto plan = TapStrategy::Choose(arena, kA, true);
        ASSERT_EQ(plan.twin, &arena.letters[1]);
        EXPECT_NEAR(plan.lane, 1.0f, 0.35f);
        EXPECT_EQ(TapStrategy::ThrowDown(arena, plan.lane, arena.paths.front()).met, plan.twin);
    }
    {
        // Letters of this grade roll a metre and a half to the right: the lane is that far left.
        const auto arena = ArenaWith({{kA, {1.0f, 11.9f}}}, Rolling(1.5f));
        const auto plan = TapStrategy::Choose(arena, kA, true);
        ASSERT_EQ(plan.twin, &arena.letters[0]);
        EXPECT_LT(plan.lane, 0.2f);
    }
    {
        // The twin hides behind a letter of another grade, nothing else leads to it: no twin.
        const auto arena = ArenaWith({{kA, {0.0f, 11.5f}}, {kC, {0.0f, 9.0f}}});
        EXPECT_EQ(TapStrategy::Choose(arena, kA, true).twin, nullptr);
    }
    {
        // Of two twins, the one beside a letter of the next grade, so the merge climbs on.
        const auto arena = ArenaWith({{kA, {-2.0f, 11.0f}}, {kA, {1.5f, 11.0f}}, {kB, {2.5f, 11.3f}}});
        EXPECT_EQ(TapStrategy::Choose(arena, kA, true).twin, &arena.letters[1]);
    }
    {
        // Most of the known ways miss it: a sure twin elsewhere comes first.
        TapStrategy::Arena arena = ArenaWith({{kA, {-1.0f, 10.0f}}, {kA, {2.0f, 11.9f}}});
        arena.paths = {Straight(), Rolling(3.0f), Rolling(-3.0f)};
        arena.letters.push_back({kC, {-2.0f, 11.0f}});
        EXPECT_EQ(TapStrategy::Choose(arena, kA, true).twin, &arena.letters[0]);
    }
}

TEST(TapAim, WithoutATwinNeededLettersKeepLanesOpenAndSpentOnesGoAside) {
    {
        // A needed letter lying in the middle: the new one does not end in front of it.
        const auto arena = ArenaWith({{kC, {0.0f, 12.5f}, true}});
        const auto plan = TapStrategy::Choose(arena, kA, true);
        EXPECT_EQ(plan.twin, nullptr);
        EXPECT_EQ(TapStrategy::ThrowDown(arena, plan.lane, arena.paths.front()).met, nullptr);
        EXPECT_GT(std::abs(plan.at.x), 0.8f);
    }
    {
        // A spent letter goes to the side, away from the needed ones in the middle.
        const auto arena = ArenaWith({{kB, {0.0f, 12.0f}, true}, {kC, {-0.8f, 12.0f}, true}});
        const auto plan = TapStrategy::Choose(arena, kA, false);
        EXPECT_EQ(plan.twin, nullptr);
        EXPECT_GT(std::abs(plan.at.x), 1.9f);
    }
}

TEST(TapAim, ALetterWhoseMergeClimbsWaitsBesideTheNextGradeAndItsTwinMakesTheMergeAgainstIt) {
    // Letters of grade A stop a little short of the letter of grade B lying down the middle
    // (as the level that hands out two Q's for its R plays).
    const Path stopsShort = TapStrategy::StraightPath({}, 9.0f);
    {
        // The first of the pair ends against B without running into it squarely (which would
        // shove it back out of reach), and so that a twin can make their merge touching it.
        TapStrategy::Arena arena = ArenaWith({{kB, {0.0f, 9.5f}, true}, {kC, {1.2f, 9.1f}, false}}, stopsShort);
        const auto place = TapStrategy::Choose(arena, kA, true);
        EXPECT_EQ(place.twin, nullptr);
        const TapStrategy::Stop stop = TapStrategy::ThrowDown(arena, place.lane, arena.paths.front());
        ASSERT_EQ(stop.met, &arena.letters[0]);
        EXPECT_GE(stop.miss, 0.8f);
    }
    {
        // The twin waits beside B: the throw goes in between, so the letter their merge makes
        // touches B, rather than down the twin's own lane, which merges short of it.
        TapStrategy::Arena arena = ArenaWith({{kB, {-0.2f, 8.5f}, true}, {kA, {-1.0f, 8.6f}, true}}, stopsShort);
        const auto plan = TapStrategy::Choose(arena, kA, true);
        ASSERT_EQ(plan.twin, &arena.letters[1]);
        EXPECT_TRUE(plan.climbs);
        EXPECT_GT(plan.lane, -0.9f);
        EXPECT_EQ(TapStrategy::ThrowDown(arena, plan.lane, arena.paths.front()).met, plan.twin);
    }
    {
        // Nowhere to make it against B: still thrown at the twin, but not said to climb.
        TapStrategy::Arena arena = ArenaWith({{kB, {2.0f, 11.0f}, true}, {kA, {-1.0f, 8.6f}, true}}, stopsShort);
        const auto plan = TapStrategy::Choose(arena, kA, true);
        ASSERT_EQ(plan.twin, &arena.letters[1]);
        EXPECT_FALSE(plan.climbs);
    }
}

}  // namespace
}  // namespace jw::game::test

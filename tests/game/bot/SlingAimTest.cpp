// The slingshot hand's arithmetic: which pull lands a letter where, with the joystick's rim, its
// dead zone, the line between putting back and throwing, and the letter following the finger; and
// where the hand sends each letter for what lies in the arena.

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

#include "game/bot/SlingAim.h"
#include "game/bot/SlingStrategy.h"

namespace jw::game::test {
namespace {

constexpr float kReach = 19.5f;
constexpr glm::vec2 kFrom{0.0f, 0.0f};

// The stick is full at 105 pixels, but the letter follows the finger at 75 pixels a metre up to 3
// metres, that is 225 pixels. Between the two the letter still moves while the stick stays at its
// rim.
SlingAim::Rig ShippedRig() {
    SlingAim::Rig rig;
    rig.stickRadius = 105.0f;
    rig.pixelsPerMetre = 75.0f;
    rig.maxPull = 3.0f;
    rig.left = -2.5f;
    rig.right = 2.5f;
    return rig;
}

TEST(SlingAim, ThePullForAPlaceInReachLandsThere) {
    const SlingAim::Rig rig = ShippedRig();
    const glm::vec2 targets[] = {{0.0f, 12.0f}, {-4.0f, 10.5f}, {4.5f, 14.0f}, {2.0f, 16.0f}, {0.0f, 17.5f}};
    for (glm::vec2 target : targets) {
        SCOPED_TRACE(testing::Message() << "target " << target.x << ", " << target.y);
        // PullFor has to be the inverse of Lands, so both get the same aiming point, reach and
        // rig; a difference in any of them would move the landing.
        const glm::vec2 pull = SlingAim::PullFor(kFrom, target, kReach, rig);
        EXPECT_TRUE(SlingAim::Throws(pull, rig));
        EXPECT_LE(glm::length(pull), rig.stickRadius + 1e-3f) << "within the rim, where the landing follows the pull";
        const glm::vec2 lands = SlingAim::Lands(kFrom, pull, kReach, rig);
        EXPECT_NEAR(lands.x, target.x, 1e-3f);
        EXPECT_NEAR(lands.y, target.y, 1e-3f);
    }
}

// The letter flies opposite to the pull: back (down the pointer's y) to go ahead, right to go left.
TEST(SlingAim, ThePullPointsAwayFromTheTarget) {
    const SlingAim::Rig rig = ShippedRig();
    const glm::vec2 right = SlingAim::PullFor(kFrom, {3.0f, 12.0f}, kReach, rig);
    EXPECT_LT(right.x, 0.0f);
    EXPECT_LT(right.y, 0.0f);
    const glm::vec2 left = SlingAim::PullFor(kFrom, {-3.0f, 12.0f}, kReach, rig);
    EXPECT_GT(left.x, 0.0f);
    // The two targets mirror each other about the aiming point, so their pulls may differ only in
    // the sign of x.
    EXPECT_NEAR(left.y, right.y, 1e-4f);
    // From an aiming point off the middle the same place needs another pull.
    const glm::vec2 moved = SlingAim::PullFor({1.0f, 0.0f}, {3.0f, 12.0f}, kReach, rig);
    // Seen from x = 1 the target is 2 to the side and not 3, and Lands must be given that same
    // aiming point to bring the letter back to it.
    EXPECT_NEAR(glm::distance(SlingAim::Lands({1.0f, 0.0f}, moved, kReach, rig), glm::vec2(3.0f, 12.0f)), 0.0f, 1e-3f);
}

// Out of reach either way the hand still throws, as close as a throw can come, along the same line.
TEST(SlingAim, APlaceOutOfReachGetsTheNearestThrowThatGoes) {
    const SlingAim::Rig rig = ShippedRig();
    struct Case {
        glm::vec2 target;
        bool tooFar;
    };
    // The first two lie 40 and about 30.6 away, past the longest throw; the last two lie 3 and
    // about 2.2 away, nearer than the shortest.
    const Case cases[] = {{{0.0f, 40.0f}, true}, {{6.0f, 30.0f}, true}, {{0.0f, 3.0f}, false}, {{-1.0f, 2.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << ", " << c.target.y);
        const glm::vec2 pull = SlingAim::PullFor(kFrom, c.target, kReach, rig);
        EXPECT_TRUE(SlingAim::Throws(pull, rig)) << "never a pull the slingshot puts back";
        const glm::vec2 lands = SlingAim::Lands(kFrom, pull, kReach, rig);
        const float asked = glm::length(c.target - kFrom);
        const float got = glm::length(lands - kFrom);
        if (c.tooFar) {
            // Beyond the rim a longer pull adds nothing to the stick, so the pull for a place too
            // far ends exactly there.
            EXPECT_NEAR(glm::length(pull), rig.stickRadius, 1e-3f) << "a full pull";
            EXPECT_LT(got, asked);
            EXPECT_NEAR(got, SlingAim::MaxRange(kReach, rig), 0.05f);
        } else {
            // A pull that lands nearer would fall under the line where the slingshot puts the
            // letter back, so the throw overshoots, by a bounded amount: at most half as far again
            // as the shortest throw.
            EXPECT_GT(got, asked);
            EXPECT_GE(got, SlingAim::MinRange(kReach, rig) - 1e-3f) << "the shortest throw, no longer";
            EXPECT_LE(got, 1.5f * SlingAim::MinRange(kReach, rig));
        }
        // Along the line to the target: the cross product of the two directions vanishes.
        const glm::vec2 a = glm::normalize(c.target - kFrom), b = glm::normalize(lands - kFrom);
        EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0f, 1e-3f);
    }
}

TEST(SlingAim, TheStickAndTheLetterFollowTheFingerWithinTheirLimits) {
    const SlingAim::Rig rig = ShippedRig();
    struct Case {
        glm::vec2 pull;
        glm::vec2 direction;
        glm::vec2 release;
        bool throws;
    };
    // Five pixels leave the stick at zero, yet the letter still moves 5/75 of a metre. A pull of
    // 52.5 is 0.5 of the radius, and only more than that throws. (-60, 30) is about 67 long, 0.64
    // of the radius, so it throws; its release would be 0.4 ahead and is held at 0. 300 pixels
    // would be 4 metres, cut to 3 straight back and to 2.5 sideways.
    const Case cases[] = {
        {{0.0f, -5.0f}, {0.0f, 0.0f}, {0.0f, -5.0f / 75.0f}, false},                // inside the dead zone
        {{0.0f, -52.5f}, {0.0f, -0.5f}, {0.0f, -0.7f}, false},                      // exactly half: put back
        {{-60.0f, 30.0f}, {-60.0f / 105.0f, 30.0f / 105.0f}, {-0.8f, 0.0f}, true},  // never ahead of the point
        {{0.0f, -300.0f}, {0.0f, -1.0f}, {0.0f, -3.0f}, true},                      // the rim, the pull's limit
        {{300.0f, 0.0f}, {1.0f, 0.0f}, {2.5f, 0.0f}, true},                         // the sideways limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pull " << c.pull.x << ", " << c.pull.y);
        const glm::vec2 d = SlingAim::Direction(c.pull, rig);
        EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(d.y, c.direction.y, 1e-4f);
        const glm::vec2 r = SlingAim::Release(kFrom, c.pull, rig);
        EXPECT_NEAR(r.x, c.release.x, 1e-4f);
        EXPECT_NEAR(r.y, c.release.y, 1e-4f);
        EXPECT_EQ(SlingAim::Throws(c.pull, rig), c.throws);
    }
}

// Places are given on the floor as x and z, with z leading away from the slingshot; the height is
// the same 0.2 for every letter. A letter that is not needed is a spent one.
DropStrategy::Letter At(int grade, float x, float z, bool needed = true) { return {grade, {x, 0.2f, z}, needed}; }

TEST(SlingStrategy, EachLetterGoesWhereItsNextMergeIsSurest) {
    // B is the grade after A and C the one after B; K is far from all three and stands for a
    // letter that only takes up room.
    constexpr int A = 0, B = 1, C = 2, K = 10;
    struct Case {
        const char* name;
        std::vector<DropStrategy::Letter> letters;
        std::vector<glm::vec2> ice;
        int grade;
        bool needed;
        std::string why;
        // Receives the field and the choice made for it. It may be null, and then only the reason
        // is compared.
        std::function<void(const SlingStrategy::Field&, const SlingStrategy::Choice&)> check;
    };
    // The reason names the rule that won, and the check looks at the numbers behind it. The target
    // is where the throw is aimed, the hit what it is meant to meet, and the two may differ. Past
    // a twin at z 14.6 the aim would leave the arena, so it stops at the back wall. The free
    // corners are around x = ±4, but the aim goes beyond 6, into the side wall. A knock is aimed
    // between the twins: (-1, 11) and (1, 11.5) give (0, 11.25).
    const Case cases[] = {
        {"a twin in the front corner is hit from above, a little short of it",
         {At(A, -4.0f, 3.0f), At(K, 0.0f, 11.0f)},
         {},
         A,
         true,
         "twin",
         [](const auto& f, const auto& c) {
             // The twin is exactly 5 away, inside the drop range of 3.3 to 5.8 and far short of
             // the nearest throw at 9.6, so only a drop can reach it. Stopping short of it keeps
             // the target under 5.
             EXPECT_TRUE(c.drop);
             EXPECT_NEAR(glm::distance(c.target, glm::vec2(-4.0f, 3.0f)), SlingStrategy::kShort, 1e-3f);
             EXPECT_LT(glm::distance(c.target, f.from), 5.0f);
         }},
        {"a twin far out is aimed past, down the line to it",
         {At(A, 1.0f, 11.0f)},
         {},
         A,
         true,
         "twin",
         [](const auto& f, const auto& c) {
             EXPECT_FALSE(c.drop);
             const glm::vec2 twin{1.0f, 11.0f};
             // The twin is about 11.05 away, within a throw's range. The length shows that the aim
             // goes past it by kPast, and the cross product that it stays on the line through it.
             EXPECT_NEAR(glm::distance(c.target, f.from), glm::length(twin) + SlingStrategy::kPast, 1e-3f);
             EXPECT_NEAR(c.target.x * twin.y - c.target.y * twin.x, 0.0f, 1e-3f);
         }},
        {"by the back wall no farther than the wall",
         {At(A, 0.0f, 14.6f)},
         {},
         A,
         true,
         "twin",
         [](const auto& f, const auto& c) { EXPECT_NEAR(c.target.y, f.back, 1e-3f); }},
        {"of two twins the one beside the next grade",
         {At(A, -2.0f, 11.0f), At(A, 2.0f, 11.0f), At(B, 3.2f, 11.5f)},
         {},
         A,
         true,
         "twin",
         [](const auto&, const auto& c) { EXPECT_GT(c.hit.x, 0.0f); }},
        {"with no twin a needed letter goes to a free front corner",
         {At(K, 0.0f, 11.0f)},
         {},
         A,
         true,
         "corner",
         [](const auto&, const auto& c) { EXPECT_GT(std::abs(c.target.x), 6.0f) << "into the side wall"; }},
        {"a corner holding the next grade draws the letter, to make its twin there",
         {At(B, -4.0f, 3.0f), At(K, 0.0f, 11.0f)},
         {},
         A,
         true,
         "corner",
         [](const auto&, const auto& c) { EXPECT_LT(c.target.x, -6.0f) << "into the left wall"; }},
        {"on free ground, beside a waiting letter of the next grade",
         {At(C, -4.0f, 3.0f), At(K, 4.0f, 3.0f), At(B, 1.0f, 11.0f)},
         {},
         A,
         true,
         "place",
         [](const auto&, const auto& c) { EXPECT_NEAR(glm::distance(c.target, glm::vec2(1.0f, 11.0f)), 1.3f, 0.5f); }},
        {"the corners taken, onto free ground in reach, off the lanes to the waiting",
         {At(C, -4.0f, 3.0f), At(K, 4.0f, 3.0f), At(K, 0.0f, 10.5f)},
         {},
         A,
         true,
         "place",
         [](const auto& f, const auto& c) {
             // A place must be one a throw can reach, from 9.6 to 18, and at least 2 from every
             // letter lying there.
             const float d = glm::distance(c.target, f.from);
             EXPECT_GE(d, f.nearest - 1e-3f);
             EXPECT_LE(d, f.farthest + 1e-3f);
             for (const auto& l : f.letters) EXPECT_GE(glm::distance(c.target, SlingStrategy::Flat(l.position)), 2.0f);
             // Being clear of the letters is not enough: the spot must also stay out of the lane
             // toward the one waiting at (0, 10.5), or the new letter would stand in the way of a
             // later throw at it.
             EXPECT_FALSE(SlingStrategy::InLane(f, SlingStrategy::Through(f, {0.0f, 10.5f}), c.target, 1.0f));
         }},
        {"an intact ice cube draws the first needed letter",
         {},
         {{-3.0f, 8.0f}},
         A,
         true,
         "ice",
         [](const auto&, const auto& c) { EXPECT_EQ(c.hit, glm::vec2(-3.0f, 8.0f)); }},
        {"but not a crowd", {At(B, -2.0f, 7.0f)}, {{-3.0f, 8.0f}}, A, true, "corner", nullptr},
        {"nor a spent letter", {}, {{-3.0f, 8.0f}}, A, false, "spent", nullptr},
        {"a spent letter skids between waiting twins that lie close",
         {At(B, -1.0f, 11.0f), At(B, 1.0f, 11.5f)},
         {},
         K,
         false,
         "knock",
         [](const auto&, const auto& c) { EXPECT_NEAR(glm::distance(c.hit, glm::vec2(0.0f, 11.25f)), 0.0f, 1e-3f); }},
        {"else to the emptier back corner",
         {At(B, -5.0f, 14.5f, false)},
         {},
         K,
         false,
         "spent",
         [](const auto& f, const auto& c) {
             // The spent letter lies at the back left, so the right corner is the emptier one; the
             // aim goes past both walls that form it.
             EXPECT_GT(c.target.x, f.right);
             EXPECT_GT(c.target.y, f.back);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlingStrategy::Field f;
        f.letters = c.letters;
        f.ice = c.ice;
        // Drops reach 3.3 to 5.8 and throws 9.6 to 18, with a gap between them. The ice at (-3,
        // 8), about 8.5 away, lies in that gap, and its case checks the hit and not the target.
        // The walls and the aiming point keep the field's defaults.
        f.nearest = 9.6f;
        f.farthest = 18.0f;
        f.dropNear = 3.3f;
        f.dropFar = 5.8f;
        const SlingStrategy::Choice choice = SlingStrategy::Choose(f, c.grade, c.needed);
        EXPECT_EQ(choice.why, c.why);
        // The numbers only make sense for the expected reason; after a wrong one they would add
        // failures that hide the first.
        if (c.check && choice.why == c.why) c.check(f, choice);
    }
}

}  // namespace
}  // namespace jw::game::test

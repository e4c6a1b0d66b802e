// The slingshot hand's arithmetic: which pull lands a letter where, with the joystick's rim, its
// dead zone, the line between putting back and throwing, and the letter following the finger.

#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/SlingAim.h"

namespace jw::game::test {
namespace {

constexpr float kReach = 19.5f;
constexpr glm::vec2 kFrom{0.0f, 0.0f};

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
    EXPECT_NEAR(left.y, right.y, 1e-4f);
    // From an aiming point off the middle the same place needs another pull.
    const glm::vec2 moved = SlingAim::PullFor({1.0f, 0.0f}, {3.0f, 12.0f}, kReach, rig);
    EXPECT_NEAR(glm::distance(SlingAim::Lands({1.0f, 0.0f}, moved, kReach, rig), glm::vec2(3.0f, 12.0f)), 0.0f, 1e-3f);
}

// Out of reach either way the hand still throws, as close as a throw can come, along the same line.
TEST(SlingAim, APlaceOutOfReachGetsTheNearestThrowThatGoes) {
    const SlingAim::Rig rig = ShippedRig();
    struct Case {
        glm::vec2 target;
        bool tooFar;
    };
    const Case cases[] = {{{0.0f, 40.0f}, true}, {{6.0f, 30.0f}, true}, {{0.0f, 3.0f}, false}, {{-1.0f, 2.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << ", " << c.target.y);
        const glm::vec2 pull = SlingAim::PullFor(kFrom, c.target, kReach, rig);
        EXPECT_TRUE(SlingAim::Throws(pull, rig)) << "never a pull the slingshot puts back";
        const glm::vec2 lands = SlingAim::Lands(kFrom, pull, kReach, rig);
        const float asked = glm::length(c.target - kFrom);
        const float got = glm::length(lands - kFrom);
        if (c.tooFar) {
            EXPECT_NEAR(glm::length(pull), rig.stickRadius, 1e-3f) << "a full pull";
            EXPECT_LT(got, asked);
            EXPECT_NEAR(got, SlingAim::MaxRange(kReach, rig), 0.05f);
        } else {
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
    const Case cases[] = {
        {{0.0f, -5.0f}, {0.0f, 0.0f}, {0.0f, -5.0f / 75.0f}, false},            // inside the dead zone
        {{0.0f, -52.5f}, {0.0f, -0.5f}, {0.0f, -0.7f}, false},                  // exactly half: put back
        {{-60.0f, 30.0f}, {-60.0f / 105.0f, 30.0f / 105.0f}, {-0.8f, 0.0f}, true},  // never ahead of the point
        {{0.0f, -300.0f}, {0.0f, -1.0f}, {0.0f, -3.0f}, true},                  // the rim, the pull's limit
        {{300.0f, 0.0f}, {1.0f, 0.0f}, {2.5f, 0.0f}, true},                     // the sideways limit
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

}  // namespace
}  // namespace jw::game::test

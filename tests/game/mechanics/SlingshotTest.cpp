// The slingshot played through the press area and the joystick under the same finger: pull back,
// let go, and see where the letter goes; a small pull puts the letter back without a move.

#include <gtest/gtest.h>

#include "ThrowRig.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/mechanics/SecondLetterMover.h"
#include "game/mechanics/ThrowerAimLine.h"
#include "game/mechanics/ThrowingRope.h"

namespace jw::game::test {
namespace {

// Plays the slingshot with one finger that both drags the letter and moves the on-screen stick,
// then checks the letter, rope, aim line and move count. Two scales apply to the same movement: 75
// pixels shift the letter by one unit, while 130 pixels make a full stick direction. The stick's
// direction on lifting decides between a throw and putting the letter back. Tests that throw first
// wait for the letter to arrive and for the rope to take it. The last two drive the rope and the
// aim line directly with a plain object instead of a letter.
constexpr glm::vec2 kPress{ThrowRig::kPressX, ThrowRig::kPressY};
// The stick's base is 260 pixels across: a full-length direction is 130 pixels from the press.
constexpr float kRadius = 130.0f;

// Each test gets a new fixture, and so its own engine, scene and move count.
class Slingshot : public ::testing::Test {
protected:
    SecondLetterMover& mover() { return rig.mover<SecondLetterMover>(); }
    ui::Joystick& stick() { return *rig.Find("Canvas/Stick").GetComponent<ui::Joystick>(); }
    render::LineRenderer& rope() { return rig.Line("Rope"); }

    ThrowRig rig{Mechanic::Sling};
};

TEST_F(Slingshot, APullStraightDownThrowsTheLetterAheadIntoTheArena) {
    JellyLetter& held = rig.StartWithLetterInHand();
    Ref<JellyLetter> letter = &held;
    const glm::vec3 start = mover().StartPosition();
    rig.Run(0.2f);  // the rope takes the letter when it has arrived
    rig.Press();
    EXPECT_TRUE(rig.Line("AimLine").enabled());
    // 300 pixels would be 4 units, so this checks the cap of 3. It is also past the stick's
    // 130-pixel radius, which leaves the direction at full length.
    rig.Drag(kPress + glm::vec2(0, -300));
    EXPECT_NEAR(letter->transform().position().z, start.z - 3.0f, 1e-4f) << "pulled back three units at most";
    EXPECT_LT(stick().Vertical(), -0.99f);
    // The rope's middle sits at the letter, one unit short of it; the aim line points ahead.
    EXPECT_NEAR(rope().GetPosition(1).z, start.z - 4.0f, 1e-4f);
    // The line starts at the pulled letter and runs 5 units the opposite way to the pull, hence -3
    // + 5 from the aiming point.
    EXPECT_NEAR(rig.Line("AimLine").GetPosition(1).z, start.z - 3.0f + 5.0f, 1e-3f);

    // Clears whatever is already playing, so that the sound heard after the lift can only come
    // from the lift.
    rig.SilenceSounds();
    rig.Lift();
    EXPECT_TRUE(rig.ReleaseSounding());
    EXPECT_EQ(mover().CurrentLetter(), nullptr);
    EXPECT_EQ(rig.spawner().MoveCount(), 9);
    EXPECT_FALSE(rig.Line("AimLine").enabled());
    EXPECT_EQ(stick().Direction(), glm::vec2(0.0f));
    rig.Run(0.1f);
    EXPECT_NEAR(rope().GetPosition(1).x, rope().GetPosition(0).x, 1e-4f) << "the rope lets go";

    // The letter may bounce back from the wall before it settles, so the furthest z is tracked
    // over 3 seconds rather than judged from where it ends.
    float furthest = letter->transform().position().z;
    for (int i = 0; i < 150; ++i) {
        rig.Run(0.02f);
        furthest = std::max(furthest, letter->transform().position().z);
    }
    const glm::vec3 end = letter->transform().position();
    EXPECT_GT(furthest, start.z + 3.0f) << "flew ahead, along the aim line";
    EXPECT_LT(std::abs(end.x), ThrowRig::kHalfWidth);
    EXPECT_LT(end.z, ThrowRig::kBackWallZ);
    EXPECT_GT(end.y, -0.5f) << "on the floor, not through it";
    EXPECT_LT(end.y, 2.5f);
}

// Direction components strictly beyond 0.5 throw; anything within puts the letter back.
TEST_F(Slingshot, OnlyAPullBeyondHalfTheStickThrows) {
    struct Case {
        glm::vec2 direction;
        bool throws;
    };
    // Each component is tested by itself, not the length. (0.51, -0.2) throws on its sideways part
    // alone, whereas (-0.3, -0.45) is about 0.54 long and still goes back, as neither part exceeds
    // 0.5. Exactly 0.5 is not enough.
    const Case cases[] = {
        {{0.5f, -0.5f}, false}, {{0.51f, -0.2f}, true}, {{0.0f, -0.6f}, true}, {{-0.3f, -0.45f}, false}};
    rig.StartWithLetterInHand();
    rig.Run(0.2f);
    int moves = rig.spawner().MoveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << ", " << c.direction.y);
        // After a case that throws, the hand is empty; this gives the next letter time to arrive.
        rig.Run(0.6f);
        JellyLetter* held = mover().CurrentLetter();
        ASSERT_NE(held, nullptr);
        rig.Press();
        // Scaling by the radius turns a direction into pixels: 0.5 becomes 65 pixels from the
        // press.
        rig.MoveTo(kPress + c.direction * kRadius);
        EXPECT_NEAR(stick().Horizontal(), c.direction.x, 1e-3f);
        EXPECT_NEAR(stick().Vertical(), c.direction.y, 1e-3f);
        rig.SilenceSounds();
        rig.Lift();
        EXPECT_TRUE(rig.ReleaseSounding()) << "a cancelled pull sounds too";
        EXPECT_EQ(stick().Direction(), glm::vec2(0.0f));
        if (c.throws) {
            --moves;
            EXPECT_EQ(mover().CurrentLetter(), nullptr);
        } else {
            EXPECT_EQ(mover().CurrentLetter(), held);
            // Exact equality: the letter is set back on its start position, not left wherever the
            // pull ended.
            EXPECT_EQ(held->transform().position(), mover().StartPosition());
            EXPECT_FALSE(rig.Line("AimLine").enabled());
            EXPECT_TRUE(held->IsSquishDiactivate()) << "still aiming, out of the solver";
        }
        EXPECT_EQ(rig.spawner().MoveCount(), moves);
    }
}

TEST_F(Slingshot, MovingUpNeverPushesTheLetterPastTheAimingPointAndRecentresTheStick) {
    JellyLetter& held = rig.StartWithLetterInHand();
    const glm::vec3 start = mover().StartPosition();
    rig.Press();
    // 75 pixels right is 1 unit sideways, and 150 down is 2 units back.
    rig.MoveTo(kPress + glm::vec2(75, -150));
    EXPECT_NEAR(held.transform().position().z, start.z - 2.0f, 1e-4f);
    EXPECT_NEAR(held.transform().position().x, start.x + 1.0f, 1e-4f);
    EXPECT_TRUE(rig.Line("AimLine").enabled());
    // The finger is now 300 pixels above the press, which would carry the letter 4 units ahead of
    // the aiming point; z stops at the start instead.
    rig.MoveTo(kPress + glm::vec2(75, 300));
    EXPECT_EQ(held.transform().position().z, start.z);
    EXPECT_FALSE(rig.Line("AimLine").enabled());
    EXPECT_EQ(stick().Direction(), glm::vec2(0.0f)) << "the stick starts over under the finger";
    // Measured from there, a short pull is a small direction again.
    rig.MoveTo(kPress + glm::vec2(75, 300 - 26));
    EXPECT_NEAR(stick().Vertical(), -0.2f, 1e-3f);
    EXPECT_NEAR(held.transform().position().z, start.z - 26.0f / 75.0f, 1e-4f);
    // A direction of 0.2 is within the half that cancels, so the same letter stays in hand.
    rig.Lift();
    EXPECT_EQ(mover().CurrentLetter(), &held);
}

TEST_F(Slingshot, TheRopeRunsThroughTheHeldLetterButNeverPastItsAnchors) {
    ThrowingRope& r = *rig.Find("Rope").GetComponent<ThrowingRope>();
    GameObject* held = rig.scene().CreateGameObject("Held");
    struct Case {
        glm::vec3 at;
        glm::vec3 middle;
    };
    // The anchors stand at z 1, y 3.
    const Case cases[] = {{{1.5f, 0.0f, -1.0f}, {1.5f, 3.0f, -2.0f}}, {{-1.0f, 7.0f, 3.0f}, {-1.0f, 3.0f, 1.0f}}};
    // The middle takes the object's x, keeps the anchors' y and sits one unit behind its z, but no
    // further ahead than the anchors. So z -1 gives -2, while z 3 would give 2 and is held at 1.
    for (const Case& c : cases) {
        held->transform().SetPosition(c.at);
        r.SetMoveObject(&held->transform());
        rig.Run(0.02f);
        EXPECT_NEAR(glm::distance(rope().GetPosition(1), c.middle), 0.0f, 1e-4f);
        EXPECT_EQ(rope().GetPosition(0), glm::vec3(-2, 3, 1));
        EXPECT_EQ(rope().GetPosition(2), glm::vec3(2, 3, 1));
    }
    r.ClearMoveObject();
    rig.Run(0.02f);
    EXPECT_EQ(rope().GetPosition(1), glm::vec3(-2, 3, 1)) << "an empty rope folds onto its first anchor";
}

TEST_F(Slingshot, TheAimLinePointsAwayFromThePullInTheLetterSPlane) {
    ThrowerAimLine& aim = *rig.Find("AimLine").GetComponent<ThrowerAimLine>();
    rig.Run(0.02f);  // the line is taken at the scene's start
    GameObject* held = rig.scene().CreateGameObject("Held");
    held->transform().SetPosition({1, 2, 3});
    aim.SetThrowingObject(&held->transform());
    aim.RenderLine({0, -1, 0});
    EXPECT_EQ(rig.Line("AimLine").GetPosition(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(rig.Line("AimLine").GetPosition(1), glm::vec3(1, 2, 8));
    // The direction's x and y become world x and z, reversed and 5 units long: (0.6, 0.8) gives
    // (-3, -4), taking (1, 2, 3) to (-2, 2, -1). The third component, 9, must have no effect.
    aim.RenderLine({0.6f, 0.8f, 9.0f});
    EXPECT_NEAR(glm::distance(rig.Line("AimLine").GetPosition(1), glm::vec3(-2, 2, -1)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace jw::game::test

// Tap-to-throw played through the press area: slide the letter sideways, lift the finger, and the
// letter goes straight ahead along the aim line that ran to the first thing in its way.

#include <gtest/gtest.h>

#include "ThrowRig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/mechanics/FourthLetterMover.h"

namespace jw::game::test {
namespace {

constexpr glm::vec2 kPress{ThrowRig::kPressX, ThrowRig::kPressY};

class Tap : public ::testing::Test {
protected:
    render::LineRenderer& aim() { return rig.Line("Spawner"); }
    ThrowRig rig{Mechanic::Tap};
};

TEST_F(Tap, ATapThrowsTheLetterStraightAheadIntoTheArena) {
    Ref<JellyLetter> letter = &rig.StartWithLetterInHand();
    const glm::vec3 start = letter->transform().position();
    rig.Press();
    ASSERT_TRUE(aim().enabled());
    ASSERT_EQ(aim().positionCount(), 2);
    EXPECT_EQ(aim().GetPosition(0), start);
    EXPECT_NEAR(glm::distance(aim().GetPosition(1), {start.x, start.y, ThrowRig::kBackWallZ}), 0.0f, 0.01f)
        << "the back wall is the first thing ahead";

    rig.SilenceSounds();
    rig.Lift();
    EXPECT_TRUE(rig.ReleaseSounding());
    EXPECT_FALSE(aim().enabled());
    EXPECT_EQ(aim().positionCount(), 2) << "hidden, not cleared";
    EXPECT_EQ(rig.spawner().MoveCount(), 9);
    EXPECT_EQ(rig.mover().CurrentLetter(), nullptr);

    rig.Run(0.3f);
    const glm::vec3 flying = letter->transform().position();
    EXPECT_GT(flying.z, start.z + 1.0f) << "ahead, along +z";
    EXPECT_NEAR(flying.x, start.x, 0.3f) << "no sideways part";
    rig.Run(2.7f);
    const glm::vec3 end = letter->transform().position();
    EXPECT_LT(std::abs(end.x), ThrowRig::kHalfWidth);
    EXPECT_LT(end.z, ThrowRig::kBackWallZ);
    EXPECT_GT(end.y, -0.5f);
    EXPECT_LT(end.y, 2.5f);
}

TEST_F(Tap, SlidingPastALimitPinsTheLetterThereAndRecastsTheLine) {
    JellyLetter& held = rig.StartWithLetterInHand();
    // A crate ahead of the right limit only: the line finds it once the letter stands there.
    GameObject* crate = rig.scene().CreateGameObject("Crate");
    crate->transform().SetPosition({3, 3, 10});
    crate->AddComponent<physics::BoxCollider>();
    rig.Press();
    struct Case {
        float dx;
        float x;
        float hitZ;
    };
    const Case cases[] = {{150, 2, ThrowRig::kBackWallZ}, {600, 3, 9.5f}, {-900, -3, ThrowRig::kBackWallZ}};
    for (const Case& c : cases) {
        rig.Drag(kPress + glm::vec2(c.dx, 40));
        EXPECT_EQ(held.transform().position().x, c.x);
        EXPECT_EQ(held.transform().position().y, 3.0f);
        EXPECT_EQ(held.transform().position().z, 0.0f);
        EXPECT_EQ(aim().GetPosition(0), held.transform().position());
        EXPECT_NEAR(aim().GetPosition(1).z, c.hitZ, 0.01f);
    }
    rig.Lift();
}

}  // namespace
}  // namespace jw::game::test

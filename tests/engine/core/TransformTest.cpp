/*
 * Pins down the Euler angle convention and the arithmetic of parented transforms. The Euler tests
 * convert degrees to quaternions and check either the angles read back or where an axis ends up.
 * The Transform tests build small hierarchies in a scene and check world and local values after
 * moving or reparenting.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace jw::test {
namespace {

// Compares component by component with no wrap-around, so angles of 0 and 360 count as different.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 readBack;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, ReadsBackInZeroTo360) {
    const auto& c = GetParam();
    ExpectNear(euler::FromQuat(euler::ToQuat(c.in)), c.readBack, 2e-3f);
}

// Negative angles come back with 360 added, as -20 gives 340, and a full turn comes back as 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                                           EulerCase{{-20, 0, 0}, {340, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{10, 200, -30}, {10, 200, 330}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                                           // Past 90 degrees of pitch the same rotation reads back another way.
                                           EulerCase{{100, 0, 0}, {80, 180, 180}}));

TEST(EulerConvention, AppliesZThenXThenY) {
    // Roll first: z = 90 takes x to y; then pitch and yaw move that.
    const glm::quat q = euler::ToQuat({0, 90, 90});
    // Yaw leaves the y axis alone, so the result stays (0, 1, 0). With yaw applied first, x would
    // go to -z and the roll would leave it there.
    ExpectNear(q * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    // Positive pitch turns forward downwards, which is why the aim test below negates its
    // elevation.
    ExpectNear(euler::ToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
}

TEST(EulerConvention, ForwardOfPitchedAndTurnedAim) {
    for (float a : {0.0f, 15.0f, 40.0f}) {
        for (float theta : {0.0f, 25.0f, 180.0f, 335.0f}) {
            const glm::vec3 f = euler::ToQuat({-a, theta, 0}) * glm::vec3(0, 0, 1);
            const float ar = glm::radians(a), tr = glm::radians(theta);
            ExpectNear(f, {std::sin(tr) * std::cos(ar), std::sin(ar), std::cos(tr) * std::cos(ar)});
        }
    }
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("test");
};

TEST_F(TransformTest, WorldPlacementFollowsParent) {
    Transform& parent = scene.CreateGameObject("p")->transform();
    Transform& child = scene.CreateGameObject("c", &parent)->transform();
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalRotation(euler::ToQuat({0, 90, 0}));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Scale takes (0, 0, 1) to (0, 0, 2), the yaw turns that to (2, 0, 0), and the parent's
    // position makes it (3, 0, 0).
    ExpectNear(child.position(), {3, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    ExpectNear(child.TransformDirection({0, 0, 1}), {1, 0, 0});
    // Unlike TransformDirection above, this applies the scale, hence length 2; neither adds the
    // position.
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValuesAsAsked) {
    Transform& parent = scene.CreateGameObject("p")->transform();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Transform& a = scene.CreateGameObject("a")->transform();
    Transform& b = scene.CreateGameObject("b")->transform();
    a.SetPosition({1, 2, 3});
    b.SetPosition({1, 2, 3});

    a.SetParent(&parent, true);
    ExpectNear(a.position(), {1, 2, 3});
    ExpectNear(a.eulerAngles(), {0, 0, 0});
    // The local values stay, so the world position changes: the yaw takes (1, 2, 3) to (3, 2, -1),
    // and the parent's offset gives (8, 2, -1).
    b.SetParent(&parent, false);
    ExpectNear(b.localPosition(), {1, 2, 3});
    ExpectNear(b.position(), parent.TransformPoint({1, 2, 3}));
    EXPECT_EQ(scene.roots().size(), 1u);

    // Leaving out the second argument keeps the world placement, and the object becomes a root
    // again.
    a.SetParent(nullptr);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    Transform& p = scene.CreateGameObject("p")->transform();
    Transform& c = scene.CreateGameObject("c", &p)->transform();
    // Accepting this would close a loop in the hierarchy. The call is ignored without an exception
    // and both links stay as they were.
    p.SetParent(&c);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(c.parent(), &p);
}

}  // namespace
}  // namespace jw::test

// The rotating launcher played through the press area: sideways movement turns the aim within its
// limits, downward movement raises the strength, and the trajectory preview, run in its own
// hand-stepped copy of the arena, foretells where the letter lands.

#include <cmath>

#include <gtest/gtest.h>

#include "ThrowRig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/mechanics/Projection.h"
#include "game/mechanics/StaticObstacle.h"
#include "game/mechanics/ThirdLetterMover.h"

namespace jw::game::test {
namespace {

constexpr glm::vec2 kPress{ThrowRig::kPressX, ThrowRig::kPressY};

class Launcher : public ::testing::Test {
protected:
    ThirdLetterMover& mover() { return rig.mover<ThirdLetterMover>(); }
    Projection& projection() { return *rig.Find("Preview").GetComponent<Projection>(); }
    render::LineRenderer& preview() { return rig.Line("Preview"); }
    float AimY() { return mover().AimObject()->transform().eulerAngles().y; }

    ThrowRig rig{Mechanic::Launcher, 10, true};
};

// The smallest distance from p to the preview's polyline.
float DistanceToLine(const render::LineRenderer& line, glm::vec3 p) {
    float best = INFINITY;
    for (int i = 0; i + 1 < line.positionCount(); ++i) {
        const glm::vec3 a = line.GetPosition(i), b = line.GetPosition(i + 1);
        const glm::vec3 ab = b - a;
        const float t = glm::dot(ab, ab) > 0 ? glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(p, a + t * ab));
    }
    return best;
}

TEST_F(Launcher, TheTurnStopsAtItsLimitsAndTheStrengthStaysInItsRange) {
    EXPECT_EQ(physics::Physics::gravity(), glm::vec3(0, -70, 0));
    JellyLetter& held = rig.StartWithLetterInHand();
    rig.Press();
    EXPECT_EQ(mover().CurrentThrowForce(), 40.0f);
    EXPECT_NEAR(AimY(), 0.0f, 1e-3f);
    EXPECT_NEAR(mover().AimObject()->transform().eulerAngles().x, 310.0f, 1e-3f) << "elevated by 50 degrees";

    // Finger to the left turns the aim toward +x, up to 25 degrees.
    rig.Drag(kPress + glm::vec2(-400, 0));
    EXPECT_NEAR(AimY(), 25.0f, 1e-3f);
    EXPECT_NEAR(held.transform().eulerAngles().y, 25.0f, 0.2f) << "the letter turns with the aim";
    rig.Drag(kPress + glm::vec2(500, 0));
    EXPECT_NEAR(AimY(), 335.0f, 1e-3f);
    EXPECT_NEAR(mover().AimObject()->transform().eulerAngles().x, 310.0f, 1e-3f) << "the elevation is kept";

    // Moving up never takes the strength below its start; far down it stops at the maximum.
    rig.Drag(kPress + glm::vec2(500, 900));
    EXPECT_EQ(mover().CurrentThrowForce(), 40.0f);
    // 2 × 5 × 2 × 0.02² per pixel: 0.008.
    rig.Drag(kPress + glm::vec2(500, 900 - 500));
    EXPECT_NEAR(mover().CurrentThrowForce(), 44.0f, 1e-3f);
    rig.Drag(kPress + glm::vec2(500, -4500), 40.0f);
    EXPECT_EQ(mover().CurrentThrowForce(), 75.0f);
    rig.Lift();
    EXPECT_EQ(mover().CurrentThrowForce(), 0.0f);
}

TEST_F(Launcher, APressShowsTheGhostSPathAndTheLetterLandsOnIt) {
    Ref<JellyLetter> letter = &rig.StartWithLetterInHand();
    const glm::vec3 start = letter->transform().position();
    rig.Press();
    ASSERT_EQ(preview().positionCount(), 100);
    EXPECT_TRUE(preview().enabled());
    // The ghost leaves with 40 × (0, sin 50°, cos 50°) and falls at 70: point 0 is one step in.
    const float dt = 0.02f;
    const glm::vec3 v = 40.0f * glm::vec3(0, std::sin(glm::radians(50.0f)), std::cos(glm::radians(50.0f)));
    EXPECT_NEAR(glm::distance(preview().GetPosition(0), start + v * dt), 0.0f, 0.05f);
    EXPECT_NEAR(
        glm::distance(preview().GetPosition(9), start + v * (10 * dt) + 0.5f * glm::vec3(0, -70, 0) * (100 * dt * dt)),
        0.0f, 0.3f);
    // Somewhere on the way it comes down onto the floor's copy and stays above it.
    float lowest = INFINITY;
    for (int i = 30; i < 100; ++i) lowest = std::min(lowest, preview().GetPosition(i).y);
    EXPECT_GT(lowest, -0.1f);
    EXPECT_LT(lowest, 1.0f);

    rig.SilenceSounds();
    rig.Lift();
    EXPECT_TRUE(rig.ReleaseSounding());
    EXPECT_FALSE(preview().enabled());
    EXPECT_EQ(preview().positionCount(), 100) << "hidden, not cleared";
    EXPECT_EQ(rig.spawner().MoveCount(), 9);
    EXPECT_EQ(mover().AimObject(), nullptr);

    // Follow the letter until it first comes down to the floor.
    bool landed = false;
    float peak = start.y;
    for (int i = 0; i < 150 && !landed; ++i) {
        rig.Run(0.02f);
        const glm::vec3 p = letter->transform().position();
        peak = std::max(peak, p.y);
        landed = peak > start.y + 1.0f && p.y < 1.2f;
    }
    ASSERT_TRUE(landed) << "the letter went up and came down";
    const glm::vec3 landing = letter->transform().position();
    EXPECT_GT(landing.z, start.z + 5.0f);
    EXPECT_LT(DistanceToLine(preview(), landing), 2.0f)
        << "landed at " << landing.x << ", " << landing.y << ", " << landing.z;
}

// Stronger throws land farther, still on the preview's line: the push the letter gets from the
// strength is the speed the ghost leaves with, all through the strength's range.
class LauncherStrength : public ::testing::TestWithParam<float> {};

TEST_P(LauncherStrength, TheLetterLandsOnThePreviewShownAtRelease) {
    ThrowRig rig{Mechanic::Launcher, 10, true};
    Ref<JellyLetter> letter = &rig.StartWithLetterInHand();
    const glm::vec3 start = letter->transform().position();
    rig.Press();
    // 0.008 of strength per pixel upward; a little sideways too, so the line is not straight ahead.
    const float wanted = GetParam();
    rig.Drag(kPress + glm::vec2(-30.0f, -(wanted - 40.0f) / 0.008f), 25.0f);
    rig.Drag(kPress + glm::vec2(-31.0f, -(wanted - 40.0f) / 0.008f), 25.0f);  // one more preview at the final strength
    ThirdLetterMover& mover = rig.mover<ThirdLetterMover>();
    ASSERT_NEAR(mover.CurrentThrowForce(), wanted, 0.5f);
    rig.Lift();

    bool landed = false;
    float peak = start.y;
    for (int i = 0; i < 200 && !landed; ++i) {
        rig.Run(0.02f);
        const glm::vec3 p = letter->transform().position();
        peak = std::max(peak, p.y);
        landed = peak > start.y + 1.0f && p.y < 1.2f;
    }
    ASSERT_TRUE(landed);
    const glm::vec3 landing = letter->transform().position();
    // The ghost's ideal range: v² sin(100°) / 70 from the hand's height, plus a little.
    EXPECT_GT(landing.z - start.z,
              0.85f * wanted * wanted * std::sin(glm::radians(100.0f)) / 70.0f * std::cos(glm::radians(3.0f)));
    EXPECT_LT(DistanceToLine(rig.Line("Preview"), landing), 2.0f)
        << "strength " << wanted << " landed at " << landing.x << ", " << landing.y << ", " << landing.z;
}

INSTANTIATE_TEST_SUITE_P(Strengths, LauncherStrength, ::testing::Values(40.0f, 43.0f, 46.0f));

TEST_F(Launcher, ASecondPressStartsOverAndAnIgnoredReleaseLeavesTheAimInPlace) {
    rig.StartWithLetterInHand();
    rig.Press();
    rig.Drag(kPress + glm::vec2(-200, -600));
    Ref<GameObject> first = mover().AimObject();
    ASSERT_GT(mover().CurrentThrowForce(), 40.0f);
    // A second press reaching the press area while the first is held: the press restarts from
    // straight ahead at the start strength, and the aim of the first does not stay behind.
    mover().OnButtonDown();
    EXPECT_EQ(mover().CurrentThrowForce(), 40.0f);
    EXPECT_NEAR(AimY(), 0.0f, 1e-3f);
    rig.Run(0.02f);
    EXPECT_FALSE(first);

    mover().ChangeActiveState(false);
    rig.Lift();
    EXPECT_NE(mover().AimObject(), nullptr);
    EXPECT_TRUE(preview().enabled());
    EXPECT_TRUE(mover().IsButtonDown());
    EXPECT_EQ(rig.spawner().MoveCount(), 10);
}

TEST_F(Launcher, ThePreviewCopiesTheArenaOnceHiddenAndFollowsWhatMoves) {
    rig.Run(0.02f);
    Projection& p = projection();
    ASSERT_NE(p.SimulationScene(), nullptr);
    EXPECT_TRUE(p.SimulationScene()->ownsPhysics());
    EXPECT_EQ(p.SimulationScene()->name(), "Simulation");
    ASSERT_EQ(p.GhostObjects().size(), 4u) << "floor and three walls";
    EXPECT_EQ(p.SpawnedObjects().size(), 4u) << "none is marked static";
    for (const Ref<GameObject>& copy : p.GhostObjects()) EXPECT_EQ(&copy->scene(), p.SimulationScene());

    // A moved wall takes its copy with it at the next frame.
    rig.Find("Arena/BackWall").transform().SetPosition({0, 10, 20});
    rig.Run(0.02f);
    EXPECT_EQ(p.SpawnedObjects()[1].second->position(), glm::vec3(0, 10, 20));

    // Without copies the ghost flies through where the floor was.
    p.DeliteSimulation();
    rig.Run(0.02f);
    EXPECT_TRUE(p.GhostObjects().empty());
    p.SimulateTrajectory({0, 3, 0}, glm::quat(1, 0, 0, 0), {0, 0, 5});
    EXPECT_LT(preview().GetPosition(99).y, -10.0f);
}

TEST(LauncherPreview, OnlyTheRootRendererOfACopyIsHiddenAndStaticObstaclesAreNotFollowed) {
    ThrowRig rig(Mechanic::Launcher);
    Scene& scene = rig.scene();
    Transform& arena = rig.Find("Arena").transform();
    GameObject* statue = scene.CreateGameObject("Statue", &arena);
    statue->AddComponent<render::MeshRenderer>();
    statue->AddComponent<StaticObstacle>();
    GameObject* base = scene.CreateGameObject("Base", &statue->transform());
    base->AddComponent<render::MeshRenderer>();
    GameObject* crate = scene.CreateGameObject("Crate", &arena);
    GameObject* lid = scene.CreateGameObject("Lid", &crate->transform());
    lid->AddComponent<render::MeshRenderer>();
    rig.Run(0.02f);

    Projection& p = *rig.Find("Preview").GetComponent<Projection>();
    ASSERT_EQ(p.GhostObjects().size(), 6u);
    GameObject& statueCopy = *p.GhostObjects()[4];
    GameObject& crateCopy = *p.GhostObjects()[5];
    EXPECT_FALSE(statueCopy.GetComponent<render::MeshRenderer>()->enabled());
    EXPECT_TRUE(statueCopy.transform().GetChild(0)->gameObject().GetComponent<render::MeshRenderer>()->enabled());
    EXPECT_FALSE(crateCopy.transform().GetChild(0)->gameObject().GetComponent<render::MeshRenderer>()->enabled());
    EXPECT_EQ(p.SpawnedObjects().size(), 5u) << "the statue is static";
    EXPECT_TRUE(statue->GetComponent<render::MeshRenderer>()->enabled()) << "the obstacle itself still shows";
}

}  // namespace
}  // namespace jw::game::test

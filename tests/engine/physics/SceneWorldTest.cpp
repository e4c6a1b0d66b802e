#include "PhysicsFixture.h"
#include "engine/core/ObjectApi.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw::physics::test {
namespace {

using SceneWorldTest = PhysicsTest;

// Where a body falling from rest is after n steps of dt under gravity g, the way the solver
// integrates (velocity first, then position).
float FallenAfter(int n, float g, float dt) { return 0.5f * g * dt * dt * static_cast<float>(n * (n + 1)); }

TEST_F(SceneWorldTest, HandSteppedSceneMovesOnlyWhenItsOwnerStepsIt) {
    Physics::SetGravity({0, -20, 0});
    Scene& simulation = engine.scenes().CreateScene("Simulation", true);
    Rigidbody* here = Ball("here", {0, 10, 0}, 0.5f);
    Rigidbody* there = Ball("there", {0, 10, 0}, 0.5f, &simulation);

    Steps(10);
    EXPECT_NEAR(here->transform().position().y, 10.0f - FallenAfter(10, 20, 0.02f), 1e-3f);
    EXPECT_EQ(there->transform().position().y, 10.0f) << "the engine leaves it alone";

    PhysicsWorld& world = simulation.GetOrCreateExtension<PhysicsWorld>();
    for (int n = 1; n <= 5; ++n) {
        world.Simulate(0.02f);
        EXPECT_NEAR(there->transform().position().y, 10.0f - FallenAfter(n, 20, 0.02f), 1e-4f) << "step " << n;
    }
    const float heldAt = there->transform().position().y;
    Steps(10);
    EXPECT_EQ(there->transform().position().y, heldAt);
}

TEST_F(SceneWorldTest, ACloneMovedIntoAHandSteppedSceneIsSimulatedThereAndOnlyThere) {
    // The trajectory preview's road: clone a template, move it into the simulation scene, give it
    // an impulse, step that scene by hand, read where it went, destroy it.
    Physics::SetGravity({0, -70, 0});
    Scene& templates = engine.scenes().CreateDormantScene("templates");
    Scene& simulation = engine.scenes().CreateScene("Simulation", true);
    Rigidbody* template_ = Ball("ghost", {0, 0, 0}, 0.25f, &templates);
    StaticBox("obstacle copy", {0, 0, 30}, {10, 10, 1}, &simulation);

    GameObject& ghost = Instantiate(template_->gameObject(), glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    engine.scenes().MoveGameObjectToScene(ghost, simulation);
    auto* rb = ghost.GetComponent<Rigidbody>();
    rb->AddForce({0, 5, 10}, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity(), glm::vec3(0, 5, 10)) << "an impulse on one kilogram is that velocity";

    PhysicsWorld& world = simulation.GetOrCreateExtension<PhysicsWorld>();
    for (int n = 1; n <= 50; ++n) world.Simulate(0.02f);
    const glm::vec3 landed = ghost.transform().position();
    EXPECT_NEAR(landed.z, 10.0f, 1e-3f);
    EXPECT_NEAR(landed.y, 1.0f + 5.0f * 1.0f - FallenAfter(50, 70, 0.02f), 1e-2f);

    Steps(5);
    EXPECT_EQ(ghost.transform().position(), landed) << "the engine's steps do not reach it";
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(landed + glm::vec3(0, 5, 0), {0, -1, 0}, hit)) << "not in the active scene";
    ASSERT_TRUE(Physics::Raycast(simulation, landed + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody.Get(), rb);

    Destroy(&ghost);
    Steps(1);
    EXPECT_EQ(world.bodyCount(), 1u) << "only the obstacle copy is left";
}

}  // namespace
}  // namespace jw::physics::test

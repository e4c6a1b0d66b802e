// The soft-body components in a real scene stepped by the engine: actors enter and leave the
// solver with their objects, transforms follow the particles, reports reach listeners with the
// owning components, engine colliders stop particles and dynamic bodies feel them, and the
// skinner deforms a mesh.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/BlueprintBuilder.h"
#include "engine/softbody/ColliderAdapter.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodyModule.h"
#include "engine/softbody/SoftBodySkinner.h"
#include "engine/softbody/SoftBodySolver.h"

namespace jw::softbody {
namespace {

// A 4 x 4 x 4 block with a cube mesh skinned to its corner particles.
std::shared_ptr<const ParticleBlueprint> SkinnedBlock() {
    // The blueprint is filled in while still mutable and returned as a pointer to const, because
    // the actors that Letter makes within a test all share this one object.
    auto bp = std::make_shared<ParticleBlueprint>(BlueprintBuilder::Box({4, 4, 4}, 0.1f));
    BlueprintBuilder::MakeClusters(*bp, 0.2f);
    bp->name = "block";
    auto mesh = std::make_shared<MeshData>();
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 (binary 101) is (0.2, -0.2,
    // 0.2). The index list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->positions.emplace_back(i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f);
    // Two triangles a face, wound so that the right-hand rule points outwards: 0, 2, 1 lies on the
    // z = -0.2 face and its normal is -z. Normals computed from the mesh depend on this order.
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (const glm::vec3& v : mesh->positions) {
        // Bind each corner to the lattice particle nearest to it.
        std::uint32_t best = 0;
        // The strict comparison keeps the lowest index when two particles are equally near, so the
        // binding is the same on every run.
        for (std::uint32_t p = 1; p < bp->restPositions.size(); ++p)
            if (glm::length(bp->restPositions[p] - v) < glm::length(bp->restPositions[best] - v)) best = p;
        SkinBinding b;
        // One particle at full weight makes a corner move with that particle alone, with no
        // blending between neighbours.
        b.particle[0] = best;
        b.weight[0] = 1.0f;
        bp->skin.push_back(b);
    }
    bp->mesh = mesh;
    return bp;
}

// Members initialise in declaration order before the constructor body runs, so engine must stay
// declared ahead of scene, which is a reference to a scene the engine creates. The body then
// installs both modules before it adds any component that belongs to them.
class SoftBodyScene : public ::testing::Test {
protected:
    SoftBodyScene() {
        physics::Install(engine);
        softbody::Install(engine);
        engine.scenes().SetActiveScene(scene);
        physics::Physics::SetGravity({0.0f, -20.0f, 0.0f});
        GameObject* floor = scene.CreateGameObject("Floor");
        // The floor box is 1 high and centred at y = -0.5, which puts its top at y = 0. Heights in
        // the tests are therefore heights above the floor.
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<physics::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
        floor->AddComponent<ColliderAdapter>();
        solverObject = scene.CreateGameObject("Solver");
        solver = solverObject->AddComponent<SoftBodySolver>();
    }
    void Steps(int n) {
        // Each frame lasts exactly one fixed step, so n counts simulation steps. The listener test
        // depends on this when it expects 20 reports from 20 frames.
        for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }
    // Parents the object to the solver's object, places it, and hands over the blueprint last,
    // when the pose is already set. The tests expect the actor to be in the solver as soon as this
    // returns, with no step in between.
    SoftBodyActor* Letter(const char* name, const glm::vec3& at) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetParent(&solverObject->transform(), false);
        go->transform().SetPosition(at);
        auto* actor = go->AddComponent<SoftBodyActor>();
        actor->SetBlueprint(blueprint);
        return actor;
    }

    Engine engine;
    Scene& scene = engine.scenes().CreateScene("softbody");
    GameObject* solverObject = nullptr;
    SoftBodySolver* solver = nullptr;
    std::shared_ptr<const ParticleBlueprint> blueprint = SkinnedBlock();
};

TEST_F(SoftBodyScene, ActorFallsOntoAnEngineColliderAndItsTransformFollows) {
    SoftBodyActor* actor = Letter("A", {0.3f, 1.0f, 0.0f});
    ASSERT_TRUE(actor->inSolver());
    EXPECT_EQ(actor->particles().count, 64u);
    Steps(100);
    // Resting on the floor collider: its lowest particles one radius up, its object with them.
    const glm::vec3 p = actor->transform().position();
    // The cube reaches 0.2 from its centre, so a centre height of 0.2 means it stands on the
    // floor. It started at 1.0, and a free fall of 0.8 under a gravity of 20 takes about 0.28 s.
    EXPECT_NEAR(p.y, 0.2f, 0.03f);
    EXPECT_NEAR(p.x, 0.3f, 0.05f);
    EXPECT_NEAR(actor->state()->centre.y, 0.2f, 0.03f);
}

TEST_F(SoftBodyScene, DisablingTakesParticlesOutAndEnablingPutsThemWhereTheObjectStands) {
    SoftBodyActor* a = Letter("A", {0.0f, 0.2f, 0.0f});
    // The centres are 0.5 apart and each block reaches 0.2 from its centre, which leaves a gap of
    // 0.1. B has to fall onto A during the 30 steps for contacts to exist.
    SoftBodyActor* b = Letter("B", {0.0f, 0.7f, 0.0f});
    Steps(30);
    ASSERT_FALSE(solver->solver().contacts().empty());

    b->gameObject().SetActive(false);
    EXPECT_FALSE(b->inSolver());
    // Checked before any further step: disabling must remove B's 64 particles and the contacts
    // that named them at once, or the contact list would hold stale particle indices.
    EXPECT_EQ(solver->solver().particleCount(), 64u);
    EXPECT_TRUE(solver->solver().contacts().empty());
    // Stepping again shows that the contacts do not come back from data kept inside the solver.
    Steps(2);
    EXPECT_TRUE(solver->solver().contacts().empty());

    // Moved while out of the solver, so the pose B gets on return can only come from its
    // transform, not from where its particles last were.
    b->transform().SetPosition({2.0f, 1.0f, 0.0f});
    b->gameObject().SetActive(true);
    ASSERT_TRUE(b->inSolver());
    EXPECT_NEAR(glm::length(b->state()->origin - glm::vec3(2.0f, 1.0f, 0.0f)), 0.0f, 1e-3f);
    // A keeps its place at the front and B is appended behind A's 64 particles.
    EXPECT_EQ(a->particles().first, 0u);
    EXPECT_EQ(b->particles().first, 64u);
}

TEST_F(SoftBodyScene, ListenersGetReportsNamingTheTouchingActors) {
    SoftBodyActor* a = Letter("A", {0.0f, 0.2f, 0.0f});
    SoftBodyActor* b = Letter("B", {0.05f, 0.7f, 0.0f});
    int reports = 0;
    bool sawPair = false;
    const int id = solver->AddContactListener([&](SoftBodySolver& s, const ContactReport& report) {
        ++reports;
        for (const ParticleContact& c : report.contacts) {
            // A contact names simplices, not particles: bodyA indexes simplexStart, which gives an
            // offset into simplices, and the entry there is the particle index that the solver
            // maps to its actor.
            SoftBodyActor* x = s.ActorOfParticle(report.simplices[report.simplexStart[c.bodyA]]);
            SoftBodyActor* y = s.ActorOfParticle(report.simplices[report.simplexStart[c.bodyB]]);
            // Either actor may come first in a contact, so both orders count.
            sawPair = sawPair || (x == a && y == b) || (x == b && y == a);
            EXPECT_NE(x, y);
        }
        // A listener may switch a body off mid-report; it leaves once the report is done.
        if (reports == 20) b->gameObject().SetActive(false);
    });
    Steps(20);
    // One report arrives per step, including the early steps when B is still falling and nothing
    // touches. Switching B off in the last report must not disturb that count.
    EXPECT_EQ(reports, 20);
    EXPECT_TRUE(sawPair);
    EXPECT_FALSE(b->inSolver());
    EXPECT_EQ(solver->solver().particleCount(), 64u);
    solver->RemoveContactListener(id);
    Steps(1);
    EXPECT_EQ(reports, 20);
}

TEST_F(SoftBodyScene, TweenedTransformCarriesTheParticles) {
    SoftBodyActor* a = Letter("A", {0.0f, 0.2f, 0.0f});
    Steps(20);
    // Moved and shrunk from outside, as the merge does: the particles follow at the next step.
    a->transform().SetPosition({1.0f, 0.5f, 0.0f});
    // At half scale the 0.4 wide cube is 0.2 wide, so the limit of 0.3 below lies between the old
    // size and the new one.
    a->transform().SetLocalScale(glm::vec3(0.5f));
    Steps(1);
    const ActorState& s = *a->state();
    EXPECT_NEAR(s.centre.x, 1.0f, 0.02f);
    EXPECT_LT(s.boundsMax.x - s.boundsMin.x, 0.3f);
}

TEST_F(SoftBodyScene, DynamicBodyIsPushedAndKinematicForParticlesIsNot) {
    // Both cases run in one scene, so each pass ends by switching off its crate and block.
    // Otherwise the second pair would start inside the first.
    for (bool kinematicForParticles : {false, true}) {
        GameObject* crate = scene.CreateGameObject("Crate");
        crate->transform().SetPosition({0.0f, 0.25f, 0.0f});
        crate->AddComponent<physics::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* body = crate->AddComponent<physics::Rigidbody>();
        // Without gravity, the crate's velocity comes from the particles' push rather than from
        // falling.
        body->SetUseGravity(false);
        body->SetIsKinematicForParticles(kinematicForParticles);
        crate->AddComponent<ColliderAdapter>();
        // A body thrown sideways into the crate.
        SoftBodyActor* a = Letter("A", {-0.6f, 0.25f, 0.0f});
        const ParticleRange r = a->particles();
        // The index counts from 0 within the actor, so r.first is not added. The block's front
        // starts at x = -0.4 and the crate's face is at -0.25, a gap that 4 m/s closes in about
        // 0.04 s.
        for (std::uint32_t i = 0; i < r.count; ++i) a->SetParticleVelocity(i, glm::vec4(4.0f, 0.0f, 0.0f, 0.0f));
        Steps(15);
        // The flag only stops particles from moving the body; the check further down shows that
        // the crate still blocks them in both cases.
        if (kinematicForParticles) EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
        else EXPECT_GT(body->velocity().x, 0.05f);
        // The particles never pass through the crate either way.
        EXPECT_LT(a->state()->boundsMax.x, crate->transform().position().x - 0.25f + 0.03f);
        a->gameObject().SetActive(false);
        crate->SetActive(false);
    }
}

TEST_F(SoftBodyScene, SkinnerFollowsTheSquashedBody) {
    SoftBodyActor* a = Letter("A", {0.0f, 1.0f, 0.0f});
    auto* skinner = a->gameObject().AddComponent<SoftBodySkinner>();
    Steps(1);
    ASSERT_TRUE(skinner->mesh());
    const std::uint64_t v0 = skinner->version();
    // At rest in the air the skinned cube matches the blueprint's cube in the object's frame.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(glm::length(skinner->mesh()->positions[i] - blueprint->mesh->positions[i]), 0.0f, 0.06f);
    // Long enough for the block to drop and meet the floor, so the mesh must have been rebuilt
    // since v0 was read.
    Steps(40);
    EXPECT_GT(skinner->version(), v0);
    ASSERT_EQ(skinner->mesh()->normals.size(), 8u);
    for (const glm::vec3& n : skinner->mesh()->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST_F(SoftBodyScene, SkinnerRestsWhileItsBodySleepsAndFollowsItAgainOnceWoken) {
    SoftBodyActor* a = Letter("A", {0.0f, 1.0f, 0.0f});
    auto* skinner = a->gameObject().AddComponent<SoftBodySkinner>();
    // The cap of 600 steps makes a body that never settles fail the assertion below instead of
    // looping forever.
    for (int i = 0; i < 600 && !solver->solver().Asleep(a->actorId()); ++i) Steps(1);
    ASSERT_TRUE(solver->solver().Asleep(a->actorId()));
    Steps(1);  // the mesh as the body fell asleep
    const std::uint64_t asleep = skinner->version();
    Steps(30);
    EXPECT_EQ(skinner->version(), asleep);
    // Sets the pose on the solver itself, past the transform, and this must wake the body. The
    // quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    a->solver()->solver().SetActorPose(a->actorId(), Pose{{0.0f, 2.0f, 0.0f}, glm::quat(1, 0, 0, 0)});
    Steps(1);
    EXPECT_GT(skinner->version(), asleep);
}

}  // namespace
}  // namespace jw::softbody

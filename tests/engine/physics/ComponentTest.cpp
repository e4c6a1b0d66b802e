/*
 * Checks the physics components from the outside: settings must survive cloning, unusable numbers
 * and meshes must not upset the simulation, and equal scenes must end in equal states. The first
 * two tests work in the fixture's engine. The replay test instead calls RunPile twice, each run
 * with its own engine, and compares the hashes that HashBodies makes of the final bodies.
 */
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/ObjectApi.h"
#include "engine/physics/CapsuleCollider.h"

namespace jw::physics::test {
namespace {

using ComponentTest = PhysicsTest;

// Settings of the same kind get different numbers, such as drag 0.3 against angular drag 0.7 and
// friction 0.25 against bounciness 0.75, so a clone that mixes up two fields fails as surely as
// one that drops a field. A new setting needs a line both before and after Instantiate.
TEST_F(ComponentTest, EverySettingSurvivesCloningATemplate) {
    for (const char* type : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        EXPECT_TRUE(engine.registry().Has(type)) << type;

    Scene& templates = engine.scenes().CreateDormantScene("templates");
    GameObject* original = templates.CreateGameObject("letter");
    auto* rb = original->AddComponent<Rigidbody>();
    rb->SetMass(2.5f);
    rb->SetDrag(0.3f);
    rb->SetAngularDrag(0.7f);
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    rb->SetConstraints(56);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    rb->SetIsKinematicForParticles(true);
    auto* box = original->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0.1f, 0.2f, 0.3f});
    box->SetIsTrigger(true);
    box->SetFriction(0.25f);
    box->SetBounciness(0.75f);
    original->AddComponent<SphereCollider>()->SetRadius(1.5f);
    auto* capsule = original->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.2f);
    capsule->SetHeight(3.0f);
    capsule->SetDirection(2);
    auto* mesh = original->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetSharedMesh(EllipsoidMesh(glm::vec3(0.5f)));

    GameObject& copy = Instantiate(*original);
    auto* crb = copy.GetComponent<Rigidbody>();
    // Exact equality is right even for floats here, since cloning should copy the values without
    // any arithmetic.
    EXPECT_EQ(crb->mass(), 2.5f);
    EXPECT_EQ(crb->drag(), 0.3f);
    EXPECT_EQ(crb->angularDrag(), 0.7f);
    EXPECT_FALSE(crb->useGravity());
    EXPECT_TRUE(crb->isKinematic());
    EXPECT_EQ(crb->constraints(), 56);
    EXPECT_EQ(crb->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    EXPECT_TRUE(crb->isKinematicForParticles());
    auto* cbox = copy.GetComponent<BoxCollider>();
    EXPECT_EQ(cbox->size(), glm::vec3(1, 2, 3));
    EXPECT_EQ(cbox->center(), glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(cbox->isTrigger());
    EXPECT_EQ(cbox->friction(), 0.25f);
    EXPECT_EQ(cbox->bounciness(), 0.75f);
    EXPECT_EQ(copy.GetComponent<SphereCollider>()->radius(), 1.5f);
    auto* ccapsule = copy.GetComponent<CapsuleCollider>();
    EXPECT_EQ(ccapsule->radius(), 0.2f);
    EXPECT_EQ(ccapsule->height(), 3.0f);
    EXPECT_EQ(ccapsule->direction(), 2);
    auto* cmesh = copy.GetComponent<MeshCollider>();
    EXPECT_TRUE(cmesh->convex());
    EXPECT_EQ(cmesh->sharedMesh(), mesh->sharedMesh()) << "the very same mesh, shared";
}

// All the bad input shares one world with an ordinary ball, so damage that spreads from one object
// to the rest shows in that ball. The objects with a NaN radius, a broken mesh or no mesh have no
// check of their own; for them it is enough that the steps complete.
TEST_F(ComponentTest, NumbersThatMakeNoSenseNeverReachBullet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The floor is 1 thick and centred at -0.5, so its top is at y = 0 and a ball of radius 0.5
    // comes to rest at 0.5, the height expected below.
    StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* runaway = Ball("nan velocity", {-6, 1, 0}, 0.5f);
    runaway->SetVelocity({nan, 0, 0});
    runaway->AddForce({0, inf, 0});
    Make("nan radius", {-3, 1, 0})->AddComponent<SphereCollider>()->SetRadius(nan);
    StaticBox("negative size", {0, 3, 5}, {-2, -2, -2});
    Rigidbody* weightless = Ball("negative mass", {3, 1, 0}, 0.5f);
    weightless->SetMass(-1.0f);
    auto broken = std::make_shared<MeshData>();
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken->indices = {0, 1, 7};  // past the vertex list
    Make("broken mesh", {6, 0, 0})->AddComponent<MeshCollider>()->SetSharedMesh(broken);
    GameObject* empty = Make("no mesh", {9, 1, 0});
    empty->AddComponent<MeshCollider>();
    empty->AddComponent<Rigidbody>();
    Rigidbody* ball = Ball("ordinary ball", {12, 2, 0}, 0.5f);

    Steps(100);

    // Only finiteness is asked of this ball; where it ends up is left open.
    const glm::vec3 p = runaway->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(weightless->transform().position().y, 0.5f, 0.02f) << "counted as one kilogram, it lands";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "the world as a whole is sound";
    RaycastHit hit;
    // The box is centred at y = 3 with a height of -2; taken as 2, its top is at 3 + 1 = 4. Had
    // the box been dropped, the ray would go on to the floor and hit at 0.
    ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f) << "a negative size counts by its size";
}

// Everything that describes where the bodies are, bit for bit.
std::uint64_t HashBodies(const std::vector<Rigidbody*>& bodies) {
    // Each value is xored in and followed by a multiplication that wraps at 64 bits, so the result
    // depends on the order of the values as well as on the values. Bodies must therefore be passed
    // in the same order in both runs.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        // Copying the bits leaves no tolerance: a difference in the last place, or 0 against -0,
        // changes the hash.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (const Rigidbody* rb : bodies) {
        const glm::vec3 p = rb->transform().position();
        const glm::quat q = rb->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
        for (int i = 0; i < 3; ++i) mix(rb->velocity()[i]);
    }
    return h;
}

// Drops 24 bodies into a walled pen and returns the hash of where they end up. The engine is
// local, so nothing it owns carries over from one call to the next.
std::uint64_t RunPile() {
    Engine engine;
    physics::Install(engine);
    Scene& scene = engine.scenes().CreateScene("pile");
    engine.scenes().SetActiveScene(scene);
    auto wall = [&](const glm::vec3& at, const glm::vec3& size) {
        GameObject* go = scene.CreateGameObject("wall");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
    };
    // The side walls are 1 thick and centred 2.5 out, so their inner faces stand at 2, flush with
    // the edge of the 4 by 4 floor.
    wall({0, -0.5f, 0}, {4, 1, 4});
    wall({-2.5f, 2, 0}, {1, 4, 4});
    wall({2.5f, 2, 0}, {1, 4, 4});
    wall({0, 2, -2.5f}, {4, 4, 1});
    wall({0, 2, 2.5f}, {4, 4, 1});
    const auto mesh = EllipsoidMesh({0.4f, 0.25f, 0.3f});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        GameObject* go = scene.CreateGameObject("body");
        // Places the bodies five to a layer, with z shifting by i % 3. For i = 7 this gives x = -1
        // + 0.5 * 2 = 0, y = 1 + 0.6 * 1 = 1.6 and z = 0.3.
        go->transform().SetPosition({-1.0f + 0.5f * static_cast<float>(i % 5), 1.0f + 0.6f * static_cast<float>(i / 5),
                                     0.3f * static_cast<float>(i % 3)});
        go->transform().SetEulerAngles({10.0f * static_cast<float>(i), 7.0f * static_cast<float>(i), 0});
        // The shape also follows i % 3, which gives eight boxes, eight spheres and eight convex
        // meshes, so contacts between unlike shapes are part of the replay.
        if (i % 3 == 0) go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.3f, 0.4f});
        if (i % 3 == 1) go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        if (i % 3 == 2) {
            auto* c = go->AddComponent<MeshCollider>();
            c->SetConvex(true);
            c->SetSharedMesh(mesh);
        }
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    // Each frame is given the fixed step itself and not measured time, so both runs are fed the
    // same sequence of frame lengths.
    for (int step = 0; step < 300; ++step) engine.Frame(engine.time().fixedDeltaTime);
    return HashBodies(bodies);
}

// The two runs are compared with each other and not with a stored hash, so retuning the physics
// does not break the test; only a difference between runs does.
TEST(PhysicsReplayTest, TheSameSceneGivesTheSameBodiesBitForBit) {
    const std::uint64_t first = RunPile();
    EXPECT_EQ(first, RunPile());
}

}  // namespace
}  // namespace jw::physics::test

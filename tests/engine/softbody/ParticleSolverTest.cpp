// Behaviour of the particle solver on small scenes: resting, contacts and their report, removal,
// forces, spin, colliders of every shape, bad input, and reproducibility.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/softbody/BlueprintBuilder.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::softbody {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A 4 x 4 x 4 lattice block, 0.1 apart (particle radius 0.05), two overlapping clusters.
ParticleBlueprint Block() {
    ParticleBlueprint bp = BlueprintBuilder::Box({4, 4, 4}, 0.1f);
    BlueprintBuilder::MakeClusters(bp, 0.2f);
    return bp;
}

ColliderId AddFloor(ParticleSolver& solver) {
    return solver.AddCollider(ColliderShape::Box({5.0f, 0.5f, 5.0f}), {0.0f, -0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
}

void Simulate(ParticleSolver& solver, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) solver.Step(kDt);
}

float MinY(const ParticleSolver& solver, ParticleRange r) {
    float y = 1e30f;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) y = std::min(y, solver.positions()[i].y);
    return y;
}

float MaxSpeed(const ParticleSolver& solver, ParticleRange r) {
    float v = 0.0f;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
        v = std::max(v, glm::length(glm::vec3(solver.velocities()[i])));
    return v;
}

TEST(ParticleSolver, BodyDroppedOnFloorComesToRestOnIt) {
    ParticleSolver solver;
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    AddFloor(solver);
    const ActorId id = solver.AddActor(Block(), Pose{{0.0f, 1.5f, 0.0f}, glm::angleAxis(0.4f, glm::vec3(1, 0, 0))});
    Simulate(solver, 5.0f);
    const ParticleRange r = solver.ActorParticles(id);
    // Lowest particles touch the floor (centres one radius up), none sank into it or flew off.
    EXPECT_NEAR(MinY(solver, r), 0.05f, 0.01f);
    EXPECT_LT(MaxSpeed(solver, r), 1e-3f);
    const glm::vec3 centre = solver.ActorStateOf(id)->centre;
    EXPECT_LT(centre.y, 0.4f);
    EXPECT_LT(std::fabs(centre.x) + std::fabs(centre.z), 1.0f);
}

TEST(ParticleSolver, StackedBodiesReportContactsBetweenTheRightActors) {
    ParticleSolver solver;
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    AddFloor(solver);
    ActorSettings lower, upper;
    lower.userData = 11;
    upper.userData = 22;
    // A wide slab below, so the block dropped on it has room to settle.
    ParticleBlueprint slab = BlueprintBuilder::Box({10, 2, 10}, 0.1f);
    BlueprintBuilder::MakeClusters(slab, 0.3f);
    const ActorId a = solver.AddActor(slab, Pose{{0.0f, 0.1f, 0.0f}}, lower);
    const ActorId b =
        solver.AddActor(Block(), Pose{{0.02f, 0.9f, 0.03f}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0))}, upper);
    Simulate(solver, 2.0f);

    const ContactReport report = solver.Report();
    ASSERT_FALSE(report.contacts.empty());
    const float margin = solver.settings().contactReportMargin;
    for (const ParticleContact& c : report.contacts) {
        // Each body of a contact is one simplex of one particle, owned by one of the two actors.
        ASSERT_EQ(report.simplexCount[c.bodyA], 1);
        ASSERT_EQ(report.simplexCount[c.bodyB], 1);
        const std::int32_t pa = report.simplices[report.simplexStart[c.bodyA]];
        const std::int32_t pb = report.simplices[report.simplexStart[c.bodyB]];
        const std::uint64_t ua = report.actorUserData[report.particleActor[pa]];
        const std::uint64_t ub = report.actorUserData[report.particleActor[pb]];
        EXPECT_EQ(std::set<std::uint64_t>({ua, ub}), std::set<std::uint64_t>({11, 22}));
        // The distance is surface to surface, negative when overlapping, and within the margin.
        const float centres = glm::length(glm::vec3(solver.positions()[pa] - solver.positions()[pb]));
        EXPECT_NEAR(c.distance, centres - solver.radii()[pa] - solver.radii()[pb], 1e-5f);
        EXPECT_LT(c.distance, margin);
        EXPECT_GT(c.distance, -0.05f);
    }
    EXPECT_EQ(report.particleActor[solver.ActorParticles(a).first], solver.ActorIndex(a));
    EXPECT_EQ(report.particleActor[solver.ActorParticles(b).first], solver.ActorIndex(b));
}

TEST(ParticleSolver, RemovingABodyRemovesItsParticlesAndContacts) {
    ParticleSolver solver;
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    AddFloor(solver);
    ActorSettings s;
    s.userData = 1;
    const ActorId first = solver.AddActor(Block(), Pose{{-1.5f, 0.2f, 0.0f}}, s);
    s.userData = 2;
    const ActorId lower = solver.AddActor(Block(), Pose{{0.0f, 0.2f, 0.0f}}, s);
    s.userData = 3;
    const ActorId upper = solver.AddActor(Block(), Pose{{0.0f, 0.9f, 0.0f}}, s);
    Simulate(solver, 2.0f);
    ASSERT_FALSE(solver.contacts().empty());
    const std::size_t before = solver.particleCount();

    // Removing the first body renumbers the others' particles; their contacts stay valid.
    ASSERT_TRUE(solver.RemoveActor(first));
    EXPECT_FALSE(solver.Contains(first));
    EXPECT_FALSE(solver.RemoveActor(first));
    EXPECT_EQ(solver.particleCount(), before - 64);
    ContactReport report = solver.Report();
    ASSERT_FALSE(report.contacts.empty());
    for (const ParticleContact& c : report.contacts) {
        const std::uint64_t ua = report.actorUserData[report.particleActor[c.bodyA]];
        const std::uint64_t ub = report.actorUserData[report.particleActor[c.bodyB]];
        EXPECT_EQ(std::set<std::uint64_t>({ua, ub}), std::set<std::uint64_t>({2, 3}));
    }

    // Taking out one of the touching pair leaves no contact, now and after the next step.
    ASSERT_TRUE(solver.RemoveActor(upper));
    EXPECT_TRUE(solver.contacts().empty());
    solver.Step(kDt);
    EXPECT_TRUE(solver.contacts().empty());
    EXPECT_EQ(solver.particleCount(), 64u);
    EXPECT_EQ(solver.ActorParticles(lower).first, 0u);
    // A new body reuses the freed table entry under a new id; the old id stays dead.
    const ActorId again = solver.AddActor(Block(), Pose{{0.0f, 2.0f, 0.0f}});
    EXPECT_TRUE(solver.Contains(again));
    EXPECT_FALSE(solver.Contains(upper));
}

TEST(ParticleSolver, ForceActsForOneStepAndIsCleared) {
    ParticleSolver solver;
    solver.SetGravity({0.0f, 0.0f, 0.0f});
    const ParticleBlueprint bp = Block();
    const ActorId id = solver.AddActor(bp, Pose{});
    const ParticleRange r = solver.ActorParticles(id);
    const glm::vec3 force(3.0f, 0.0f, -1.5f);
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) solver.externalForces()[i] = glm::vec4(force, 0.0f);
    solver.Step(kDt);
    // dv = F / m * dt, the same for every particle, and the force is gone afterwards.
    const glm::vec3 expected = force / bp.particleMass * kDt;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        EXPECT_NEAR(glm::length(glm::vec3(solver.velocities()[i]) - expected), 0.0f, 1e-3f * glm::length(expected));
        EXPECT_EQ(solver.externalForces()[i], glm::vec4(0.0f));
    }
    solver.Step(kDt);
    EXPECT_NEAR(glm::length(solver.ActorStateOf(id)->linearVelocity - expected), 0.0f, 1e-3f * glm::length(expected));
}

TEST(ParticleSolver, ParticleAngularVelocitySpinsItsBody) {
    struct Case {
        glm::vec3 spin;
        float expectedRate;  // rad/s
    };
    SolverSettings settings;
    settings.maxAngularSpeed = 8.0f;
    const Case cases[] = {
        {{0.0f, 0.0f, 4.0f}, 4.0f},
        {{0.0f, -3.0f, 0.0f}, 3.0f},
        {{-1000.0f, 0.0f, 0.0f}, 8.0f},  // a wild spin is limited to the largest allowed
    };
    for (const Case& c : cases) {
        ParticleSolver solver(settings);
        solver.SetGravity({0.0f, 0.0f, 0.0f});
        ActorSettings stiff;
        stiff.stiffness = 1.0f;
        const ActorId id = solver.AddActor(Block(), Pose{}, stiff);
        const ParticleRange r = solver.ActorParticles(id);
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
            solver.angularVelocities()[i] = glm::vec4(c.spin, 0.0f);
        const float seconds = 0.1f;
        Simulate(solver, seconds);
        const ActorState& s = *solver.ActorStateOf(id);
        EXPECT_NEAR(glm::length(s.angularVelocity), c.expectedRate, 0.1f * c.expectedRate)
            << c.spin.x << "," << c.spin.y << "," << c.spin.z;
        EXPECT_GT(glm::dot(glm::normalize(s.angularVelocity), glm::normalize(c.spin)), 0.99f);
        // The body really turned about that axis by rate * time, and the particles report the spin.
        EXPECT_NEAR(glm::angle(s.rotation), c.expectedRate * seconds, 0.15f * c.expectedRate * seconds);
        EXPECT_NEAR(glm::length(glm::vec3(solver.angularVelocities()[r.first])), c.expectedRate, 0.1f * c.expectedRate);
        // Centre of mass stays put: spinning adds no drift.
        EXPECT_LT(glm::length(s.centre), 1e-3f);
    }
}

TEST(ParticleSolver, BodiesRestOnEveryColliderShapeWithoutSinkingIn) {
    struct Case {
        const char* name;
        ColliderShape shape;
    };
    std::vector<glm::vec3> hull;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        hull.emplace_back(0.8f * std::cos(a), -0.3f, 0.8f * std::sin(a));
        hull.emplace_back(0.5f * std::cos(a), 0.3f, 0.5f * std::sin(a));
    }
    const Case cases[] = {
        {"box", ColliderShape::Box({0.6f, 0.3f, 0.6f})},
        {"sphere", ColliderShape::Sphere(0.6f)},
        {"capsule", ColliderShape::Capsule(0.3f, 0.5f)},
        {"hull", ColliderShape::ConvexHull(hull)},
    };
    for (const Case& c : cases) {
        ParticleSolver solver;
        solver.SetGravity({0.0f, -20.0f, 0.0f});
        AddFloor(solver);
        // Lying capsule, slightly turned hull: the shapes are not axis-aligned with the drop.
        const glm::quat rot = glm::angleAxis(1.5708f, glm::vec3(0, 0, 1)) * glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
        const glm::vec3 at(0.0f, 0.8f, 0.0f);
        solver.AddCollider(c.shape, at, rot);
        const ActorId id = solver.AddActor(BlueprintBuilder::Ball(0.15f, 0.1f), Pose{{0.02f, 2.0f, 0.0f}});
        float worst = 1e30f;
        for (int step = 0; step < 90; ++step) {
            solver.Step(kDt);
            const ParticleRange r = solver.ActorParticles(id);
            for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
                glm::vec3 n;
                const glm::vec3 local = glm::conjugate(rot) * (glm::vec3(solver.positions()[i]) - at);
                worst = std::min(worst, c.shape.Distance(local, n) - solver.radii()[i]);
            }
        }
        // Particles may press a little into the surface, never through it.
        EXPECT_GT(worst, -0.02f) << c.name;
        EXPECT_GT(solver.ActorStateOf(id)->centre.y, 0.0f) << c.name;
    }
}

TEST(ParticleSolver, ImpulsesReachOnlyCollidersThatTakeThem) {
    ParticleSolver solver;
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    ColliderSettings dynamic;
    dynamic.receivesImpulses = true;
    const ColliderId pushed =
        solver.AddCollider(ColliderShape::Box({1, 0.5f, 1}), {-1.2f, -0.5f, 0}, glm::quat(1, 0, 0, 0), dynamic);
    const ColliderId fixed =
        solver.AddCollider(ColliderShape::Box({1, 0.5f, 1}), {1.2f, -0.5f, 0}, glm::quat(1, 0, 0, 0));
    const ParticleBlueprint bp = Block();
    solver.AddActor(bp, Pose{{-1.2f, 0.2f, 0}});
    solver.AddActor(bp, Pose{{1.2f, 0.2f, 0}});
    Simulate(solver, 2.0f);
    glm::vec3 sum(0.0f);
    for (int i = 0; i < 30; ++i) {
        solver.Step(kDt);
        sum += solver.ColliderImpulseOf(pushed).linear;
        EXPECT_EQ(solver.ColliderImpulseOf(fixed).linear, glm::vec3(0.0f));
    }
    // A resting body presses on what carries it with about its weight, m * g * t over the 30
    // steps. The sum runs high (up to half again): pushes inside a step that the rest rule then
    // takes back are counted too.
    const float weight = 64.0f * bp.particleMass * 20.0f * 30.0f * kDt;
    EXPECT_LT(sum.y, -0.8f * weight);
    EXPECT_GT(sum.y, -1.6f * weight);
    EXPECT_NEAR(sum.x, 0.0f, 0.1f * weight);
}

TEST(ParticleSolver, BadInputNeverSpreadsNaN) {
    ParticleSolver solver;
    solver.SetGravity({0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f});
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    AddFloor(solver);
    const ActorId id = solver.AddActor(Block(), Pose{{0.0f, 0.5f, 0.0f}, glm::quat(0, 0, 0, 0), glm::vec3(0.0f)});
    const ParticleRange r = solver.ActorParticles(id);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    solver.positions()[r.first] = glm::vec4(nan);
    solver.velocities()[r.first + 1] = glm::vec4(inf, 0, 0, 0);
    solver.externalForces()[r.first + 2] = glm::vec4(0, -inf, 0, 0);
    solver.angularVelocities()[r.first + 3] = glm::vec4(nan);
    solver.externalForces()[r.first + 4] = glm::vec4(1e30f, 0, 0, 0);
    solver.AddActorForce(id, glm::vec3(nan));
    solver.Step(std::numeric_limits<float>::quiet_NaN());
    solver.Step(-1.0f);
    Simulate(solver, 1.0f);
    for (std::size_t i = 0; i < solver.particleCount(); ++i) {
        const glm::vec4 p = solver.positions()[i], v = solver.velocities()[i], w = solver.angularVelocities()[i];
        ASSERT_TRUE(std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z + w.x + w.y + w.z)) << i;
        EXPECT_LE(glm::length(glm::vec3(v)), solver.settings().maxSpeed + 1e-3f);
    }
    const ActorState& s = *solver.ActorStateOf(id);
    EXPECT_TRUE(std::isfinite(s.centre.x + s.rotation.w + s.angularVelocity.x));
}

std::uint64_t Hash(const ParticleSolver& solver) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < solver.particleCount(); ++i) {
        for (const glm::vec4& v : {solver.positions()[i], solver.velocities()[i]}) {
            std::uint32_t bits[4];
            std::memcpy(bits, &v, sizeof(bits));
            for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        }
    }
    return h;
}

void HashFloats(std::uint64_t& h, const float* v, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t bits;
        std::memcpy(&bits, v + k, sizeof(bits));
        h = (h ^ bits) * 1099511628211ull;
    }
}

std::uint64_t RunScene(int threads) {
    SolverSettings settings;
    settings.threads = threads;
    ParticleSolver solver(settings);
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    AddFloor(solver);
    solver.AddCollider(ColliderShape::Sphere(0.3f), {0.3f, 0.3f, 0.0f}, glm::quat(1, 0, 0, 0));
    // A paddle that turns through the pile and takes the particles' pushes: its impulses and
    // the contact report count as results too.
    ColliderSettings pushed;
    pushed.receivesImpulses = true;
    const ColliderId paddle =
        solver.AddCollider(ColliderShape::Box({0.6f, 0.05f, 0.3f}), {0.0f, 0.25f, 0.0f}, glm::quat(1, 0, 0, 0), pushed);
    std::uint64_t sums = 1469598103934665603ull;
    const ParticleBlueprint bp = Block();
    std::vector<ActorId> ids;
    for (int i = 0; i < 8; ++i) {
        const ActorId id =
            solver.AddActor(bp, Pose{{0.2f * static_cast<float>(i % 3), 0.6f + 0.5f * static_cast<float>(i),
                                      0.1f * static_cast<float>(i % 2)},
                                     glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 1, 0))});
        if (i == 3) solver.AddActorForce(id, {5.0f, 0.0f, 0.0f});
        ids.push_back(id);
    }
    // What the game writes between steps goes through the per-body start of the step too: a
    // push to a body that may be asleep by then, a spin, a particle sent to NaN.
    for (int step = 0; step < 1000; ++step) {
        if (step == 600) solver.SetActorVelocity(ids[5], {0.0f, 3.0f, 0.0f});
        if (step == 700) {
            const ParticleRange r = solver.ActorParticles(ids[2]);
            for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
                solver.angularVelocities()[i] = glm::vec4(0.0f, 4.0f, 0.0f, 0.0f);
        }
        if (step == 800) solver.positions()[solver.ActorParticles(ids[6]).first].x = std::nanf("");
        solver.SetColliderPose(paddle, {0.0f, 0.25f, 0.0f},
                               glm::angleAxis(0.02f * static_cast<float>(step), glm::vec3(0, 1, 0)));
        solver.Step(kDt);
        const ColliderImpulse j = solver.ColliderImpulseOf(paddle);
        HashFloats(sums, &j.linear.x, 3);
        HashFloats(sums, &j.angular.x, 3);
        for (const ParticleContact& c : solver.contacts()) {
            const float row[] = {static_cast<float>(c.bodyA),
                                 static_cast<float>(c.bodyB),
                                 c.distance,
                                 c.normal.x,
                                 c.normal.y,
                                 c.normal.z};
            HashFloats(sums, row, 6);
        }
    }
    return Hash(solver) ^ sums;
}

// A pile wide enough for its neighbour search to be split over the threads: 36 blocks in three
// by three columns, dropped, one pushed sideways into the others, one woken with a kick once the
// pile has fallen asleep.
std::uint64_t RunPile(int threads) {
    SolverSettings settings;
    settings.threads = threads;
    ParticleSolver solver(settings);
    AddFloor(solver);
    const ParticleBlueprint bp = Block();
    std::vector<ActorId> ids;
    for (int i = 0; i < 36; ++i) {
        const int column = i % 9, layer = i / 9;
        const glm::vec3 at(0.45f * static_cast<float>(column % 3 - 1), 0.3f + 0.45f * static_cast<float>(layer),
                           0.45f * static_cast<float>(column / 3 - 1) + 0.05f * static_cast<float>(layer % 2));
        ids.push_back(solver.AddActor(bp, Pose{at, glm::angleAxis(0.2f * static_cast<float>(i), glm::vec3(0, 1, 0))}));
    }
    for (int step = 0; step < 600; ++step) {
        if (step == 100) solver.SetActorVelocity(ids[30], {3.0f, 0.0f, 1.0f});
        if (step == 450) solver.SetActorVelocity(ids[4], {0.0f, 2.0f, 0.0f});
        solver.Step(kDt);
    }
    return Hash(solver);
}

// Run after run, and whatever the number of threads the stages are spread over.
TEST(ParticleSolver, SameSceneGivesIdenticalParticlesAfterAThousandStepsOnAnyThreadCount) {
    const std::uint64_t one = RunScene(1);
    EXPECT_EQ(one, RunScene(1));
    EXPECT_EQ(one, RunScene(2));
    EXPECT_EQ(one, RunScene(4));
    const std::uint64_t pile = RunPile(1);
    EXPECT_EQ(pile, RunPile(2));
    EXPECT_EQ(pile, RunPile(4));
}

}  // namespace
}  // namespace jw::softbody

namespace jw::softbody {
namespace {

// How high a block's centre rises over where it comes to rest after landing at about 15 m/s:
// springing back from the squash is damped, so the fall's energy does not come back as a hop.
TEST(ParticleSolver, ALandingSpringsBackDampedSoTheBodyBarelyHops) {
    auto hop = [](float recoveryDamping) {
        ParticleSolver solver;
        solver.SetGravity({0.0f, -20.0f, 0.0f});
        AddFloor(solver);
        ActorSettings settings;
        settings.recoveryDamping = recoveryDamping;
        const ActorId id = solver.AddActor(Block(), Pose{{0.0f, 6.0f, 0.0f}, glm::quat(1, 0, 0, 0)}, settings);
        std::vector<float> ys;
        for (int f = 0; f < 120; ++f) {
            solver.Step(kDt);
            ys.push_back(solver.ActorStateOf(id)->centre.y);
        }
        // Over where it comes to rest, from the deepest squash on.
        const auto deepest = std::min_element(ys.begin(), ys.end());
        return *std::max_element(deepest, ys.end()) - ys.back();
    };
    const float bouncy = hop(0.0f), jelly = hop(ActorSettings{}.recoveryDamping);
    EXPECT_LT(jelly, 0.6f * bouncy) << "rises " << jelly << " over its rest, undamped " << bouncy;
}

}  // namespace
}  // namespace jw::softbody

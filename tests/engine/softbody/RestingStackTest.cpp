// A stack left to rest stops being simulated, so everything that can act on it must wake it: a
// body taken from under it, a floor that moves, forces, velocities and positions written by the
// game, a kinematic body swept into it, and a body dropped onto it.

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/softbody/BlueprintBuilder.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::softbody {
namespace {

// Builds small scenes of soft blocks on a floor, lets them settle, disturbs them and checks how
// the bodies respond. The first test runs a table of disturbances, each on a freshly settled
// two-block stack, and infers waking from movement: a body that stayed frozen would fail the
// position checks. The second test builds its own row of blocks and asks the solver directly which
// bodies are asleep. Time advances only through fixed steps of kDt, so every duration is a whole
// number of steps.
constexpr float kDt = 1.0f / 60.0f;

// Settled scene shared by the table cases. A block's outer particle centres lie 0.15 from its
// middle, so the lower one, placed at 0.2, starts with its lowest centres at 0.05, already at
// resting height. The upper one starts with its lowest at 0.75 and drops about 0.3 onto it. The
// constructor then runs 180 steps, so a case receives the stack at rest.
struct Stack {
    ParticleSolver solver;
    ParticleBlueprint block = BlueprintBuilder::Box({4, 4, 4}, 0.1f);
    ColliderId floor;
    ActorId lower, upper;

    Stack() {
        BlueprintBuilder::MakeClusters(block, 0.2f);
        solver.SetGravity({0.0f, -20.0f, 0.0f});
        floor = solver.AddCollider(ColliderShape::Box({5.0f, 0.5f, 5.0f}), {0.0f, -0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
        lower = solver.AddActor(block, Pose{{0.0f, 0.2f, 0.0f}});
        upper = solver.AddActor(block, Pose{{0.0f, 0.9f, 0.0f}});
        Run(3.0f);
    }
    void Run(float seconds) {
        // Rounds rather than truncates, because a quotient such as 0.2 / kDt may land just under
        // 12 and lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) solver.Step(kDt);
    }
    // Height of the lowest particle centre, not of the surface. The range is looked up on each
    // call because removing another body can renumber the particles.
    float MinY(ActorId id) const {
        float y = 1e30f;
        const ParticleRange r = solver.ActorParticles(id);
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i) y = std::min(y, solver.positions()[i].y);
        return y;
    }
    glm::vec3 Centre(ActorId id) const { return solver.ActorStateOf(id)->centre; }
};

TEST(RestingStack, EverythingThatActsOnItWakesIt) {
    struct Case {
        std::string what;
        std::function<void(Stack&)> check;
    };
    const Case cases[] = {
        {"the body below removed: the upper one falls to the floor",
         [](Stack& s) {
             // A failed ASSERT here leaves only this lambda, and the loop goes on with the next
             // case.
             ASSERT_TRUE(s.solver.RemoveActor(s.lower));
             s.Run(1.0f);
             EXPECT_NEAR(s.MinY(s.upper), 0.05f, 0.02f);
         }},
        {"the floor lowered step by step: both follow it down",
         [](Stack& s) {
             for (int i = 1; i <= 30; ++i) {
                 s.solver.SetColliderPose(s.floor, {0.0f, -0.5f - 0.01f * static_cast<float>(i), 0.0f},
                                          glm::quat(1, 0, 0, 0));
                 s.solver.Step(kDt);
             }
             s.Run(1.0f);
             // Thirty steps of 0.01 bring the floor's top from 0 to -0.3, and the lowest centres
             // rest 0.05 above it.
             EXPECT_NEAR(s.MinY(s.lower), -0.25f, 0.02f);
             EXPECT_GT(s.MinY(s.upper), s.MinY(s.lower) + 0.3f);
         }},
        {"a sideways force on the lower body moves it",
         [](Stack& s) {
             const float x = s.Centre(s.lower).x;
             s.solver.AddActorForce(s.lower, {60.0f, 0.0f, 0.0f});
             s.Run(0.2f);
             EXPECT_GT(s.Centre(s.lower).x, x + 0.01f);
         }},
        {"an upward velocity written to the upper body lifts it",
         [](Stack& s) {
             const float y = s.Centre(s.upper).y;
             const ParticleRange r = s.solver.ActorParticles(s.upper);
             for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
                 s.solver.velocities()[i] = glm::vec4(0, 3, 0, 0);
             s.Run(0.1f);
             // Six steps at 3 m/s against a gravity of 20 rise roughly 0.18, so 0.1 leaves room
             // for losses.
             EXPECT_GT(s.Centre(s.upper).y, y + 0.1f);
         }},
        {"positions written to the upper body move it, and it lands on the floor beside",
         [](Stack& s) {
             const ParticleRange r = s.solver.ActorParticles(s.upper);
             // Blocks are about 0.4 wide, so a shift of 1 clears the lower body completely.
             for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
                 s.solver.positions()[i] += glm::vec4(1, 0, 0, 0);
             s.Run(1.0f);
             EXPECT_NEAR(s.Centre(s.upper).x, 1.0f, 0.1f);
             EXPECT_NEAR(s.MinY(s.upper), 0.05f, 0.02f);
         }},
        {"a kinematic body swept through the stack pushes both bodies aside",
         [](Stack& s) {
             ActorSettings pusher;
             pusher.kinematic = true;
             // Centred at 0.45, the pusher straddles the seam between the two bodies near 0.4. It
             // starts clear of them and travels 0.9, ending at x = 0.1.
             const ActorId k = s.solver.AddActor(s.block, Pose{{-0.8f, 0.45f, 0.0f}}, pusher);
             s.Run(0.5f);
             for (int i = 1; i <= 30; ++i) {
                 s.solver.SetActorPose(k, Pose{{-0.8f + 0.03f * static_cast<float>(i), 0.45f, 0.0f}});
                 s.solver.Step(kDt);
             }
             EXPECT_GT(s.Centre(s.upper).x, 0.2f);
         }},
        {"a body dropped on top lands on the stack, touching the upper body",
         [](Stack& s) {
             const ActorId top = s.solver.AddActor(s.block, Pose{{0.0f, 1.6f, 0.0f}});
             s.Run(2.0f);
             EXPECT_GT(s.MinY(top), s.MinY(s.upper) + 0.3f);
             const ContactReport report = s.solver.Report();
             bool touches = false;
             for (const ParticleContact& c : report.contacts) {
                 const std::int32_t a = report.particleActor[c.bodyA], b = report.particleActor[c.bodyB];
                 // Comparing smaller with smaller and larger with larger accepts the pair in
                 // either order.
                 touches =
                     touches || (std::min(a, b) == std::min(s.solver.ActorIndex(top), s.solver.ActorIndex(s.upper)) &&
                                 std::max(a, b) == std::max(s.solver.ActorIndex(top), s.solver.ActorIndex(s.upper)));
             }
             EXPECT_TRUE(touches);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stack per case keeps one disturbance from affecting the next.
        Stack s;
        // At rest before anything happens: the upper body sits on the lower one.
        ASSERT_NEAR(s.MinY(s.lower), 0.05f, 0.01f);
        ASSERT_GT(s.MinY(s.upper), 0.4f);
        c.check(s);
    }
}

}  // namespace
}  // namespace jw::softbody

namespace jw::softbody {
namespace {

// A row of four blocks side by side on the floor, each touching the next. The last one is slid
// to and fro along the face of its neighbour: the neighbour it keeps touching stays awake, the
// two beyond fall asleep though they touch the same row. Once the slider stops, the row sleeps;
// pushed into its neighbour, it wakes that one.
TEST(RestingStack, BodiesAwayFromAMoverSleepAndAMoverWakesWhatItTouches) {
    ParticleSolver solver;
    ParticleBlueprint block = BlueprintBuilder::Box({4, 4, 4}, 0.1f);
    BlueprintBuilder::MakeClusters(block, 0.2f);
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    solver.AddCollider(ColliderShape::Box({5.0f, 0.5f, 5.0f}), {0.0f, -0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
    ActorId row[4];
    // A spacing of 0.405 leaves neighbours a nominal gap of only 0.005.
    for (int i = 0; i < 4; ++i) row[i] = solver.AddActor(block, Pose{{0.405f * static_cast<float>(i), 0.2f, 0.0f}});
    // Overwrites the slider's velocity; called before every step, since contacts and gravity
    // change it during the step.
    auto push = [&](glm::vec4 v) {
        const ParticleRange r = solver.ActorParticles(row[3]);
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i) solver.velocities()[i] = v;
    };
    for (int step = 0; step < 240; ++step) {
        // The direction flips every 30 steps, so the slider swings at most about 0.15 along z and
        // stays facing its neighbour.
        push(glm::vec4(0.0f, 0.0f, (step / 30) % 2 ? -0.3f : 0.3f, 0.0f));
        solver.Step(kDt);
    }
    EXPECT_TRUE(solver.Asleep(row[0]));
    EXPECT_TRUE(solver.Asleep(row[1]));
    EXPECT_FALSE(solver.Asleep(row[2])) << "it touches the slider";
    EXPECT_FALSE(solver.Asleep(row[3]));

    for (int step = 0; step < 180; ++step) solver.Step(kDt);
    for (ActorId id : row) EXPECT_TRUE(solver.Asleep(id));

    // Taken once the row is asleep, so any later shift comes from the push.
    const float x = solver.ActorStateOf(row[2])->centre.x;
    for (int step = 0; step < 10; ++step) {
        push(glm::vec4(-1.0f, 0.0f, 0.0f, 0.0f));
        solver.Step(kDt);
    }
    EXPECT_FALSE(solver.Asleep(row[2]));
    EXPECT_LT(solver.ActorStateOf(row[2])->centre.x, x - 0.02f) << "pushed along";
}

}  // namespace
}  // namespace jw::softbody

// Sixty-four letters dropped into a box and left for a minute of game time: nothing leaves the
// box, nothing turns to NaN, and the pile comes to rest and falls asleep, though a particle or two
// wedged deep in it may never stop jiggling.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/glyphs/GlyphLibrary.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw::softbody {
namespace {

TEST(PileSoak, SixtyFourLettersInABoxStayInsideAndComeToRest) {
    const glyphs::GlyphLibrary glyphs;
    ParticleSolver solver;
    solver.SetGravity({0.0f, -20.0f, 0.0f});
    const float hw = 1.5f, t = 0.5f, h = 2.0f;
    const glm::quat id(1, 0, 0, 0);
    solver.AddCollider(ColliderShape::Box({hw + 2 * t, t, hw + 2 * t}), {0, -t, 0}, id);
    solver.AddCollider(ColliderShape::Box({t, h, hw + 2 * t}), {-hw - t, h, 0}, id);
    solver.AddCollider(ColliderShape::Box({t, h, hw + 2 * t}), {hw + t, h, 0}, id);
    solver.AddCollider(ColliderShape::Box({hw + 2 * t, h, t}), {0, h, -hw - t}, id);
    solver.AddCollider(ColliderShape::Box({hw + 2 * t, h, t}), {0, h, hw + t}, id);

    const float dt = 1.0f / 60.0f;
    int added = 0;
    std::vector<ActorId> actors;
    for (int step = 0; step < 3600; ++step) {
        // Nine letters every 0.3 s, dropped from 2.5 m in a 3 x 3 grid, turned about y.
        if (added < 64 && step % 18 == 0) {
            for (int k = 0; k < 9 && added < 64; ++k, ++added) {
                const glm::vec3 at(static_cast<float>(k % 3) - 1.0f, 3.0f, static_cast<float>(k / 3) - 1.0f);
                const glm::quat turn = glm::angleAxis(0.7f * static_cast<float>(added), glm::vec3(0, 1, 0));
                actors.push_back(
                    solver.AddActor(*glyphs.Blueprint(static_cast<char>('A' + added % 26)), Pose{at, turn}));
            }
        }
        solver.Step(dt);
    }
    int outside = 0, nan = 0;
    double speed = 0.0;
    for (std::size_t i = 0; i < solver.particleCount(); ++i) {
        const glm::vec4 p = solver.positions()[i], v = solver.velocities()[i];
        if (!std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z)) {
            ++nan;
            continue;
        }
        outside += p.x < -hw || p.x > hw || p.z < -hw || p.z > hw || p.y < 0.0f;
        speed += glm::length(glm::vec3(v));
    }
    EXPECT_EQ(nan, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_LT(speed / static_cast<double>(solver.particleCount()), 0.005);
    int awake = 0;
    for (ActorId actor : actors) awake += solver.Asleep(actor) ? 0 : 1;
    EXPECT_EQ(awake, 0);
}

}  // namespace
}  // namespace jw::softbody

/*
 * Drops the scene's bodies into the particle solver at 60 Hz, with the walls and spawn schedule of
 * the Bullet run, and gathers the figures. The step loop keeps running sums, the sleep state and a
 * snapshot of the search counter; after it these become averages, and one pass over the particles
 * gives containment, speeds and a hash.
 */
#include "OurPile.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/softbody/ParticleSolver.h"

using namespace jw::softbody;

SceneFigures RunOurPile(const PileScene& scene, const std::vector<const ParticleBlueprint*>& blueprints,
                        const SolverSettings& settings, float seconds, StageWindow window) {
    ParticleSolver solver(settings);
    solver.SetGravity(scene.gravity);
    const float hw = scene.halfWidth, t = scene.wallThickness, h = scene.wallHeight;
    // Same half extents and centres as RunBulletPile's walls; changing only one of the two makes
    // the runs incomparable.
    solver.AddCollider(ColliderShape::Box({hw + 2 * t, t, hw + 2 * t}), {0, -t, 0}, glm::quat(1, 0, 0, 0));
    solver.AddCollider(ColliderShape::Box({t, h, hw + 2 * t}), {-hw - t, h, 0}, glm::quat(1, 0, 0, 0));
    solver.AddCollider(ColliderShape::Box({t, h, hw + 2 * t}), {hw + t, h, 0}, glm::quat(1, 0, 0, 0));
    solver.AddCollider(ColliderShape::Box({hw + 2 * t, h, t}), {0, h, -hw - t}, glm::quat(1, 0, 0, 0));
    solver.AddCollider(ColliderShape::Box({hw + 2 * t, h, t}), {0, h, hw + t}, glm::quat(1, 0, 0, 0));
    const float dt = 1.0f / 60.0f;
    const int steps = static_cast<int>(std::lround(seconds / dt));
    const int tail = std::min(60, steps);
    double total = 0, tailTotal = 0, substepSum = 0;
    std::uint64_t searchesBefore = 0;
    std::size_t spawned = 0;
    std::vector<ActorId> actors;
    SceneFigures f;
    for (int s = 0; s < steps; ++s) {
        while (spawned < scene.positions.size() && scene.spawnTimes[spawned] <= static_cast<float>(s) * dt) {
            actors.push_back(
                solver.AddActor(*blueprints[spawned % blueprints.size()],
                                Pose{scene.positions[spawned], scene.rotations[spawned], glm::vec3(1.0f)}));
            ++spawned;
        }
        // The reset makes the stage totals begin at this step: 0 for the whole run, or 840 of 900
        // for the last second.
        if (s == (window == StageWindow::WholeRun ? 0 : steps - tail)) {
            solver.SetStageTiming(true);
            solver.ResetStageTimes();
        }
        const auto t0 = std::chrono::steady_clock::now();
        solver.Step(dt);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        substepSum += solver.lastSubsteps();
        if (s >= steps - tail) tailTotal += ms;
        // Taken after the last step before the tail. A run of 60 steps or fewer has no such step,
        // and the zero it keeps is right, since the tail is then the whole run.
        if (s == steps - tail - 1) searchesBefore = solver.pairSearches();
        int awake = 0;
        for (ActorId a : actors) awake += solver.Asleep(a) ? 0 : 1;
        // Marks the end of the first step with all bodies present and asleep. Any later waking
        // clears it, so what remains is the start of the last unbroken sleep: s = 599 gives 600 /
        // 60 = 10 s.
        if (spawned == scene.positions.size() && awake == 0 && f.asleepAt < 0)
            f.asleepAt = static_cast<double>(s + 1) * dt;
        if (awake > 0) f.asleepAt = -1;
        f.awakeBodies = awake;
    }
    const int timed = window == StageWindow::WholeRun ? steps : tail;
    for (std::size_t k = 0; k < kStageCount; ++k) {
        const Stage stage = static_cast<Stage>(k);
        f.stages.emplace_back(StageTimes::Name(stage), solver.stageTimes()[stage] / timed);
    }
    f.searchesPerStep = static_cast<double>(solver.pairSearches() - searchesBefore) / tail;
    f.searchesSettling = static_cast<double>(solver.pairSearches()) / steps;
    f.msSettling = total / steps;
    f.msPerStep = tailTotal / tail;
    f.particles = solver.particleCount();
    f.meanSubsteps = substepSum / steps;
    double sum = 0;
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < solver.particleCount(); ++i) {
        const glm::vec4 p = solver.positions()[i], v = solver.velocities()[i];
        std::uint32_t bits[8];
        std::memcpy(bits, &p, 16);
        std::memcpy(bits + 4, &v, 16);
        // Folds in the raw bits, w included, in particle order and ahead of the finite check, so
        // particles with NaN count too.
        for (std::uint32_t b : bits) hash = (hash ^ b) * 1099511628211ull;
        if (!std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z)) {
            ++f.nanCount;
            continue;
        }
        if (scene.Outside(glm::vec3(p))) ++f.outside;
        f.top = std::max(f.top, static_cast<double>(p.y));
        const double speed = glm::length(glm::vec3(v));
        sum += speed;
        f.maxSpeed = std::max(f.maxSpeed, speed);
    }
    f.hash = hash;
    f.meanSpeed = f.particles ? sum / static_cast<double>(f.particles) : 0.0;
    return f;
}

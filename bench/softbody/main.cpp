// Figures of the particle solver: cost of one 1/60 s step for piles of 1 to 128 bodies in a box,
// with resting bodies asleep and with every body kept awake (per stage, and on 2 and 4 threads),
// the same scene on Bullet's own soft bodies, and how still and contained the pile is after 15 s
// (timed over the last second). One key=value line per scene, then one for the time per step of
// each solver stage (stage_<name>_ms) of the awake pile over its last second and one for the
// pile settling (asleep bodies and all) over the whole run; last, what one dispatch to the worker
// threads costs (softbody_pool dispatch_threadsN_us). Flags: --letters N, --seconds S,
// --no-bullet, --threads N, --substeps N, --iterations N, --layer-rise M (each layer dropped M
// higher than the last; 0.25 m by default, so that none appears inside the pile), --wall-height M
// (of the box; 8 m by default, above the highest drop, so that nothing lands over a wall),
// --sleeping-only (only the settling pile, and its stages). `--layer-rise 0 --wall-height 4` is
// the scene as it was first measured: from about 64 letters on, new layers appear inside the pile
// and are pushed out of it at the depenetration limit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BulletPile.h"
#include "OurPile.h"
#include "engine/glyphs/GlyphLibrary.h"
#include "engine/softbody/BlueprintBuilder.h"
#include "engine/softbody/WorkerPool.h"

using namespace jw::softbody;

namespace {

// What handing a stage to the worker threads costs: the round trip of a dispatch over 64 bodies
// whose work is next to nothing, in microseconds, averaged over many.
double DispatchMicroseconds(int threads) {
    WorkerPool pool(threads);
    std::vector<float> sink(64, 0.0f);
    const int rounds = 20000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) pool.ParallelFor(sink.size(), 2, [&](std::size_t k) { sink[k] += 1.0f; });
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    return us / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    // Long enough for the 64-letter pile to fall asleep (about 10 s) and be timed asleep.
    float seconds = 15.0f;
    int only = 0;
    bool bullet = true;
    int substeps = 0, iterations = 0;  // 0: the solver's defaults
    int threads = 1;
    float layerRise = 0.25f, wallHeight = 8.0f;
    bool sleepingOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::strtof(argv[++i], nullptr);
        if (std::strcmp(argv[i], "--letters") == 0 && i + 1 < argc) only = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--no-bullet") == 0) bullet = false;
        if (std::strcmp(argv[i], "--sleeping-only") == 0) sleepingOnly = true;
        if (std::strcmp(argv[i], "--substeps") == 0 && i + 1 < argc) substeps = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc) iterations = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--layer-rise") == 0 && i + 1 < argc) layerRise = std::strtof(argv[++i], nullptr);
        if (std::strcmp(argv[i], "--wall-height") == 0 && i + 1 < argc) wallHeight = std::strtof(argv[++i], nullptr);
    }
    // Real letters, A to Z in turn; a lattice box of 200 particles for the lattice scenes.
    const jw::glyphs::GlyphLibrary glyphs;
    std::vector<std::shared_ptr<const ParticleBlueprint>> letterBlueprints;
    std::vector<const ParticleBlueprint*> letters;
    for (char c = 'A'; c <= 'Z'; ++c) {
        letterBlueprints.push_back(glyphs.Blueprint(c));
        letters.push_back(letterBlueprints.back().get());
    }
    ParticleBlueprint blob = BlueprintBuilder::Box({5, 8, 5}, 0.1f);
    BlueprintBuilder::MakeClusters(blob, 0.25f);
    SolverSettings settings;
    if (substeps > 0) settings.substeps = substeps;
    if (iterations > 0) settings.iterations = iterations;
    settings.threads = threads;
    for (int bodies : {1, 8, 32, 64, 128}) {
        if (only && bodies != only) continue;
        PileScene scene = PileScene::Make(bodies, 0.8f, layerRise);
        if (wallHeight > 0.0f) scene.wallHeight = 0.5f * wallHeight;
        const SceneFigures f = RunOurPile(scene, letters, settings, seconds);
        std::printf(
            "softbody layer_rise=%.2f wall_height=%.2f threads=%d letters=%d particles=%zu ms=%.3f ms_settling=%.3f "
            "ns_per_particle=%.1f substeps=%.2f "
            "searches_per_step=%.2f searches_settling=%.2f outside=%d mean_speed=%.4f max_speed=%.4f nan=%d top=%.2f "
            "hash=%016llx "
            "awake_bodies=%d asleep_at=%.2f",
            layerRise, 2.0f * scene.wallHeight, settings.threads, bodies, f.particles, f.msPerStep, f.msSettling,
            f.msPerStep * 1e6 / f.particles, f.meanSubsteps, f.searchesPerStep, f.searchesSettling, f.outside,
            f.meanSpeed, f.maxSpeed, f.nanCount, f.top, static_cast<unsigned long long>(f.hash), f.awakeBodies,
            f.asleepAt);
        if (sleepingOnly) {
            // The settling pile again, every step timed by stage.
            const SceneFigures staged = RunOurPile(scene, letters, settings, seconds, StageWindow::WholeRun);
            std::printf("\nsoftbody_stages threads=%d letters=%d case=settling", settings.threads, bodies);
            for (const auto& [stage, ms] : staged.stages) std::printf(" stage_%s_ms=%.4f", stage.c_str(), ms);
            std::printf("\n");
            std::fflush(stdout);
            continue;
        }
        // The same pile with every body kept awake: what the solver's work itself costs.
        SolverSettings awake = settings;
        awake.sleeping = false;
        const SceneFigures w = RunOurPile(scene, letters, awake, seconds);
        std::printf(
            " awake_ms=%.3f awake_ms_settling=%.3f awake_ns_per_particle=%.1f awake_mean_speed=%.4f "
            "awake_max_speed=%.4f awake_hash=%016llx "
            "awake_outside=%d awake_nan=%d",
            w.msPerStep, w.msSettling, w.msPerStep * 1e6 / w.particles, w.meanSpeed, w.maxSpeed,
            static_cast<unsigned long long>(w.hash), w.outside, w.nanCount);
        // What an awake step costs per particle per substep (per stage: the line below).
        const double perParticleSubstep = 1e6 / (static_cast<double>(w.particles) * w.meanSubsteps);
        std::printf(" awake_ns_per_particle_substep=%.1f", w.msPerStep * perParticleSubstep);
        // The awake pile again with the per-body stages on more threads: the same bits, less time.
        std::vector<std::pair<int, double>> spread;
        for (int t : {2, 4}) {
            if (bodies < 32 || settings.threads != 1) break;
            SolverSettings wide = awake;
            wide.threads = t;
            const SceneFigures m = RunOurPile(scene, letters, wide, seconds);
            std::printf(" awake_threads%d_ms=%.3f awake_threads%d_same=%d", t, m.msPerStep, t,
                        m.hash == w.hash ? 1 : 0);
            spread.emplace_back(t, m.msPerStep);
        }
        if (bullet) {
            const SceneFigures b = RunBulletPile(scene, letters, seconds);
            std::printf(
                " bullet_ms=%.3f bullet_ms_settling=%.3f ratio=%.1f awake_ratio=%.1f bullet_outside=%d "
                "bullet_mean_speed=%.4f "
                "bullet_max_speed=%.4f bullet_nan=%d",
                b.msPerStep, b.msSettling, b.msPerStep / f.msPerStep, b.msPerStep / w.msPerStep, b.outside, b.meanSpeed,
                b.maxSpeed, b.nanCount);
            for (const auto& [t, ms] : spread) std::printf(" awake_threads%d_ratio=%.1f", t, b.msPerStep / ms);
        }
        std::printf("\n");
        // Where a step's time goes. The settling pile is run again with every step timed, so the
        // figures above carry no more timing than they always did.
        const SceneFigures settling = RunOurPile(scene, letters, settings, seconds, StageWindow::WholeRun);
        std::printf("softbody_stages threads=%d letters=%d case=awake", settings.threads, bodies);
        for (const auto& [stage, ms] : w.stages) std::printf(" stage_%s_ms=%.4f", stage.c_str(), ms);
        std::printf("\nsoftbody_stages threads=%d letters=%d case=settling", settings.threads, bodies);
        for (const auto& [stage, ms] : settling.stages) std::printf(" stage_%s_ms=%.4f", stage.c_str(), ms);
        // Timing every step changes no result.
        std::printf(" same=%d\n", settling.hash == f.hash ? 1 : 0);
        std::fflush(stdout);
    }
    if (!sleepingOnly) {
        std::printf("softbody_pool");
        for (int t : {1, 2, 4}) std::printf(" dispatch_threads%d_us=%.2f", t, DispatchMicroseconds(t));
        std::printf("\n");
    }
    return 0;
}

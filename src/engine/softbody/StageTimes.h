#pragma once
// Where a step's time goes: the particle solver's stages, in the order a step runs them, and the
// milliseconds spent in each while timing is on (for benchmarks; off, it costs one test a stage).

#include <array>
#include <cstddef>
#include <cstdint>

namespace jw::softbody {

enum class Stage : std::uint8_t {
    BeginStep,  // wake, forces and spin; plan the substeps
    Predict,    // per substep from here on (a later substep's is counted in UpdateVelocities)
    RefreshPairs,
    FindColliderContacts,
    ShapeMatching,  // this and the two solves, per pass
    SolveParticleContacts,
    SolveColliderContacts,
    UpdateVelocities,  // with the next substep's prediction, in one pass per body
    SettleParticles,   // once a step from here on; run with the last velocities and counted in EndStep
    EndStep,
    BuildReport,
    UpdateSleep,
    Count
};

constexpr std::size_t kStageCount = static_cast<std::size_t>(Stage::Count);

struct StageTimes {
    std::array<double, kStageCount> ms{};

    double& operator[](Stage s) { return ms[static_cast<std::size_t>(s)]; }
    double operator[](Stage s) const { return ms[static_cast<std::size_t>(s)]; }

    // The stage's name in benchmark keys: "shape_matching" and so on.
    static const char* Name(Stage s) {
        static constexpr const char* kNames[kStageCount] = {"begin_step",
                                                            "predict",
                                                            "refresh_pairs",
                                                            "find_collider_contacts",
                                                            "shape_matching",
                                                            "solve_particle_contacts",
                                                            "solve_collider_contacts",
                                                            "update_velocities",
                                                            "settle_particles",
                                                            "end_step",
                                                            "build_report",
                                                            "update_sleep"};
        return kNames[static_cast<std::size_t>(s)];
    }
};

}  // namespace jw::softbody

#pragma once
// Tuning of the particle solver and of each soft body in it. Distances and speeds are in solver
// units (the solver object's local space), times in seconds.

#include <cstdint>

namespace jw::softbody {

struct SolverSettings {
    // A step is split into substeps; each substep predicts, finds contacts and runs `iterations`
    // constraint passes. Many small substeps with one pass each converge better than the reverse.
    int substeps = 4;
    // Fast particles raise the substep count for that step so that no particle travels more than
    // about its radius per substep (nothing tunnels through a thin stroke or a wall).
    int maxSubsteps = 12;
    int iterations = 1;
    // Threads for the per-body stages (shape matching, prediction, velocities, fitting), the
    // caller included; the result is the same whatever the count. 1 starts no thread.
    int threads = 1;

    float maxSpeed = 40.0f;         // particle speeds are clamped to this (NaN and explosion guard)
    float maxAngularSpeed = 30.0f;  // rad/s; a body's spin is clamped to this
    // Particles that moved slower than this during a step are put back where they were, so a
    // pile rests instead of creeping; bodies that stay that still for half a second fall asleep
    // (once everything they touch is at rest too). Capped internally below what gravity adds in
    // one step, so a body at rest in the air still starts falling.
    float sleepThreshold = 0.04f;
    // A body whose centre, and outline as it turns, stay within `creepDistance` of one place for
    // `creepWindow` seconds is at rest too, though a particle or two never held still (wedged in
    // a loaded pile) or it inched along slower than the threshold shows. 0 turns this off.
    float creepDistance = 0.01f;
    float creepWindow = 1.0f;
    // Off keeps every body awake (benchmarks measure the cost of an awake pile with it).
    bool sleeping = true;
    // Particle pairs of different bodies closer than this (surface to surface) are reported.
    float contactReportMargin = 0.02f;
    // Extra reach of the neighbour search; pairs found within it are checked every pass.
    float collisionMargin = 0.01f;
    float airDamping = 0.0f;  // fraction of velocity lost per second, applied to every particle
    // Overlap already there at the start of a substep (bodies spawned into each other, a
    // collider moved into a pile) is pushed apart no faster than this, so it separates instead of
    // exploding. Overlap made during the substep is always removed in full.
    float maxDepenetrationSpeed = 2.0f;
    // Above 0, the mass in kg of every particle of the bodies added from now on, whatever their
    // blueprints say. A scene sets it so that the push its mechanic gives each particle of a thrown
    // letter makes the speed its aim promises (speed = force x step / particle mass).
    float particleMass = 0.0f;
};

struct ActorSettings {
    // How readily the body squashes, stretches and shears as a whole (and each of its clusters):
    // the wobble frequency is 100^stiffness Hz, so 0 is a very soft jelly (1 Hz), 0.5 is 10 Hz,
    // and from about 0.8 on (the local frequency) the body is as firm as it gets.
    float stiffness = 0.5f;
    // How fast dents and kinks inside a cluster spring back, in Hz. Keeping this well above the
    // wobble keeps the particles of one body in formation, so bodies that hit each other squash
    // instead of mixing.
    float localFrequency = 40.0f;
    // Damping ratio of the wobble: 0 rings for a long time, 1 is critically damped. 0.5 lets a
    // landing letter swing back once or twice and settle within about half a second.
    float damping = 0.5f;
    // Damping ratio, on top of that, of the body springing back from a squash or stretch (not of
    // its being squashed); its shape also pulls more gently while it springs back (by a quarter at
    // 1, by half at 3), and it loses spin while it rolls on a collider. At 1 a letter that lands
    // hard holds its squash for several frames and rises out of it with a small wobble instead of
    // bouncing off. 0 springs back undamped, as a rubber ball does.
    float recoveryDamping = 1.0f;
    float friction = 0.5f;  // combined with the other side's friction by averaging
    // Kinematic bodies follow the pose given by SetActorPose and push other bodies without being
    // pushed (obstacles made of particles).
    bool kinematic = false;
    std::uint64_t userData = 0;  // handed back in contact reports (the owning component)
};

}  // namespace jw::softbody

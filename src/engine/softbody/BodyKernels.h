#pragma once
// The per-body particle passes of a step: the forces and spin at its start, the velocities a
// substep leaves (with how far the particles drifted and the sums the recovery damping judges the
// body by), the damping of the deformation with the next substep's prediction, the last substep's
// damping with what the particles carry into the next step and the sums of the body's fit, and the
// wobble damping at the step's end. A pass does the work of several loops over a body; where it
// also sums, the sums follow over the particles just touched, still in the nearest cache. The
// wide forms put one particle in each 128-bit block, as many side by side as the vector holds, and
// do exactly the scalar forms' arithmetic on each coordinate, in the same order (separate
// multiplies and adds, never fused), adding sums particle after particle: every instruction set
// gives the scalar forms' bits.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/softbody/SolverMath.h"

namespace jw::softbody {

// Sums over a body's particles, about its first particle's place: of m x, m v, m x cross v, m y,
// m x cross y and m v . y, and the second moments of m x (x its place from the anchor, v its
// velocity, y how far it is from the rest shape posed by the body's rotation, plus a rigid offset).
struct DeformationSums {
    glm::vec3 mx{0.0f}, mv{0.0f}, l{0.0f}, my{0.0f}, xy{0.0f};
    float vy = 0.0f;
    solver::SecondMoments moments;
};

// The velocities a substep leaves: v = (pos - prev) / h, limited to maxSpeed (left alone where
// `velocities` is false: a kinematic body's prediction set them); the largest squared drift of a
// particle from wideFrom and listFrom (where given); and, where `gather`, the body's deformation
// sums (a body of at least one particle).
struct VelocityPass {
    const glm::vec4* pos = nullptr;
    const glm::vec4* prev = nullptr;
    glm::vec4* vel = nullptr;
    const glm::vec4* rest = nullptr;  // offsets in the body frame, w = mass
    const glm::vec4* wideFrom = nullptr;
    const glm::vec4* listFrom = nullptr;
    std::uint32_t first = 0, count = 0;
    float invH = 0.0f, maxSpeed = 0.0f;
    bool velocities = true;
    bool gather = false;
    glm::mat3 rotation{1.0f};  // poses the rest shape
};

struct VelocityResult {
    float wide2 = 0.0f, list2 = 0.0f;
    DeformationSums sums;
};

// v <- rigid + (v - rigid) * keep + lost x r with rigid = velocity + spin x r and
// r = (x - anchor) - offset: the recovery damping's change of a velocity (w cleared).
struct RecoveryDamping {
    bool on = false;
    glm::vec3 anchor{0.0f}, offset{0.0f}, velocity{0.0f}, spin{0.0f}, lost{0.0f};
    float keep = 1.0f;
};

// The recovery damping where on, then the next substep's prediction of a free body: v <- (v + dv) *
// keep limited to maxSpeed, prev <- pos, pos <- pos + v h; with the bounds of both places and the
// largest squared travel from where the step started, from `travel2` on.
struct PredictPass {
    glm::vec4* pos = nullptr;
    glm::vec4* prev = nullptr;
    glm::vec4* vel = nullptr;
    const glm::vec4* start = nullptr;
    std::uint32_t first = 0, count = 0;
    glm::vec4 gravityStep{0.0f};
    float keep = 1.0f, maxSpeed = 0.0f, h = 0.0f;
    float travel2 = 0.0f;
    RecoveryDamping damping;
};

struct PredictResult {
    glm::vec4 lo{1e30f}, hi{-1e30f};
    float travel2 = 0.0f;
};

// After the last substep of a free body of at least one particle: the recovery damping where on;
// then what each particle carries into the next step (a particle that moved less than the hold
// distance over the step is put back where the step found it, at rest; one whose velocity
// disagrees with its motion over the step by more than the tolerance and a quarter of that motion's
// speed takes that motion as its velocity); then the sums of the body's fit, about the first
// particle's settled place.
struct SettlePass {
    glm::vec4* pos = nullptr;
    glm::vec4* vel = nullptr;
    const glm::vec4* start = nullptr;
    const glm::vec4* rest = nullptr;
    std::uint32_t first = 0, count = 0;
    float invDt = 0.0f, hold2 = 0.0f, tolerance = 0.0f;
    RecoveryDamping damping;
};

// The sums a body's fit is taken from: of m x, m v, m x cross v, m x rest.x (.y, .z), the second
// moments and the bounds of x, x a particle's place from `anchor` (the first particle's).
struct FitSums {
    glm::vec3 anchor{0.0f};
    glm::vec3 mx{0.0f}, mv{0.0f}, l{0.0f}, a0{0.0f}, a1{0.0f}, a2{0.0f};
    solver::SecondMoments moments;
    glm::vec3 lo{1e30f}, hi{-1e30f};
};

struct SettleResult {
    float maxSpeed2 = 0.0f;  // of the particles that were not put back
    glm::vec4 shift{0.0f};   // sum of the moves over the step
    std::uint32_t moving = 0;
    FitSums fit;
};

// The wobble damping at a step's end: v <- v - excess x r, then v += (linear + spin x r - v) *
// beta with r = x - centre (w cleared); every angular velocity becomes spin.
struct WobblePass {
    const glm::vec4* pos = nullptr;
    glm::vec4* vel = nullptr;
    glm::vec4* angVel = nullptr;
    std::uint32_t first = 0, count = 0;
    glm::vec3 centre{0.0f}, linear{0.0f}, spin{0.0f}, excess{0.0f};
    float beta = 0.0f;
};

// A step's start for an awake free body: each particle's place, velocity, spin and force is first
// made finite (a place from prev, else `centre`; a spin `lastSpin`; anything else zero), then the
// force is applied over dt and cleared. Returns the sums of m (x - anchor) and of the spins, and the
// largest squared velocity (glm::dot of all four lanes).
struct ForcePass {
    glm::vec4* pos = nullptr;
    glm::vec4* vel = nullptr;
    glm::vec4* angVel = nullptr;
    glm::vec4* force = nullptr;
    const glm::vec4* prev = nullptr;
    const glm::vec4* rest = nullptr;
    const float* invMass = nullptr;
    std::uint32_t first = 0, count = 0;
    float dt = 0.0f;
    glm::vec3 centre{0.0f}, lastSpin{0.0f}, anchor{0.0f};
};

struct ForceResult {
    glm::vec3 mx{0.0f}, spin{0.0f};
    float maxSpeed2 = 0.0f;
};

// Adds delta x (x - centre) to every velocity; returns the largest squared velocity after.
struct SpinPass {
    const glm::vec4* pos = nullptr;
    glm::vec4* vel = nullptr;
    std::uint32_t first = 0, count = 0;
    glm::vec3 delta{0.0f}, centre{0.0f};
};

ForceResult ApplyBodyForces(const ForcePass& p);
float SpinBody(const SpinPass& p);
VelocityResult UpdateBodyVelocities(const VelocityPass& p);
PredictResult PredictBody(const PredictPass& p);
SettleResult SettleBody(const SettlePass& p);
void DampBodyWobble(const WobblePass& p);

namespace kernels {
// The scalar forms, which the wide ones must match bit for bit.
ForceResult ApplyBodyForcesScalar(const ForcePass& p);
// Makes particle i of a force pass finite, as ApplyBodyForces does first.
void GuardParticle(const ForcePass& p, std::uint32_t i);
float SpinBodyScalar(const SpinPass& p);
VelocityResult UpdateBodyVelocitiesScalar(const VelocityPass& p);
PredictResult PredictBodyScalar(const PredictPass& p);
SettleResult SettleBodyScalar(const SettlePass& p);
void DampBodyWobbleScalar(const WobblePass& p);
// The fit's sums of a body of at least one particle as it stands.
FitSums FitSumsScalar(const glm::vec4* pos, const glm::vec4* vel, const glm::vec4* rest, std::uint32_t first,
                      std::uint32_t count);
}  // namespace kernels

}  // namespace jw::softbody

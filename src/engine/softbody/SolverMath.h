#pragma once
// Small helpers shared by the particle solver's stages: guards against NaN and infinities, the
// spring weights of shape matching, and bounds of a turned box.

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/softbody/SolverSettings.h"

namespace jw::softbody::solver {

constexpr float kTwoPi = 6.28318530718f;
// Largest departure of a cluster's goal from a pure rotation (Frobenius norm of the difference):
// 0.5 allows squashing one axis to about 65 % while the others bulge.
constexpr float kMaxDeformation = 0.5f;
constexpr float kInvLog4 = 0.72134752f;

// Squared distance of the xyz parts, summed in x, y, z order.
inline float Distance2(const glm::vec4& p, const glm::vec4& q) {
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
}

inline glm::vec3 V3(const glm::vec4& v) { return glm::vec3(v.x, v.y, v.z); }
inline glm::vec4 V4(const glm::vec3& v) { return glm::vec4(v.x, v.y, v.z, 0.0f); }

// x * 0 is 0 for every finite x and NaN for infinities and NaN.
inline bool Finite(const glm::vec4& v) { return (v.x * 0.0f == 0.0f) && (v.y * 0.0f == 0.0f) && (v.z * 0.0f == 0.0f); }
inline bool Finite(const glm::vec3& v) { return (v.x * 0.0f == 0.0f) && (v.y * 0.0f == 0.0f) && (v.z * 0.0f == 0.0f); }
inline bool Finite(float v) { return v * 0.0f == 0.0f; }
inline bool Finite(const glm::quat& q) { return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z); }

inline float Clamp01(float v) { return Finite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Wobble frequency of a body, in rad/s.
inline float WobbleOmega(const ActorSettings& s) { return kTwoPi * std::pow(100.0f, Clamp01(s.stiffness)); }

// A body's recovery damping ratio (see ParticleSolver::DampRecovery); 0 turns the damping off.
inline float RecoveryRatio(const ActorSettings& s) {
    return Finite(s.recoveryDamping) ? std::max(s.recoveryDamping, 0.0f) : 0.0f;
}

inline float SpringAlpha(float omega, float h) {
    const float wh = omega * h;
    return wh * wh / (1.0f + wh * wh);
}

// Shape matching as an implicit spring: blending a fraction (omega h)^2 / (1 + (omega h)^2) of
// the way to the goal each substep gives the same wobble whatever the substep length. The goal
// keeps a share beta of the cluster's current linear deformation, so dents spring back at the
// local frequency while squash, stretch and shear spring back at the (lower) wobble frequency:
// per substep they see (1 - beta) * alpha.
inline void ShapeWeights(const ActorSettings& s, float h, int iterations, float& alpha, float& beta) {
    const float local =
        SpringAlpha(kTwoPi * (Finite(s.localFrequency) ? std::max(std::fabs(s.localFrequency), 1.0f) : 40.0f), h);
    // A wobble faster than the local frequency is not softer than the body itself: it is rigid.
    const float wobble = std::min(SpringAlpha(WobbleOmega(s), h), local);
    beta = 1.0f - wobble / local;
    alpha = iterations <= 1 ? local : 1.0f - std::pow(1.0f - local, 1.0f / static_cast<float>(iterations));
}

inline glm::vec3 SafeScale(glm::vec3 s) {
    for (int i = 0; i < 3; ++i) s[i] = Finite(s[i]) ? std::max(std::fabs(s[i]), 1e-4f) : 1.0f;
    return s;
}

inline glm::quat SafeRotation(glm::quat q) {
    if (!Finite(q)) return glm::quat(1, 0, 0, 0);
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : glm::quat(1, 0, 0, 0);
}

inline glm::vec3 SafeVec(glm::vec3 v) { return Finite(v) ? v : glm::vec3(0.0f); }

inline glm::vec3 ClampLength(glm::vec3 v, float limit) {
    const float len2 = glm::dot(v, v);
    if (len2 > limit * limit) return v * (limit / std::sqrt(len2));
    return v;
}

// A body's second moments of its point masses about an anchor: the sums of m x_i x_j.
struct SecondMoments {
    float xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0;
    // One particle: mx its mass times x, x its place from the anchor.
    void Add(const glm::vec3& mx, const glm::vec3& x) {
        xx += mx.x * x.x;
        yy += mx.y * x.y;
        zz += mx.z * x.z;
        xy += mx.x * x.y;
        xz += mx.x * x.z;
        yz += mx.y * x.z;
    }
};

// The spin that best explains a body's particle velocities as it is shaped now (least squares):
// its angular momentum about the centre of mass through the inertia of its point masses about the
// centre. `offset` is the centre of mass from the moments' anchor. A trace-relative nudge keeps a
// body of one particle or one line of particles invertible without biasing real bodies' spin.
inline glm::vec3 LeastSquaresSpin(SecondMoments s, float mass, const glm::vec3& offset,
                                  const glm::vec3& angularMomentum) {
    s.xx -= mass * offset.x * offset.x;
    s.yy -= mass * offset.y * offset.y;
    s.zz -= mass * offset.z * offset.z;
    s.xy -= mass * offset.x * offset.y;
    s.xz -= mass * offset.x * offset.z;
    s.yz -= mass * offset.y * offset.z;
    const float nudge = 1e-5f * (s.xx + s.yy + s.zz) + 1e-12f * mass;
    const glm::mat3 inertia(s.yy + s.zz + nudge, -s.xy, -s.xz, -s.xy, s.xx + s.zz + nudge, -s.yz, -s.xz, -s.yz,
                            s.xx + s.yy + nudge);
    return glm::inverse(inertia) * angularMomentum;
}

inline glm::mat3 Outer(glm::vec3 a, glm::vec3 b) { return glm::mat3(a * b.x, a * b.y, a * b.z); }

// Inverse of a cluster's rest moment; flat or tiny clusters are thickened by the particles' own
// size first so the inverse exists.
inline glm::mat3 InverseMoment(glm::mat3 moment, float thickness) {
    moment += glm::mat3(1.0f) * thickness;
    const glm::mat3 inv = glm::inverse(moment);
    const bool ok = (inv[0].x * 0.0f == 0.0f) && (inv[1].y * 0.0f == 0.0f) && (inv[2].z * 0.0f == 0.0f);
    return ok ? inv : glm::mat3(0.0f);
}

inline void Bounds(const glm::vec3& lo, const glm::vec3& hi, glm::vec3 pos, glm::quat rot, glm::vec3& outMin,
                   glm::vec3& outMax) {
    const glm::mat3 r = glm::mat3_cast(rot);
    const glm::vec3 c = pos + r * ((lo + hi) * 0.5f);
    const glm::vec3 h = (hi - lo) * 0.5f;
    const glm::vec3 e(std::fabs(r[0][0]) * h.x + std::fabs(r[1][0]) * h.y + std::fabs(r[2][0]) * h.z,
                      std::fabs(r[0][1]) * h.x + std::fabs(r[1][1]) * h.y + std::fabs(r[2][1]) * h.z,
                      std::fabs(r[0][2]) * h.x + std::fabs(r[1][2]) * h.y + std::fabs(r[2][2]) * h.z);
    outMin = c - e;
    outMax = c + e;
}

inline bool Overlap(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace jw::softbody::solver

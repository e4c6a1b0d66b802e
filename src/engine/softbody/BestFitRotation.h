#pragma once
// The rotation closest to a 3x3 deformation (its rotational part), found iteratively from a
// starting guess. Warm-started with last step's answer it converges in one or two rounds, never
// divides by zero, and stays a valid rotation for flat or collapsed shapes.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw::softbody {

// `a` is the moment matrix sum(m * (x - c) * q^T) with columns a[0..2]; `q` is the guess and the
// result. Each round turns q by the torque that would align its axes with the columns of a.
inline void ExtractRotation(const glm::mat3& a, glm::quat& q, int rounds) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) q = glm::quat(1, 0, 0, 0);
    const float norm = glm::length(a[0]) + glm::length(a[1]) + glm::length(a[2]);
    if (!(norm > 1e-30f) || !(norm < 1e30f)) return;
    const glm::mat3 s = a * (1.0f / norm);
    for (int k = 0; k < rounds; ++k) {
        const glm::mat3 r = glm::mat3_cast(q);
        const glm::vec3 torque = glm::cross(r[0], s[0]) + glm::cross(r[1], s[1]) + glm::cross(r[2], s[2]);
        const float align = std::abs(glm::dot(r[0], s[0]) + glm::dot(r[1], s[1]) + glm::dot(r[2], s[2]));
        const glm::vec3 omega = torque * (1.0f / (align + 1e-9f));
        const float w2 = glm::dot(omega, omega);
        if (!(w2 > 1e-10f)) break;  // within 1e-5 rad
        if (w2 < 0.09f) {
            // Small turns (all of them once warm-started): first-order update, no trigonometry.
            q = glm::normalize(q + glm::quat(0.0f, omega.x * 0.5f, omega.y * 0.5f, omega.z * 0.5f) * q);
        } else {
            const float w = std::sqrt(w2);
            q = glm::normalize(glm::angleAxis(w, omega / w) * q);
        }
    }
}

}  // namespace jw::softbody

#pragma once
// The rotation closest to a 3x3 deformation (its rotational part), found iteratively from a
// starting guess. Warm-started with last step's answer it converges in one or two rounds, never
// divides by zero, and stays a valid rotation for flat or collapsed shapes.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw::softbody {

// `a` is the moment matrix sum(m * (x - c) * q^T) with columns a[0..2]; `q` is the guess and the
// result. Each round turns q by a Newton step towards the best alignment of its axes with the
// columns of a: the torque that would align them, divided by how stiffly the alignment resists
// turning about each axis. Near the answer that converges quadratically even for squashed
// shapes; where the shape is too flat or turned inside out for the Newton step to be safe, the
// round falls back to the plain torque step, which always makes progress.
inline void ExtractRotation(const glm::mat3& a, glm::quat& q, int rounds) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        q = glm::quat(1, 0, 0, 0);
    const float norm = glm::length(a[0]) + glm::length(a[1]) + glm::length(a[2]);
    if (!(norm > 1e-30f) || !(norm < 1e30f)) return;
    const glm::mat3 s = a * (1.0f / norm);
    for (int k = 0; k < rounds; ++k) {
        const glm::mat3 r = glm::mat3_cast(q);
        const glm::vec3 torque = glm::cross(r[0], s[0]) + glm::cross(r[1], s[1]) + glm::cross(r[2], s[2]);
        const float trace = glm::dot(r[0], s[0]) + glm::dot(r[1], s[1]) + glm::dot(r[2], s[2]);
        // Resistance to turning: trace * I - sym(sum r_i s_i^T).
        const float bxx = r[0].x * s[0].x + r[1].x * s[1].x + r[2].x * s[2].x;
        const float byy = r[0].y * s[0].y + r[1].y * s[1].y + r[2].y * s[2].y;
        const float bzz = r[0].z * s[0].z + r[1].z * s[1].z + r[2].z * s[2].z;
        const float bxy = 0.5f * (r[0].x * s[0].y + r[1].x * s[1].y + r[2].x * s[2].y + r[0].y * s[0].x +
                                  r[1].y * s[1].x + r[2].y * s[2].x);
        const float bxz = 0.5f * (r[0].x * s[0].z + r[1].x * s[1].z + r[2].x * s[2].z + r[0].z * s[0].x +
                                  r[1].z * s[1].x + r[2].z * s[2].x);
        const float byz = 0.5f * (r[0].y * s[0].z + r[1].y * s[1].z + r[2].y * s[2].z + r[0].z * s[0].y +
                                  r[1].z * s[1].y + r[2].z * s[2].y);
        const float hxx = trace - bxx, hyy = trace - byy, hzz = trace - bzz;
        // Cofactors of the symmetric matrix [hxx -bxy -bxz; -bxy hyy -byz; -bxz -byz hzz].
        const float cxx = hyy * hzz - byz * byz, cyy = hxx * hzz - bxz * bxz, czz = hxx * hyy - bxy * bxy;
        const float cxy = bxy * hzz + bxz * byz, cxz = bxy * byz + bxz * hyy, cyz = hxx * byz + bxy * bxz;
        const float det = hxx * cxx - bxy * cxy - bxz * cxz;
        glm::vec3 omega;
        bool newton = false;
        // Positive definite (a true maximum nearby) and not close to singular: Newton's step.
        if (hxx > 0.0f && czz > 0.0f && det > 1e-3f * trace * trace * trace) {
            const float inv = 1.0f / det;
            omega = glm::vec3(cxx * torque.x + cxy * torque.y + cxz * torque.z,
                              cxy * torque.x + cyy * torque.y + cyz * torque.z,
                              cxz * torque.x + cyz * torque.y + czz * torque.z) *
                    inv;
            newton = true;
        } else {
            omega = torque * (1.0f / (std::abs(trace) + 1e-9f));
        }
        const float w2 = glm::dot(omega, omega);
        if (!(w2 > 1e-10f)) break;  // within 1e-5 rad
        if (w2 < 0.09f) {
            // Small turns (all of them once warm-started): first-order update, no trigonometry.
            q = glm::normalize(q + glm::quat(0.0f, omega.x * 0.5f, omega.y * 0.5f, omega.z * 0.5f) * q);
            // A Newton step under 1e-3 rad leaves an error of the order of its square: done.
            if (newton && w2 < 1e-6f) break;
        } else {
            const float w = std::sqrt(w2);
            q = glm::normalize(glm::angleAxis(w, omega / w) * q);
        }
    }
}

}  // namespace jw::softbody

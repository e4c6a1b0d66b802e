#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"
#include "engine/softbody/SolverMath.h"

namespace jw::softbody {

using namespace solver;

void ParticleSolver::ProjectShapes() {
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        if (a.settings.kinematic || a.asleep || a.clusterCount == 0) continue;
        const float beta = a.shapeBeta;
        for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) {
            Cluster& cl = _clusters[c];
            const std::uint32_t* idx = _clusterParticle.data() + cl.first;
            const glm::vec4* rest = _clusterRest.data() + cl.first;
            // Moments about the first member keep the sums small wherever the body is.
            const glm::vec3 anchor = V3(_pos[idx[0]]);
            glm::vec3 sum(0.0f), a0(0.0f), a1(0.0f), a2(0.0f);
            for (std::uint32_t e = 0; e < cl.count; ++e) {
                const glm::vec3 x = (V3(_pos[idx[e]]) - anchor) * rest[e].w;
                sum += x;
                a0 += x * rest[e].x;
                a1 += x * rest[e].y;
                a2 += x * rest[e].z;
            }
            const glm::vec3 centre = anchor + sum * cl.invTotalMass;
            const glm::mat3 moment(a0, a1, a2);
            // Warm-started, so usually one or two rounds; a lagging fit would slow every spin.
            ExtractRotation(moment, cl.rotation, 6);
            glm::mat3 r = glm::mat3_cast(cl.rotation);
            if (beta > 0.0f) {
                // Best linear fit, scaled to keep the cluster's volume. How far the goal may
                // stray from the rotation is capped, so a hard landing squashes the body by a
                // bounded amount and beyond that it pushes back at the local frequency. The fit
                // fades out as the cluster's volume leaves [1/4, 4]: a crushed or inverted
                // cluster has no trustworthy shape of its own, and a hard switch there would
                // make the goal flip from substep to substep.
                glm::mat3 linear = moment * cl.invRestMoment;
                const float det = glm::determinant(linear);
                if (det > 0.25f && det < 4.0f) {
                    const glm::mat3 shear = linear * (1.0f / std::cbrt(det)) - r;
                    const float size = std::sqrt(glm::dot(shear[0], shear[0]) + glm::dot(shear[1], shear[1]) +
                                                 glm::dot(shear[2], shear[2]));
                    const float trust = 1.0f - std::fabs(std::log(det)) * kInvLog4;
                    const float keep = beta * trust * (size > kMaxDeformation ? kMaxDeformation / size : 1.0f);
                    r += shear * keep;
                }
            }
            for (std::uint32_t e = 0; e < cl.count; ++e) {
                _goal[idx[e]] += V4(centre + r * V3(rest[e]));
            }
        }
        const float alpha = a.shapeAlpha;
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        for (std::uint32_t i = begin; i < end; ++i) {
            const float w = _clusterShare[i];
            if (w > 0.0f) _pos[i] += (_goal[i] * w - _pos[i]) * alpha;
            _goal[i] = glm::vec4(0.0f);
        }
    }
}

}  // namespace jw::softbody

#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"
#include "engine/softbody/ClusterKernels.h"
#include "engine/softbody/SolverMath.h"

namespace jw::softbody {

using namespace solver;

void ParticleSolver::ProjectShapes() {
    // A body's clusters move only its own particles: bodies are matched side by side.
    ForEachActor([this](Actor& a) { ProjectShapes(a); });
}

void ParticleSolver::ProjectShapes(Actor& a) {
    {
        if (a.settings.kinematic || a.asleep || a.clusterCount == 0) return;
        const float beta = a.shapeBeta;
        for (std::uint32_t c = a.clusterFirst; c < a.clusterFirst + a.clusterCount; ++c) {
            Cluster& cl = _clusters[c];
            const std::uint32_t* idx = _clusterParticle.data() + cl.first;
            const glm::vec4* rest = _clusterRest.data() + cl.first;
            // Moments about the first member keep the sums small wherever the body is.
            const glm::vec4 anchor4(V3(_pos[idx[0]]), 0.0f);
            glm::vec4 sums[4];
            ClusterMoments(_pos.data(), idx, rest, cl.count, anchor4, sums);
            const glm::vec3 anchor = V3(anchor4);
            const glm::vec3 a0 = V3(sums[1]), a1 = V3(sums[2]), a2 = V3(sums[3]);
            const glm::vec3 centre = anchor + V3(sums[0]) * cl.invTotalMass;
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
            AddClusterGoals(_goal.data(), idx, rest, cl.count, V4(centre), V4(r[0]), V4(r[1]), V4(r[2]));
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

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
    if (a.settings.kinematic || a.asleep || a.clusterCount == 0) return;
    const float beta = a.shapeBeta;
    // Four clusters at a time: their moments, then their rotations side by side, then each one's
    // goals in cluster order (the particles do not move until all goals are in).
    for (std::uint32_t c0 = a.clusterFirst; c0 < a.clusterFirst + a.clusterCount; c0 += 4) {
        const std::uint32_t lanes = std::min<std::uint32_t>(4, a.clusterFirst + a.clusterCount - c0);
        glm::vec3 centres[4];
        glm::mat3 moments[4];
        float m[9][4], q[4][4];
        for (std::uint32_t lane = 0; lane < 4; ++lane) {
            // Spare lanes repeat the first cluster; their results are dropped.
            const std::uint32_t c = c0 + (lane < lanes ? lane : 0);
            Cluster& cl = _clusters[c];
            const std::uint32_t* idx = _clusterParticle.data() + cl.first;
            const glm::vec4* rest = _clusterRest.data() + cl.first;
            if (lane < lanes) {
                // Moments about the first member keep the sums small wherever the body is.
                const glm::vec4 anchor4(V3(_pos[idx[0]]), 0.0f);
                glm::vec4 sums[4];
                ClusterMoments(_pos.data(), idx, rest, cl.count, anchor4, sums);
                centres[lane] = V3(anchor4) + V3(sums[0]) * cl.invTotalMass;
                moments[lane] = glm::mat3(V3(sums[1]), V3(sums[2]), V3(sums[3]));
                if (!Finite(cl.rotation)) cl.rotation = glm::quat(1, 0, 0, 0);
            }
            const glm::mat3& mo = moments[lane < lanes ? lane : 0];
            for (int i = 0; i < 9; ++i) m[i][lane] = mo[i / 3][i % 3];
            q[0][lane] = cl.rotation.w;
            q[1][lane] = cl.rotation.x;
            q[2][lane] = cl.rotation.y;
            q[3][lane] = cl.rotation.z;
        }
        // Warm-started, so usually one or two rounds; a lagging fit would slow every spin.
        ExtractRotations4(m, q, 6);
        for (std::uint32_t lane = 0; lane < lanes; ++lane) {
            Cluster& cl = _clusters[c0 + lane];
            cl.rotation = glm::quat(q[0][lane], q[1][lane], q[2][lane], q[3][lane]);
            const glm::mat3& moment = moments[lane];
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
            AddClusterGoals(_goal.data(), _clusterParticle.data() + cl.first, _clusterRest.data() + cl.first, cl.count,
                            V4(centres[lane]), V4(r[0]), V4(r[1]), V4(r[2]));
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

}  // namespace jw::softbody

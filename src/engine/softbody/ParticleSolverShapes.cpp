#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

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
    // A block of clusters at a time (a letter's all fit in one): their moments, then their
    // rotations and goal frames side by side, then each one's goals in cluster order (the
    // particles do not move until all goals are in).
    struct Block {
        ClusterRows m[9], invRest[9], q[4], frames[9];
        ClusterSpan spans[kClusterBlock];
        glm::vec4 sums[kClusterBlock][4];
        glm::vec4 goalFrames[kClusterBlock][4];  // centre, then the frame's columns
    };
    alignas(64) Block b;
    const std::uint32_t clusterEnd = a.clusterFirst + a.clusterCount;
    for (std::uint32_t c0 = a.clusterFirst; c0 < clusterEnd; c0 += kClusterBlock) {
        const std::uint32_t lanes = std::min(kClusterBlock, clusterEnd - c0);
        for (std::uint32_t lane = 0; lane < lanes; ++lane)
            b.spans[lane] = ClusterSpan{_clusters[c0 + lane].first, _clusters[c0 + lane].count};
        // Moments about each cluster's first member keep the sums small wherever the body is.
        ClusterMoments(_pos.data(), _clusterParticle.data(), _clusterRest.data(), b.spans, lanes, b.sums);
        for (std::uint32_t lane = 0; lane < lanes; ++lane) {
            Cluster& cl = _clusters[c0 + lane];
            const glm::vec3 anchor = V3(_pos[_clusterParticle[cl.first]]);
            b.goalFrames[lane][0] = V4(anchor + V3(b.sums[lane][0]) * cl.invTotalMass);
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) {
                    b.m[c * 3 + r][lane] = b.sums[lane][1 + c][r];
                    b.invRest[c * 3 + r][lane] = cl.invRestMoment[c][r];
                }
            if (!Finite(cl.rotation)) cl.rotation = glm::quat(1, 0, 0, 0);
            b.q[0][lane] = cl.rotation.w;
            b.q[1][lane] = cl.rotation.x;
            b.q[2][lane] = cl.rotation.y;
            b.q[3][lane] = cl.rotation.z;
        }
        // Warm-started, so usually one or two rounds; a lagging fit would slow every spin.
        ExtractRotations(b.m, b.q, lanes, 6);
        ClusterGoalFrames(b.m, b.invRest, b.q, lanes, a.shapeBeta, b.frames);
        for (std::uint32_t lane = 0; lane < lanes; ++lane) {
            _clusters[c0 + lane].rotation = glm::quat(b.q[0][lane], b.q[1][lane], b.q[2][lane], b.q[3][lane]);
            for (int c = 0; c < 3; ++c)
                b.goalFrames[lane][1 + c] =
                    glm::vec4(b.frames[c * 3][lane], b.frames[c * 3 + 1][lane], b.frames[c * 3 + 2][lane], 0.0f);
        }
        AddClusterGoals(_goal.data(), _clusterParticle.data(), _clusterRest.data(), b.spans, lanes, b.goalFrames);
    }
    const std::uint32_t begin = a.particles.first;
    BlendClusterGoals(_pos.data() + begin, _goal.data() + begin, _clusterShare.data() + begin, a.particles.count,
                      a.shapeAlpha);
}

}  // namespace jw::softbody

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
    // Four clusters at a time: their moments, then their rotations and goal frames side by side,
    // then each one's goals in cluster order (the particles do not move until all
    // goals are in).
    for (std::uint32_t c0 = a.clusterFirst; c0 < a.clusterFirst + a.clusterCount; c0 += 4) {
        const std::uint32_t lanes = std::min<std::uint32_t>(4, a.clusterFirst + a.clusterCount - c0);
        const std::uint32_t* members[4];
        const glm::vec4* rests[4];
        glm::vec3 centres[4];
        float m[9][4], q[4][4], invRest[9][4];
        for (std::uint32_t lane = 0; lane < 4; ++lane) {
            // Spare lanes repeat the first cluster; their results are dropped.
            Cluster& cl = _clusters[c0 + (lane < lanes ? lane : 0)];
            members[lane] = _clusterParticle.data() + cl.first;
            rests[lane] = _clusterRest.data() + cl.first;
            if (lane < lanes) {
                // Moments about the first member keep the sums small wherever the body is.
                const glm::vec4 anchor(V3(_pos[members[lane][0]]), 0.0f);
                glm::vec4 sums[4];
                ClusterMoments(_pos.data(), members[lane], rests[lane], cl.count, anchor, sums);
                centres[lane] = V3(anchor) + V3(sums[0]) * cl.invTotalMass;
                for (int i = 0; i < 9; ++i) m[i][lane] = sums[1 + i / 3][i % 3];
                if (!Finite(cl.rotation)) cl.rotation = glm::quat(1, 0, 0, 0);
            } else {
                for (int i = 0; i < 9; ++i) m[i][lane] = m[i][0];
            }
            for (int i = 0; i < 9; ++i) invRest[i][lane] = cl.invRestMoment[i / 3][i % 3];
            q[0][lane] = cl.rotation.w;
            q[1][lane] = cl.rotation.x;
            q[2][lane] = cl.rotation.y;
            q[3][lane] = cl.rotation.z;
        }
        // Warm-started, so usually one or two rounds; a lagging fit would slow every spin.
        ExtractRotations4(m, q, 6);
        float frames[9][4];
        ClusterGoalFrames4(m, invRest, q, a.shapeBeta, frames);
        for (std::uint32_t lane = 0; lane < lanes; ++lane) {
            Cluster& cl = _clusters[c0 + lane];
            cl.rotation = glm::quat(q[0][lane], q[1][lane], q[2][lane], q[3][lane]);
            const glm::vec4 r0(frames[0][lane], frames[1][lane], frames[2][lane], 0.0f);
            const glm::vec4 r1(frames[3][lane], frames[4][lane], frames[5][lane], 0.0f);
            const glm::vec4 r2(frames[6][lane], frames[7][lane], frames[8][lane], 0.0f);
            AddClusterGoals(_goal.data(), members[lane], rests[lane], cl.count, V4(centres[lane]), r0, r1, r2);
        }
    }
    const float alpha = a.shapeAlpha;
    const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
    glm::vec4* const pos = _pos.data();
    glm::vec4* const goal = _goal.data();
    const float* const share = _clusterShare.data();
    for (std::uint32_t i = begin; i < end; ++i) {
        const float w = share[i];
        if (w > 0.0f) pos[i] += (goal[i] * w - pos[i]) * alpha;
        goal[i] = glm::vec4(0.0f);
    }
}

}  // namespace jw::softbody

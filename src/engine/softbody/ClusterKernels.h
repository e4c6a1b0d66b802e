#pragma once
// The inner loops of shape matching. Each vector lane does exactly the arithmetic the scalar form
// does on its coordinate or cluster (separate multiplies and adds, in the same order, never
// fused), so every instruction set, the portable emulation among them, gives the same bits as the
// scalar code.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw::softbody {

// Clusters are fitted a block of at most kClusterBlock at a time, one cluster per lane: row k of a
// block's array holds element k of every cluster's matrix or quaternion. The fits run over whole
// groups of up to kClusterLanes lanes (the widest vector): whatever the lanes past a block's last
// cluster hold has no effect on the results, and the result rows may be written up to the next
// multiple of kClusterLanes.
constexpr std::uint32_t kClusterBlock = 64;
constexpr std::uint32_t kClusterLanes = 16;
using ClusterRows = float[kClusterBlock];

// Where a cluster's members are in the member lists: idx[first + e] is member e's particle, rest[first +
// e] its offset q from the cluster's rest centre (w = its mass).
struct ClusterSpan {
    std::uint32_t first, count;
};

// Moments of clusters k < lanes about their first members' places a (w = 0): out[k][0] = sum(m * (x -
// a)), out[k][1..3] = sum(m * (x - a) * q.x, .y, .z), for members at pos[idx[e]], summed in member
// order. Only the xyz parts of the results mean anything.
void ClusterMoments(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                    std::uint32_t lanes, glm::vec4 (*out)[4]);

// Adds each member's goal, centre + r0 * q.x + r1 * q.y + r2 * q.z with frames[k] = {centre, r0, r1,
// r2}, to goal[idx[e]], cluster after cluster. The w parts of the frames must be zero; a cluster
// names each particle once.
void AddClusterGoals(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                     std::uint32_t lanes, const glm::vec4 (*frames)[4]);

// Moves each particle with a share w = share[i] > 0 by alpha of the way to its mean goal
// (goal[i] * w), and clears every goal for the next pass.
void BlendClusterGoals(glm::vec4* pos, glm::vec4* goal, const float* share, std::uint32_t count, float alpha);

// ExtractRotation (BestFitRotation.h) for the first `lanes` clusters of a block, lane by lane with
// exactly its arithmetic: m[c * 3 + r][lane] is row r of column c of a lane's moment matrix,
// q[0..3][lane] its guess and result as w, x, y, z.
void ExtractRotations(const ClusterRows m[9], ClusterRows q[4], std::uint32_t lanes, int rounds);

// The matrices the first `lanes` clusters of a block pull their members towards: the rotation
// q[0..3][lane] (w, x, y, z) as a matrix, plus, where beta > 0 and the cluster has kept a
// trustworthy volume, the capped share of its own linear deformation (moment times inverse rest
// moment, scaled to keep its volume). m and invRest are laid out as for ExtractRotations, as is
// out[c * 3 + r].
void ClusterGoalFrames(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                       std::uint32_t lanes, float beta, ClusterRows out[9]);

namespace kernels {
// The scalar forms, which the wide ones must match bit for bit.
void ClusterMomentsScalar(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest,
                          const ClusterSpan* spans, std::uint32_t lanes, glm::vec4 (*out)[4]);
void AddClusterGoalsScalar(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                           std::uint32_t lanes, const glm::vec4 (*frames)[4]);
void BlendClusterGoalsScalar(glm::vec4* pos, glm::vec4* goal, const float* share, std::uint32_t count, float alpha);
void ExtractRotationsScalar(const ClusterRows m[9], ClusterRows q[4], std::uint32_t lanes, int rounds);
void ClusterGoalFramesScalar(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                             std::uint32_t lanes, float beta, ClusterRows out[9]);
// One lane of ClusterGoalFrames.
glm::mat3 ClusterGoalFrame(const glm::mat3& moment, const glm::mat3& invRest, const glm::quat& q, float beta);
}  // namespace kernels

}  // namespace jw::softbody

#pragma once
// The inner loops of shape matching, four lanes wide over a particle's x, y, z, w. Each lane
// does exactly the arithmetic the scalar form does on that coordinate (separate multiplies and
// adds, in the same order, never fused), so every instruction set, the portable emulation among
// them, gives the same bits as the scalar code.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw::softbody {

// Moments of a cluster about `anchor`: out[0] = sum(m * (x - anchor)), out[1..3] = sum(m * (x -
// anchor) * q.x, .y, .z), for members at pos[idx[e]] with rest offsets q = rest[e] (w = m).
// Only the xyz parts of the results mean anything.
void ClusterMoments(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                    const glm::vec4& anchor, glm::vec4 out[4]);

// Adds each member's goal, centre + r0 * q.x + r1 * q.y + r2 * q.z, to goal[idx[e]]. The w parts of
// centre and r0..r2 must be zero.
void AddClusterGoals(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                     const glm::vec4& centre, const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2);

// The matrices four clusters pull their members towards, lane by lane: the rotation q[0..3][lane]
// (w, x, y, z) as a matrix, plus, where beta > 0 and the cluster has kept a trustworthy volume,
// the capped share of its own linear deformation (moment times inverse rest moment, scaled to
// keep its volume). m and invRest are laid out as for ExtractRotations4, as is out[c * 3 + r].
void ClusterGoalFrames4(const float m[9][4], const float invRest[9][4], const float q[4][4], float beta,
                        float out[9][4]);

// ExtractRotation (BestFitRotation.h) for four clusters at once, lane by lane with exactly its
// arithmetic: m[c * 3 + r][lane] is row r of column c of a lane's moment matrix, q[0..3][lane]
// its guess and result as w, x, y, z.
void ExtractRotations4(const float m[9][4], float q[4][4], int rounds);

namespace kernels {
// The scalar forms, which the wide ones must match bit for bit.
void ClusterMomentsScalar(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                          const glm::vec4& anchor, glm::vec4 out[4]);
void AddClusterGoalsScalar(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                           const glm::vec4& centre, const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2);
void ExtractRotations4Scalar(const float m[9][4], float q[4][4], int rounds);
void ClusterGoalFrames4Scalar(const float m[9][4], const float invRest[9][4], const float q[4][4], float beta,
                              float out[9][4]);
// One lane of ClusterGoalFrames4.
glm::mat3 ClusterGoalFrame(const glm::mat3& moment, const glm::mat3& invRest, const glm::quat& q, float beta);
}  // namespace kernels

}  // namespace jw::softbody

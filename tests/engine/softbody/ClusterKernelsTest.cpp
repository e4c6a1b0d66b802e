// The wide shape-matching kernels (moments, goals, blending, rotations, goal frames) give the scalar code's bits on
// every instruction set this machine runs, so a step is the same whichever one the processor picks (and a replay recorded
// on one machine plays back on another of the same platform).

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/softbody/ClusterKernels.h"

namespace jw::softbody {
namespace {

struct ClusterFixture {
    std::vector<glm::vec4> pos, rest, goal;
    std::vector<std::uint32_t> idx;
};

// Members far from the origin, spread over several scales, gathered out of order: the sums round
// differently as soon as any operation is fused or reordered.
ClusterFixture MakeCluster(std::uint32_t members) {
    ClusterFixture f;
    std::uint32_t seed = 7u;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    };
    for (std::uint32_t i = 0; i < members * 2; ++i) {
        f.pos.emplace_back(123.4f + rnd() * 0.37f, -56.7f + rnd() * 3.1f, 8.9f + rnd() * 0.013f, 0.0f);
        f.goal.emplace_back(rnd(), rnd() * 100.0f, rnd() * 1e-3f, 0.0f);
    }
    for (std::uint32_t e = 0; e < members; ++e) {
        f.idx.push_back((e * 7u + 3u) % (members * 2));
        f.rest.emplace_back(rnd() * 0.3f, rnd() * 0.11f, rnd() * 0.7f, 0.01f + 0.02f * (rnd() + 0.5f));
    }
    return f;
}

bool SameXyz(const glm::vec4& a, const glm::vec4& b) { return std::memcmp(&a, &b, 3 * sizeof(float)) == 0; }

TEST(ClusterKernels, EveryInstructionSetGivesTheScalarBits) {
    // Clusters of one member, of an even and an odd count, the longer one first and last in a pair,
    // and one left over at the end (the wide moments take two clusters at a time); the last one
    // names every particle again. The share of particle 3 is zero (it keeps its place).
    const ClusterFixture f = MakeCluster(44);
    constexpr std::uint32_t kClusters = 5;
    const ClusterSpan spans[kClusters] = {{0, 1}, {1, 6}, {7, 30}, {37, 7}, {0, 44}};
    glm::vec4 frames[kClusters][4];
    for (std::uint32_t k = 0; k < kClusters; ++k) {
        const glm::mat3 turn =
            glm::mat3_cast(glm::angleAxis(0.4f + static_cast<float>(k), glm::vec3(0.36f, 0.48f, 0.8f)));
        frames[k][0] = glm::vec4(1.5f - 40.0f * static_cast<float>(k), -2.25f, 3.125f, 0.0f);
        for (int c = 0; c < 3; ++c) frames[k][1 + c] = glm::vec4(turn[c], 0.0f);
    }
    glm::vec4 expected[kClusters][4];
    kernels::ClusterMomentsScalar(f.pos.data(), f.idx.data(), f.rest.data(), spans, kClusters, expected);
    std::vector<glm::vec4> expectedGoal = f.goal;
    kernels::AddClusterGoalsScalar(expectedGoal.data(), f.idx.data(), f.rest.data(), spans, kClusters, frames);
    std::vector<float> share(f.pos.size());
    for (std::size_t i = 0; i < share.size(); ++i) share[i] = i == 3 ? 0.0f : 1.0f / static_cast<float>(1 + i % 3);
    // An odd count: the wide blend takes two particles at a time and the last one alone.
    const std::uint32_t particles = static_cast<std::uint32_t>(f.pos.size()) - 1;
    std::vector<glm::vec4> expectedPos = f.pos, expectedBlendGoal = expectedGoal;
    kernels::BlendClusterGoalsScalar(expectedPos.data(), expectedBlendGoal.data(), share.data(), particles, 0.37f);

    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        glm::vec4 sums[kClusters][4];
        ClusterMoments(f.pos.data(), f.idx.data(), f.rest.data(), spans, kClusters, sums);
        for (std::uint32_t k = 0; k < kClusters; ++k)
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameXyz(sums[k][i], expected[k][i])) << "moment " << k << ", " << i;
        std::vector<glm::vec4> goal = f.goal;
        AddClusterGoals(goal.data(), f.idx.data(), f.rest.data(), spans, kClusters, frames);
        for (std::size_t i = 0; i < goal.size(); ++i) EXPECT_TRUE(SameXyz(goal[i], expectedGoal[i])) << "goal " << i;
        std::vector<glm::vec4> pos = f.pos;
        BlendClusterGoals(pos.data(), goal.data(), share.data(), particles, 0.37f);
        for (std::size_t i = 0; i < pos.size(); ++i) {
            EXPECT_TRUE(SameXyz(pos[i], expectedPos[i])) << "blended " << i;
            EXPECT_TRUE(SameXyz(goal[i], expectedBlendGoal[i])) << "cleared " << i;
        }
    }
    hwy::SetSupportedTargetsForTest(0);
    // The moments are taken about each cluster's first member: a lone member has none.
    EXPECT_EQ(glm::vec3(expected[0][1]), glm::vec3(0.0f));
    EXPECT_NE(glm::vec3(expected[2][1]), glm::vec3(0.0f));
    EXPECT_EQ(expectedPos[3], f.pos[3]);
    EXPECT_NE(expectedPos[particles - 1], f.pos[particles - 1]);
    EXPECT_EQ(expectedBlendGoal[particles - 1], glm::vec4(0.0f));
}

// The lanes of a block past its clusters hold whatever was there: NaN here, which would spread to
// every result that read it.
template <int Rows> void SpoilSpareLanes(ClusterRows (&rows)[Rows], std::uint32_t lanes) {
    for (std::uint32_t lane = lanes; lane < kClusterBlock; ++lane)
        for (int i = 0; i < Rows; ++i) rows[i][lane] = std::numeric_limits<float>::quiet_NaN();
}

// 21 lanes: groups of 4, 8 and 16 lanes all end inside the block's clusters and one past them.
constexpr std::uint32_t kLanes = 21;

// Clusters side by side, in turn taking another path through the fit: nearly there (one small
// Newton step), turned far from its guess (the large-turn rounds finish on the scalar form),
// squashed flat (torque steps), and no shape at all (left as it was).
TEST(ClusterKernels, RotationsOfABlockMatchOneAtATime) {
    const glm::quat guess = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    const glm::mat3 aim = glm::mat3_cast(glm::normalize(glm::quat(0.88f, 0.12f, -0.31f, 0.21f)));
    const glm::mat3 moments[4] = {
        aim * glm::mat3(1.3f, 0.1f, 0.0f, 0.05f, 0.9f, 0.02f, 0.0f, 0.03f, 1.1f),
        glm::mat3_cast(glm::angleAxis(2.5f, glm::normalize(glm::vec3(1, 2, 3)))) * 0.02f,
        aim * glm::mat3(1.0f, 0.0f, 0.0f, 0.0f, 1e-4f, 0.0f, 0.0f, 0.0f, 1e-4f),
        glm::mat3(0.0f),
    };
    alignas(64) ClusterRows m[9], q[4];
    for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
        for (int i = 0; i < 9; ++i) m[i][lane] = moments[lane % 4][i / 3][i % 3];
        q[0][lane] = guess.w;
        q[1][lane] = guess.x;
        q[2][lane] = guess.y;
        q[3][lane] = guess.z;
    }
    SpoilSpareLanes(m, kLanes);
    SpoilSpareLanes(q, kLanes);
    alignas(64) ClusterRows expected[4];
    std::memcpy(expected, q, sizeof q);
    kernels::ExtractRotationsScalar(m, expected, kLanes, 6);
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        alignas(64) ClusterRows got[4];
        std::memcpy(got, q, sizeof q);
        ExtractRotations(m, got, kLanes, 6);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(got[i], expected[i], kLanes * sizeof(float)), 0) << i;
    }
    hwy::SetSupportedTargetsForTest(0);
    // The lanes did differ: a check that all came out alike would prove nothing.
    EXPECT_NE(expected[1][0], expected[1][1]);
    EXPECT_EQ(expected[0][3], guess.w);
    EXPECT_EQ(expected[1][20], expected[1][0]);
}

// The goal frames of clusters side by side, in turn taking another path: squashed within the
// trusted volume (shear capped), stretched a little (shear kept in full), crushed below a quarter
// of its volume and turned inside out (rotation only). With beta zero every lane is its rotation.
TEST(ClusterKernels, GoalFramesOfABlockMatchOneAtATime) {
    const glm::quat turns[4] = {glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)),
                                glm::normalize(glm::quat(0.7f, -0.4f, 0.1f, 0.5f)), glm::quat(1, 0, 0, 0),
                                glm::normalize(glm::quat(0.2f, 0.9f, 0.3f, -0.1f))};
    const glm::mat3 shapes[4] = {glm::mat3(0.55f, 0.1f, 0.0f, 0.05f, 1.3f, 0.02f, 0.0f, 0.03f, 1.25f),
                                 glm::mat3(1.02f, 0.01f, 0.0f, 0.0f, 0.99f, 0.01f, 0.02f, 0.0f, 1.01f),
                                 glm::mat3(0.2f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.9f),
                                 glm::mat3(-1.0f, 0.0f, 0.0f, 0.0f, 1.1f, 0.0f, 0.0f, 0.0f, 0.9f)};
    const glm::mat3 invRestMoment(3.1f, 0.2f, -0.1f, 0.2f, 2.7f, 0.05f, -0.1f, 0.05f, 4.3f);
    alignas(64) ClusterRows m[9], invRest[9], q[4];
    for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
        const glm::quat& turn = turns[lane % 4];
        const glm::mat3 moment = glm::mat3_cast(turn) * shapes[lane % 4] * glm::inverse(invRestMoment);
        for (int i = 0; i < 9; ++i) {
            m[i][lane] = moment[i / 3][i % 3];
            invRest[i][lane] = invRestMoment[i / 3][i % 3];
        }
        q[0][lane] = turn.w;
        q[1][lane] = turn.x;
        q[2][lane] = turn.y;
        q[3][lane] = turn.z;
    }
    SpoilSpareLanes(m, kLanes);
    SpoilSpareLanes(invRest, kLanes);
    SpoilSpareLanes(q, kLanes);
    for (const float beta : {0.0f, 0.35f}) {
        alignas(64) ClusterRows expected[9];
        kernels::ClusterGoalFramesScalar(m, invRest, q, kLanes, beta, expected);
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(::testing::Message() << hwy::TargetName(target) << ", beta " << beta);
            hwy::SetSupportedTargetsForTest(target);
            alignas(64) ClusterRows got[9];
            ClusterGoalFrames(m, invRest, q, kLanes, beta, got);
            for (int i = 0; i < 9; ++i) EXPECT_EQ(std::memcmp(got[i], expected[i], kLanes * sizeof(float)), 0) << i;
        }
        hwy::SetSupportedTargetsForTest(0);
        // The paths did differ: the squashed lane's shear was capped, the stretched one's kept,
        // and the crushed and inverted ones are their rotations.
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            const glm::mat3 r = glm::mat3_cast(turns[lane % 4]);
            const bool rotationOnly = beta == 0.0f || lane % 4 >= 2;
            EXPECT_EQ(expected[4][lane] == r[1][1], rotationOnly) << "lane " << lane;
        }
    }
}

}  // namespace
}  // namespace jw::softbody

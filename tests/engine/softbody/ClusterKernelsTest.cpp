// The wide shape-matching kernels (moments, goals, rotations) give the scalar code's bits on every instruction set this
// machine runs, so a step is the same whichever one the processor picks (and a replay recorded
// on one machine plays back on another of the same platform).

#include <cstdint>
#include <cstring>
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
    for (std::uint32_t members : {1u, 5u, 37u}) {
        const ClusterFixture f = MakeCluster(members);
        const glm::vec4 anchor = f.pos[f.idx[0]] * glm::vec4(1, 1, 1, 0);
        glm::vec4 expected[4];
        kernels::ClusterMomentsScalar(f.pos.data(), f.idx.data(), f.rest.data(), members, anchor, expected);
        const glm::vec4 centre(1.5f, -2.25f, 3.125f, 0.0f), r0(0.8f, 0.6f, 0.0f, 0.0f), r1(-0.6f, 0.8f, 0.0f, 0.0f),
            r2(0.0f, 0.0f, 1.0f, 0.0f);
        std::vector<glm::vec4> expectedGoal = f.goal;
        kernels::AddClusterGoalsScalar(expectedGoal.data(), f.idx.data(), f.rest.data(), members, centre, r0, r1, r2);

        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(::testing::Message() << hwy::TargetName(target) << ", " << members << " members");
            hwy::SetSupportedTargetsForTest(target);
            glm::vec4 sums[4];
            ClusterMoments(f.pos.data(), f.idx.data(), f.rest.data(), members, anchor, sums);
            for (int k = 0; k < 4; ++k) EXPECT_TRUE(SameXyz(sums[k], expected[k])) << "moment " << k;
            std::vector<glm::vec4> goal = f.goal;
            AddClusterGoals(goal.data(), f.idx.data(), f.rest.data(), members, centre, r0, r1, r2);
            for (std::size_t i = 0; i < goal.size(); ++i)
                EXPECT_TRUE(SameXyz(goal[i], expectedGoal[i])) << "goal " << i;
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

// Four clusters side by side, each taking another path through the fit: nearly there (one small
// Newton step), turned far from its guess (the large-turn rounds finish on the scalar form),
// squashed flat (torque steps), and no shape at all (left as it was).
TEST(ClusterKernels, RotationsOfFourClustersMatchOneAtATime) {
    const glm::quat guess = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    const glm::mat3 aim = glm::mat3_cast(glm::normalize(glm::quat(0.88f, 0.12f, -0.31f, 0.21f)));
    const glm::mat3 moments[4] = {
        aim * glm::mat3(1.3f, 0.1f, 0.0f, 0.05f, 0.9f, 0.02f, 0.0f, 0.03f, 1.1f),
        glm::mat3_cast(glm::angleAxis(2.5f, glm::normalize(glm::vec3(1, 2, 3)))) * 0.02f,
        aim * glm::mat3(1.0f, 0.0f, 0.0f, 0.0f, 1e-4f, 0.0f, 0.0f, 0.0f, 1e-4f),
        glm::mat3(0.0f),
    };
    float m[9][4], q[4][4];
    for (int lane = 0; lane < 4; ++lane) {
        for (int i = 0; i < 9; ++i) m[i][lane] = moments[lane][i / 3][i % 3];
        q[0][lane] = guess.w;
        q[1][lane] = guess.x;
        q[2][lane] = guess.y;
        q[3][lane] = guess.z;
    }
    float expected[4][4];
    std::memcpy(expected, q, sizeof q);
    kernels::ExtractRotations4Scalar(m, expected, 6);
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        float got[4][4];
        std::memcpy(got, q, sizeof q);
        ExtractRotations4(m, got, 6);
        EXPECT_EQ(std::memcmp(got, expected, sizeof got), 0);
    }
    hwy::SetSupportedTargetsForTest(0);
    // The lanes did differ: a check that all four came out alike would prove nothing.
    EXPECT_NE(expected[1][0], expected[1][1]);
    EXPECT_EQ(expected[0][3], guess.w);
}

// The goal frames of four clusters, each taking another path: squashed within the trusted
// volume (shear capped), stretched a little (shear kept in full), crushed below a quarter of its
// volume and turned inside out (rotation only). With beta zero every lane is its rotation.
TEST(ClusterKernels, GoalFramesOfFourClustersMatchOneAtATime) {
    const glm::quat turns[4] = {glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)),
                                glm::normalize(glm::quat(0.7f, -0.4f, 0.1f, 0.5f)), glm::quat(1, 0, 0, 0),
                                glm::normalize(glm::quat(0.2f, 0.9f, 0.3f, -0.1f))};
    const glm::mat3 shapes[4] = {glm::mat3(0.55f, 0.1f, 0.0f, 0.05f, 1.3f, 0.02f, 0.0f, 0.03f, 1.25f),
                                 glm::mat3(1.02f, 0.01f, 0.0f, 0.0f, 0.99f, 0.01f, 0.02f, 0.0f, 1.01f),
                                 glm::mat3(0.2f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.9f),
                                 glm::mat3(-1.0f, 0.0f, 0.0f, 0.0f, 1.1f, 0.0f, 0.0f, 0.0f, 0.9f)};
    const glm::mat3 invRestMoment(3.1f, 0.2f, -0.1f, 0.2f, 2.7f, 0.05f, -0.1f, 0.05f, 4.3f);
    float m[9][4], invRest[9][4], q[4][4];
    for (int lane = 0; lane < 4; ++lane) {
        const glm::mat3 moment = glm::mat3_cast(turns[lane]) * shapes[lane] * glm::inverse(invRestMoment);
        for (int i = 0; i < 9; ++i) {
            m[i][lane] = moment[i / 3][i % 3];
            invRest[i][lane] = invRestMoment[i / 3][i % 3];
        }
        q[0][lane] = turns[lane].w;
        q[1][lane] = turns[lane].x;
        q[2][lane] = turns[lane].y;
        q[3][lane] = turns[lane].z;
    }
    for (const float beta : {0.0f, 0.35f}) {
        float expected[9][4];
        kernels::ClusterGoalFrames4Scalar(m, invRest, q, beta, expected);
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(::testing::Message() << hwy::TargetName(target) << ", beta " << beta);
            hwy::SetSupportedTargetsForTest(target);
            float got[9][4];
            ClusterGoalFrames4(m, invRest, q, beta, got);
            EXPECT_EQ(std::memcmp(got, expected, sizeof got), 0);
        }
        hwy::SetSupportedTargetsForTest(0);
        // The paths did differ: the squashed lane's shear was capped, the stretched one's kept,
        // and the crushed and inverted ones are their rotations.
        for (int lane = 0; lane < 4; ++lane) {
            const glm::mat3 r = glm::mat3_cast(turns[lane]);
            const bool rotationOnly = beta == 0.0f || lane >= 2;
            EXPECT_EQ(expected[4][lane] == r[1][1], rotationOnly) << "lane " << lane;
        }
    }
}

}  // namespace
}  // namespace jw::softbody

// The wide shape-matching kernels give the scalar code's bits on every instruction set this
// machine runs, so a step is the same whichever one the processor picks (and a replay recorded
// on one machine plays back on another of the same platform).

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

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
            for (std::size_t i = 0; i < goal.size(); ++i) EXPECT_TRUE(SameXyz(goal[i], expectedGoal[i])) << "goal " << i;
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

}  // namespace
}  // namespace jw::softbody

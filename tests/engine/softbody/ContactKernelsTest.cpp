// The wide first looks (the contact report's pairs, the particles that may touch a collider) keep
// exactly what their scalar forms keep on every instruction set this machine runs, so reports and
// collider contacts are the same whichever one the processor picks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/softbody/ContactKernels.h"

namespace jw::softbody {
namespace {

TEST(ContactKernels, WidePairTestKeepsTheScalarPairsOnEveryTarget) {
    // Particles in a cube about two reaches wide, so about half the pairs are near; one NaN
    // place, which is never ruled out.
    std::uint32_t seed = 7u;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<glm::vec4> pos(300);
    for (glm::vec4& p : pos) p = glm::vec4(rnd(), rnd(), rnd(), 0.0f) * 0.25f;
    pos[17].y = std::nanf("");
    std::vector<ParticlePair> pairs;
    std::vector<float> reach;
    for (std::uint32_t k = 0; k < 1000; ++k) {
        pairs.push_back({k % 300, (k * 7 + 1) % 300});
        reach.push_back(0.1f);
    }
    // Exactly at the limit (ruled out) and one step of rounding inside it.
    pos[0] = glm::vec4(0.0f);
    pos[1] = glm::vec4(0.0f, 0.125f, 0.0f, 0.0f);
    pairs[0] = {0, 1};
    reach[0] = (0.125f - 1e-6f) / 1.001f - 0.02f;
    const float r0 = (reach[0] + 0.02f) * 1.001f + 1e-6f;
    pos[1].y = r0;
    pairs[1] = {0, 1};
    reach[1] = reach[0];
    pos[2] = glm::vec4(0.0f, std::nextafter(r0, 0.0f), 0.0f, 0.0f);
    pairs[2] = {0, 2};
    reach[2] = reach[0];

    // A range that starts and ends off any vector's edge.
    const std::size_t begin = 0, end = 997;
    std::vector<std::uint32_t> expected(end - begin + kNearPairsSlack);
    expected.resize(
        kernels::NearPairsScalar(pairs.data(), reach.data(), pos.data(), begin, end, 0.02f, expected.data()));
    ASSERT_GT(expected.size(), 200u);
    ASSERT_LT(expected.size(), 800u);
    EXPECT_NE(expected[0], 1u);  // at the limit
    EXPECT_EQ(expected[0], 2u);  // just inside it
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        for (const std::size_t from : {begin, std::size_t{5}}) {
            std::vector<std::uint32_t> near(end - from + kNearPairsSlack);
            near.resize(NearPairs(pairs.data(), reach.data(), pos.data(), from, end, 0.02f, near.data()));
            std::vector<std::uint32_t> want;
            for (std::uint32_t k : expected)
                if (k >= from) want.push_back(k);
            EXPECT_EQ(near, want) << "from " << from;
        }
    }
    hwy::SetSupportedTargetsForTest(0);
    bool nanKept = false;
    for (std::uint32_t k : expected) nanKept = nanKept || pairs[k].a == 17 || pairs[k].b == 17;
    EXPECT_TRUE(nanKept);
}

TEST(ContactKernels, WideSweptBoxTestKeepsTheScalarParticlesOnEveryTarget) {
    std::uint32_t seed = 11u;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    const glm::vec3 lo(-0.7f, -0.6f, -0.7f), hi(0.7f, 0.6f, 0.7f);
    std::vector<glm::vec4> prev(400), pos(400);
    for (std::size_t i = 0; i < prev.size(); ++i) {
        prev[i] = glm::vec4(rnd(), rnd(), rnd(), 0.0f);
        pos[i] = prev[i] + glm::vec4(rnd(), rnd(), rnd(), 0.0f) * 0.3f;
    }
    // Touching the box exactly from outside (kept), a hair beyond it, and NaN (never kept).
    prev[3] = pos[3] = glm::vec4(hi.x, 0.0f, 0.0f, 0.0f);
    prev[4] = glm::vec4(std::nextafter(hi.x, 1.0f), 0.0f, 0.0f, 0.0f);
    pos[4] = glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    prev[5] = glm::vec4(0.0f, std::nanf(""), 0.0f, 0.0f);
    pos[5] = glm::vec4(0.0f);
    // Particles in no order, a count off any vector's edge.
    std::vector<std::uint32_t> ids;
    for (std::uint32_t k = 0; k < 397; ++k) ids.push_back((k * 151u + 3u) % 400u);
    std::vector<std::uint32_t> expected(ids.size() + kNearPairsSlack);
    expected.resize(
        kernels::ParticlesSweptIntoBoxScalar(ids.data(), ids.size(), prev.data(), pos.data(), lo, hi, expected.data()));
    ASSERT_GT(expected.size(), 50u);
    ASSERT_LT(expected.size(), 350u);
    const auto kept = [&](std::uint32_t i) { return std::find(expected.begin(), expected.end(), i) != expected.end(); };
    EXPECT_TRUE(kept(3));
    EXPECT_FALSE(kept(4));
    EXPECT_FALSE(kept(5));
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        std::vector<std::uint32_t> out(ids.size() + kNearPairsSlack);
        out.resize(ParticlesSweptIntoBox(ids.data(), ids.size(), prev.data(), pos.data(), lo, hi, out.data()));
        EXPECT_EQ(out, expected);
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(ContactKernels, WideNearBoxTestKeepsTheScalarParticlesOnEveryTarget) {
    std::uint32_t seed = 5u;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    const glm::vec3 lo(-0.6f, -0.5f, -0.6f), hi(0.6f, 0.5f, 0.6f);
    const float room = 0.125f;
    std::vector<glm::vec4> pos(400);
    for (glm::vec4& p : pos) p = glm::vec4(rnd(), rnd(), rnd(), 1.0f);
    pos[10] = glm::vec4(hi.x + room, 0.0f, 0.0f, 0.0f);                        // exactly room away: kept
    pos[11] = glm::vec4(std::nextafter(hi.x + room, 1.0f), 0.0f, 0.0f, 0.0f);  // a hair further
    pos[12] = glm::vec4(0.0f, 0.0f, std::nanf(""), 0.0f);
    // A body's particles from an odd start, a count off any vector's edge.
    const std::uint32_t first = 3, count = 390;
    std::vector<std::uint32_t> expected(count + kNearPairsSlack);
    expected.resize(kernels::ParticlesNearBoxScalar(pos.data(), first, count, room, lo, hi, expected.data()));
    ASSERT_GT(expected.size(), 50u);
    ASSERT_LT(expected.size(), 350u);
    const auto kept = [&](std::uint32_t i) { return std::find(expected.begin(), expected.end(), i) != expected.end(); };
    EXPECT_TRUE(kept(10));
    EXPECT_FALSE(kept(11));
    EXPECT_FALSE(kept(12));
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        std::vector<std::uint32_t> out(count + kNearPairsSlack);
        out.resize(ParticlesNearBox(pos.data(), first, count, room, lo, hi, out.data()));
        EXPECT_EQ(out, expected);
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace jw::softbody

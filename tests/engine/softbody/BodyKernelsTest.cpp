// The wide per-body passes (velocities with drift and deformation sums, damping with the
// prediction, settling with the fit's sums, the wobble damping) give the scalar code's bits on every
// instruction set this machine runs, whichever way each pass is asked to go.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/softbody/BodyKernels.h"

namespace jw::softbody {
namespace {

// A body of 37 particles (odd) from particle 3 of 45, far from the origin and spread over
// several scales, so the sums round differently as soon as any operation is fused or reordered.
// Every fifth particle moved too little over the step to count (it is put back); particle 7
// moves faster than the speed limit; every w holds a value of its own.
struct Body {
    static constexpr std::uint32_t kFirst = 3, kCount = 37;
    std::vector<glm::vec4> pos, prev, vel, angVel, force, rest, start, wideFrom, listFrom;
    std::vector<float> invMass;

    Body() {
        std::uint32_t seed = 11u;
        auto rnd = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        };
        for (std::uint32_t i = 0; i < kFirst + kCount + 5; ++i) {
            const glm::vec4 p(123.4f + rnd() * 0.37f, -56.7f + rnd() * 3.1f, 8.9f + rnd() * 0.013f, rnd());
            pos.push_back(p);
            prev.push_back(p - glm::vec4(rnd() * 0.05f, rnd() * 0.2f, rnd() * 1e-3f, rnd()));
            vel.emplace_back(rnd() * 3.0f, rnd() * 7.0f, rnd() * 0.1f, rnd());
            angVel.emplace_back(rnd(), rnd(), rnd(), rnd());
            force.emplace_back(rnd() * 10.0f, rnd() * 0.1f, rnd(), rnd());
            invMass.push_back(30.0f + rnd());
            rest.emplace_back(rnd() * 0.3f, rnd() * 0.11f, rnd() * 0.7f, 0.01f + 0.02f * (rnd() + 0.5f));
            const bool still = i % 5 == 0;
            start.push_back(p - (still ? glm::vec4(1e-5f, 0.0f, 0.0f, 0.0f)
                                       : glm::vec4(rnd() * 0.1f, rnd() * 0.3f, rnd() * 0.01f, rnd())));
            wideFrom.push_back(p + glm::vec4(rnd() * 0.01f, rnd() * 0.02f, rnd() * 0.03f, rnd()));
            listFrom.push_back(p + glm::vec4(rnd() * 0.02f, rnd() * 0.01f, rnd() * 0.05f, rnd()));
        }
        prev[7] = pos[7] - glm::vec4(0.5f, 0.0f, 0.0f, 0.0f);
        vel[7] = glm::vec4(80.0f, 1.0f, 0.0f, 0.0f);
    }
};

template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

bool SameBits(const std::vector<glm::vec4>& a, const std::vector<glm::vec4>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec4)) == 0;
}

RecoveryDamping Damping(bool on) {
    RecoveryDamping d;
    d.on = on;
    d.anchor = glm::vec3(123.3f, -56.5f, 8.91f);
    d.offset = glm::vec3(0.013f, -0.2f, 0.0007f);
    d.velocity = glm::vec3(0.3f, -2.1f, 0.05f);
    d.spin = glm::vec3(1.7f, -0.4f, 2.9f);
    d.lost = glm::vec3(-0.02f, 0.005f, -0.03f);
    d.keep = 0.83f;
    return d;
}

// Runs `pass` on a fresh body with the scalar form and on each instruction set, and expects the
// same particles and the same result from each.
template <class Result, class MakePass, class Scalar, class Wide>
void ExpectSameOnEveryTarget(MakePass makePass, Scalar scalar, Wide wide, Result* expectedOut = nullptr) {
    Body expected;
    const Result want = scalar(makePass(expected));
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        Body got;
        const Result result = wide(makePass(got));
        EXPECT_TRUE(SameBits(result, want));
        EXPECT_TRUE(SameBits(got.pos, expected.pos));
        EXPECT_TRUE(SameBits(got.prev, expected.prev));
        EXPECT_TRUE(SameBits(got.vel, expected.vel));
        EXPECT_TRUE(SameBits(got.angVel, expected.angVel));
        EXPECT_TRUE(SameBits(got.force, expected.force));
    }
    hwy::SetSupportedTargetsForTest(0);
    if (expectedOut) *expectedOut = want;
}

// What the game wrote is guarded first: a place, a velocity, a spin and a force that are not finite
// (one of each, in the w lane too, which is not looked at), then the forces go in; and a spin
// change turns the body.
TEST(BodyKernels, ForcesAndSpinMatchTheScalarBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const auto spoil = [&](Body& b) {
        b.pos[4].y = nan;
        b.pos[5].w = nan;
        b.vel[9].z = inf;
        b.angVel[12].x = -inf;
        b.force[20].x = nan;
        b.pos[30] = glm::vec4(nan);
        b.prev[30] = glm::vec4(inf);
    };
    const auto make = [&](Body& b) {
        spoil(b);
        ForcePass p;
        p.pos = b.pos.data();
        p.vel = b.vel.data();
        p.angVel = b.angVel.data();
        p.force = b.force.data();
        p.prev = b.prev.data();
        p.rest = b.rest.data();
        p.invMass = b.invMass.data();
        p.first = Body::kFirst;
        p.count = Body::kCount;
        p.dt = 1.0f / 60.0f;
        p.centre = glm::vec3(123.4f, -56.7f, 8.9f);
        p.lastSpin = glm::vec3(0.5f, -1.0f, 2.0f);
        p.anchor = glm::vec3(b.pos[Body::kFirst]);
        return p;
    };
    ForceResult want;
    ExpectSameOnEveryTarget<ForceResult>(make, kernels::ApplyBodyForcesScalar, ApplyBodyForces, &want);
    Body guarded;
    ApplyBodyForces(make(guarded));
    EXPECT_EQ(guarded.pos[4], guarded.prev[4]);
    EXPECT_TRUE(std::isnan(guarded.pos[5].w));  // w is the game's
    const Body fresh;
    EXPECT_EQ(guarded.vel[9], fresh.force[9] * (fresh.invMass[9] * (1.0f / 60.0f)));  // from rest
    EXPECT_EQ(guarded.angVel[12], glm::vec4(0.5f, -1.0f, 2.0f, 0.0f));
    EXPECT_EQ(guarded.pos[30], glm::vec4(123.4f, -56.7f, 8.9f, 0.0f));
    EXPECT_EQ(guarded.force[20], glm::vec4(0.0f));
    EXPECT_TRUE(std::isfinite(want.mx.x) && std::isfinite(want.spin.x) && std::isfinite(want.maxSpeed2));

    const auto makeSpin = [](Body& b) {
        SpinPass p;
        p.pos = b.pos.data();
        p.vel = b.vel.data();
        p.first = Body::kFirst;
        p.count = Body::kCount;
        p.delta = glm::vec3(0.3f, -7.0f, 0.01f);
        p.centre = glm::vec3(123.41f, -56.69f, 8.902f);
        return p;
    };
    ExpectSameOnEveryTarget<float>(makeSpin, kernels::SpinBodyScalar, SpinBody);
}

TEST(BodyKernels, VelocitiesDriftAndDeformationSumsMatchTheScalarBits) {
    struct Case {
        bool velocities, gather, wide, list;
    };
    for (const Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, true},
                         Case{false, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "velocities " << c.velocities << ", gather " << c.gather);
        const auto make = [&](Body& b) {
            VelocityPass p;
            p.pos = b.pos.data();
            p.prev = b.prev.data();
            p.vel = b.vel.data();
            p.rest = b.rest.data();
            p.wideFrom = c.wide ? b.wideFrom.data() : nullptr;
            p.listFrom = c.list ? b.listFrom.data() : nullptr;
            p.first = Body::kFirst;
            p.count = Body::kCount;
            p.invH = 240.0f;
            p.maxSpeed = 50.0f;
            p.velocities = c.velocities;
            p.gather = c.gather;
            p.rotation = glm::mat3_cast(glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)));
            return p;
        };
        VelocityResult want;
        ExpectSameOnEveryTarget<VelocityResult>(make, kernels::UpdateBodyVelocitiesScalar, UpdateBodyVelocities, &want);
        EXPECT_EQ(want.wide2 > 0.0f, c.wide);
        EXPECT_EQ(want.sums.vy != 0.0f, c.gather);
    }
    // The fast particle was held to the limit.
    Body b;
    VelocityPass p;
    p.pos = b.pos.data();
    p.prev = b.prev.data();
    p.vel = b.vel.data();
    p.rest = b.rest.data();
    p.first = Body::kFirst;
    p.count = Body::kCount;
    p.invH = 240.0f;
    p.maxSpeed = 50.0f;
    UpdateBodyVelocities(p);
    EXPECT_NEAR(glm::length(glm::vec3(b.vel[7])), 50.0f, 1e-3f);
}

TEST(BodyKernels, PredictionWithAndWithoutDampingMatchesTheScalarBits) {
    for (const bool damp : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "damping " << damp);
        const auto make = [&](Body& b) {
            PredictPass p;
            p.pos = b.pos.data();
            p.prev = b.prev.data();
            p.vel = b.vel.data();
            p.start = b.start.data();
            p.first = Body::kFirst;
            p.count = Body::kCount;
            p.gravityStep = glm::vec4(0.0f, -9.81f / 240.0f, 0.0f, 0.0f);
            p.keep = 0.999f;
            p.maxSpeed = 50.0f;
            p.h = 1.0f / 240.0f;
            p.travel2 = 1e-4f;
            p.damping = Damping(damp);
            return p;
        };
        PredictResult want;
        ExpectSameOnEveryTarget<PredictResult>(make, kernels::PredictBodyScalar, PredictBody, &want);
        EXPECT_GT(want.travel2, 1e-4f);
        EXPECT_LT(want.lo.y, want.hi.y);
    }
}

TEST(BodyKernels, SettlingAndFitSumsMatchTheScalarBits) {
    for (const bool damp : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "damping " << damp);
        const auto make = [&](Body& b) {
            SettlePass p;
            p.pos = b.pos.data();
            p.vel = b.vel.data();
            p.start = b.start.data();
            p.rest = b.rest.data();
            p.first = Body::kFirst;
            p.count = Body::kCount;
            p.invDt = 60.0f;
            p.hold2 = 1e-8f;
            p.tolerance = 0.5f + 9.81f / 60.0f;
            p.damping = Damping(damp);
            return p;
        };
        SettleResult want;
        ExpectSameOnEveryTarget<SettleResult>(make, kernels::SettleBodyScalar, SettleBody, &want);
        // Each path was taken: particles put back, and particles that moved.
        EXPECT_GT(want.moving, 0u);
        EXPECT_LT(want.moving, Body::kCount);
        EXPECT_GT(want.maxSpeed2, 0.0f);
    }
    // The first particle was put back: the fit's sums are about where it was put.
    Body b;
    SettlePass p;
    p.pos = b.pos.data();
    p.vel = b.vel.data();
    p.start = b.start.data();
    p.rest = b.rest.data();
    p.first = 5;
    p.count = 10;
    p.invDt = 60.0f;
    p.hold2 = 1e-8f;
    p.tolerance = 1.0f;
    const SettleResult r = SettleBody(p);
    EXPECT_EQ(r.fit.anchor, glm::vec3(b.start[5]));
    EXPECT_EQ(b.vel[5], glm::vec4(0.0f));
    const FitSums again = kernels::FitSumsScalar(b.pos.data(), b.vel.data(), b.rest.data(), 5, 10);
    EXPECT_TRUE(SameBits(r.fit, again));
}

TEST(BodyKernels, WobbleDampingMatchesTheScalarBits) {
    const auto make = [](Body& b) {
        WobblePass p;
        p.pos = b.pos.data();
        p.vel = b.vel.data();
        p.angVel = b.angVel.data();
        p.first = Body::kFirst;
        p.count = Body::kCount;
        p.centre = glm::vec3(123.41f, -56.69f, 8.902f);
        p.linear = glm::vec3(0.3f, -2.1f, 0.05f);
        p.spin = glm::vec3(1.7f, -0.4f, 2.9f);
        p.excess = glm::vec3(0.1f, 0.02f, -0.3f);
        p.beta = 0.21f;
        return p;
    };
    const auto scalar = [](const WobblePass& p) {
        kernels::DampBodyWobbleScalar(p);
        return 0;
    };
    const auto wide = [](const WobblePass& p) {
        DampBodyWobble(p);
        return 0;
    };
    ExpectSameOnEveryTarget<int>(make, scalar, wide);
}

}  // namespace
}  // namespace jw::softbody

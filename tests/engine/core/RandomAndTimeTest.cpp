/*
 * Checks the bounds and repeatability of Random, and how Time turns frame lengths into fixed
 * steps. The time tests count FixedUpdate calls on a component while feeding the engine chosen
 * frame lengths.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace jw::test {
namespace {

TEST(RandomTest, IntegerRangeExcludesTheUpperEndFloatRangeIncludesBoth) {
    Engine engine;
    Random::InitState(1);
    bool sawMin = false, sawMaxMinusOne = false;
    // With three possible values, 2000 draws make missing 2 or 4 practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawMin |= v == 2;
        sawMaxMinusOne |= v == 4;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(RandomTest, SameSeedSameSequence) {
    Engine engine;
    Random::InitState(42);
    const int a = Random::Range(0, 1000000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

struct FixedCounter : Component {
    JW_COMPONENT(FixedCounter)
public:
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime reads as the fixed step, not the frame's length.
        seenDelta = Time::deltaTime();
    }
};

TEST(TimeTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    Engine engine;
    auto* counter = engine.scenes().CreateScene("t").CreateGameObject("c")->AddComponent<FixedCounter>();
    engine.Frame(0.0f);  // Start
    // Ten frames of 0.01 s add up to 0.1 s, which holds five steps of 0.02 s.
    for (int i = 0; i < 10; ++i) engine.Frame(0.01f);
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine.Frame(0.01f);
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.01f);
}

TEST(TimeTest, ALongStallRunsABoundedNumberOfFixedSteps) {
    Engine engine;
    auto* counter = engine.scenes().CreateScene("t").CreateGameObject("c")->AddComponent<FixedCounter>();
    engine.Frame(0.0f);
    // Unbounded, 5 s would need 250 steps of 0.02 s.
    engine.Frame(5.0f);  // clamped, then capped
    EXPECT_LE(counter->fixed, engine.time().maxFixedStepsPerFrame);
}

}  // namespace
}  // namespace jw::test

/*
 * Drives particle systems in two ways: Simulate steps one directly with an exact time, while
 * Frame() runs it through the engine, where transforms, activation and the time scale take part.
 * Most tests share a helper that configures a short burst and plays it. They then check births,
 * ageing, stopping and clearing through the particle count and the state of single particles.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace jw::render::testing {
namespace {

class ParticleSystemTest : public RenderFixture {
protected:
    // Equal minimum and maximum lifetimes remove the random spread, so the particles of a burst
    // die together. Emission lasts 0.2 s and life 0.5 s, which leaves a span where the system
    // emits nothing but still plays.
    ParticleSystem* Burst(GameObject* go, int count) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->settings().burstCount = count;
        ps->settings().lifetimeMin = ps->settings().lifetimeMax = 0.5f;
        ps->settings().duration = 0.2f;
        ps->Play();
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstIsBornOnceAndStopsPlayingWhenItsLastParticleDies) {
    auto* ps = Burst(Make("Merge", {1, 2, 3}), 30);
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 30u);
    EXPECT_TRUE(ps->isPlaying());
    // Brings the total to 0.21 s: past the 0.2 s of emission, well before the 0.5 s of life.
    for (int i = 0; i < 20; ++i) ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 30u) << "no second burst within one cycle";
    EXPECT_FALSE(ps->isEmitting());
    // Another 0.4 s makes 0.61 s in total, so the last particle has died and playing ends with it.
    for (int i = 0; i < 40; ++i) ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheLifeCurves) {
    auto* ps = Burst(Make("Merge"), 1);
    ps->settings().sizeMin = ps->settings().sizeMax = 0.4f;
    ps->settings().sizeEnd = 0.5f;
    ps->settings().colorStart = {1, 0, 0, 1};
    ps->settings().colorEnd = {0, 0, 1, 0};
    // A zero step lets the burst be born at age 0; the next step then ages it by exactly 0.25 s.
    ps->Simulate(0.0f);
    ps->Simulate(0.25f);  // halfway through a 0.5 s life
    const Particle& p = ps->simulation().particles().at(0);
    // sizeEnd is a factor on the starting size: 0.4 shrinks towards 0.4 * 0.5 = 0.2, so halfway it
    // is 0.3.
    EXPECT_NEAR(ps->simulation().SizeOf(p), 0.3f, 1e-5f);
    EXPECT_NEAR(ps->simulation().ColorOf(p).r, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->simulation().ColorOf(p).a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, TrailEmitsAlongThePathItsParentTook) {
    GameObject* copy = Make("Copy", {0, 0, 0});
    auto* trail = Make("Trail", {}, copy)->AddComponent<ParticleSystem>();
    trail->settings().looping = true;
    trail->settings().rateOverDistance = 10.0f;
    // With no speed and no radius a particle stays where it was born, so its position records the
    // path. The long life and high cap keep any from vanishing before the count.
    trail->settings().speedMin = trail->settings().speedMax = 0.0f;
    trail->settings().shapeRadius = 0.0f;
    trail->settings().lifetimeMin = trail->settings().lifetimeMax = 5.0f;
    trail->settings().maxParticles = 1000;
    Frame();  // enabled with playOnAwake: playing from where it stands
    EXPECT_TRUE(trail->isPlaying());
    EXPECT_EQ(trail->particleCount(), 0u) << "a trail that has not moved leaves nothing";

    for (int i = 1; i <= 3; ++i) {
        copy->transform().SetPosition({static_cast<float>(i), 0, 0});  // one metre a frame
        Frame();
    }
    // Three metres at 10 per metre give 30, with one either way for rounding at the steps.
    EXPECT_NEAR(static_cast<float>(trail->particleCount()), 30.0f, 1.0f);
    for (const Particle& p : trail->simulation().particles()) {
        EXPECT_GE(p.position.x, 0.0f);
        EXPECT_LE(p.position.x, 3.0f);
        EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    }
}

TEST_F(ParticleSystemTest, PausedClockHoldsParticlesAndStopLetsThemFinish) {
    auto* ps = Burst(Make("Merge"), 10);
    // The helper has already called Play(), so the burst does not depend on playOnAwake.
    ps->settings().playOnAwake = false;
    Frame();
    ASSERT_EQ(ps->particleCount(), 10u);
    const float age = ps->simulation().particles()[0].age;
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) Frame();
    // Exact equality: at time scale 0 even a tiny step would change the age. The scale is global,
    // so it is set back to 1 below.
    EXPECT_EQ(ps->simulation().particles()[0].age, age);
    Time::SetTimeScale(1.0f);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 10u) << "stopping keeps the live particles";
    ps->Play();
    // Passing true also removes the live particles, which plain Stop() leaves to finish.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    GameObject* go = Make("Effect");
    auto* ps = Burst(go, 12);
    Frame();
    ASSERT_GT(ps->particleCount(), 0u);
    go->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0u);
    // No Play() call here: activation restarts the system by itself, and the count of 12 shows a
    // fresh burst with nothing left from the first.
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frame();
    EXPECT_EQ(ps->particleCount(), 12u);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsCap) {
    auto* ps = Burst(Make("Merge"), 500);
    // Both sources press against the cap: the burst asks for 500 at once, and the rate adds 1000 *
    // 0.05 = 50 per step while emission lasts.
    ps->settings().maxParticles = 64;
    ps->settings().rateOverTime = 1000.0f;
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
    EXPECT_LE(ps->particleCount(), 64u);
}

}  // namespace
}  // namespace jw::render::testing

/*
 * Checks easing curves at single points, then drives tweens, delays and routines through a real
 * Engine in small fixed steps. The TweenTest fixture holds the engine, a scene and one target, and
 * game time passes only when Run calls Engine::Frame. A test therefore starts its tweens, runs
 * part of their time and compares the state. Because time moves in whole frames, values in
 * mid-flight are compared with a tolerance and runs to the end go a little past it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/tween/Routine.h"
#include "engine/tween/Tween.h"

namespace jw::test {
namespace {
using namespace jw::tween;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, Value) { EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f); }

// The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
// InOutCubic at 0.25 is 4 * 0.25 cubed = 0.0625. The last case passes t = 2 and expects 1, so
// times past the end are clamped; unclamped, the formula would fall back to 0.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f},  // overshoots
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutElastic, 0.0f, 0.0f},
                      EaseCase{Ease::OutElastic, 1.0f, 1.0f}, EaseCase{Ease::OutBack, 1.0f, 1.0f},
                      EaseCase{Ease::OutQuad, 2.0f, 1.0f}));

class TweenTest : public ::testing::Test {
protected:
    void Run(float seconds, float step = 0.01f) {
        // The small margin absorbs rounding in the summed steps, which could otherwise add a
        // frame: Run(0.5f) aims at 50 frames of 0.01 s.
        for (float t = 0; t < seconds - 1e-6f; t += step) engine.Frame(step);
    }
    // Members are initialised in this order, and scene and target are references into the engine,
    // so it has to come first.
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("test");
    Transform& target = scene.CreateGameObject("target")->transform();
};

TEST_F(TweenTest, MovesWithTheDefaultOutQuadAndCompletesOnce) {
    int completions = 0;
    auto h = Move(target, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Run(0.5f);
    // Half way through, OutQuad gives 0.75 of the 10 units.
    EXPECT_NEAR(target.position().x, 7.5f, 0.05f);
    EXPECT_TRUE(h.IsActive());
    Run(0.6f);
    EXPECT_FLOAT_EQ(target.position().x, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    h.Kill();  // harmless when done
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    int completions = 0;
    auto a = Move(target, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.3f);
    a.Kill();
    const float x = target.position().x;
    Run(1.0f);
    EXPECT_FLOAT_EQ(target.position().x, x);
    EXPECT_EQ(completions, 0);

    auto b = Scale(target, {3, 3, 3}, 1.0f).OnComplete([&] { ++completions; });
    // No frame runs between the start and this call, so the final scale and the completion both
    // come from Kill itself.
    b.Kill(true);
    EXPECT_EQ(target.localScale(), glm::vec3(3));
    EXPECT_EQ(completions, 1);
    // A default handle refers to no tween, and both calls on it have to be harmless.
    TweenHandle never;
    EXPECT_FALSE(never.IsActive());
    never.Kill();
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndTimers) {
    bool fired = false;
    Delay(0.5f, [&] { fired = true; });
    Move(target, {1, 0, 0}, 1.0f);
    Run(0.2f);
    const glm::vec3 held = target.position();
    Time::SetTimeScale(0.0f);
    Run(2.0f);
    EXPECT_EQ(target.position(), held);
    EXPECT_FALSE(fired);
    Time::SetTimeScale(1.0f);
    // The delay had 0.2 s behind it when time stopped, and the 2 s of frames at scale 0 added
    // nothing. Another 0.4 s makes 0.6 s, past its 0.5 s.
    Run(0.4f);
    EXPECT_TRUE(fired);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    bool completed = false;
    auto h = Move(target, {1, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    Destroy(&target.gameObject());
    Run(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    target.SetRotation(euler::ToQuat({0, 350, 0}));
    // From 350 to 10 is 20 degrees through 0 but 340 the other way; half of the short way ends at
    // 0, half of the long way at 180.
    Rotate(target, euler::ToQuat({0, 10, 0}), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(target.eulerAngles().y, 0.0f, 0.5f) << "through 0, not through 180";
}

TEST_F(TweenTest, DelayAndFloatTween) {
    float alpha = 1.0f;
    // The value holds at 1 for the 0.5 s delay, then falls to 0 over 0.5 s: 0.25 s into the fall
    // it is 0.5.
    Float([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    Run(0.25f);
    EXPECT_NEAR(alpha, 0.5f, 0.03f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
}

// Stamps the game time at the start and after each wait, so the number of stamps tells how far the
// routine got and the gaps tell how long it waited.
struct Walker : Component {
    JW_COMPONENT(Walker)
public:
    std::vector<float> stamps;
    Routine Walk() {
        stamps.push_back(Time::time());
        co_await WaitSeconds(0.5f);
        stamps.push_back(Time::time());
        co_await WaitSeconds(0.25f);
        stamps.push_back(Time::time());
    }
};

TEST_F(TweenTest, RoutineWaitsGameTimeInARow) {
    auto* w = target.gameObject().AddComponent<Walker>();
    StartRoutine(*w, w->Walk());
    ASSERT_EQ(w->stamps.size(), 1u) << "runs at once up to its first wait";
    Run(1.0f);
    ASSERT_EQ(w->stamps.size(), 3u);
    // A wait can end only on a frame, so it may run over by one 0.01 s step, plus a little
    // rounding.
    EXPECT_NEAR(w->stamps[1] - w->stamps[0], 0.5f, 0.011f);
    EXPECT_NEAR(w->stamps[2] - w->stamps[1], 0.25f, 0.011f);
    EXPECT_EQ(RunningRoutineCount(), 0);
}

TEST_F(TweenTest, RoutineStopsWhenItsOwnerIsDisabledOrDestroyed) {
    auto* w = target.gameObject().AddComponent<Walker>();
    StartRoutine(*w, w->Walk());
    // Disabling ends the routine for good and does not merely pause it: a full second after
    // enabling again there is still only the first stamp.
    w->SetEnabled(false);
    Run(1.0f);
    w->SetEnabled(true);
    Run(1.0f);
    EXPECT_EQ(w->stamps.size(), 1u);

    auto* w2 = scene.CreateGameObject("w2")->AddComponent<Walker>();
    StartRoutine(*w2, w2->Walk());
    Destroy(&w2->gameObject());
    Run(1.0f);
    // The count covers the routine of the disabled walker as well. The destroyed walker is not
    // touched again, as its memory may be gone.
    EXPECT_EQ(RunningRoutineCount(), 0);
}

}  // namespace
}  // namespace jw::test

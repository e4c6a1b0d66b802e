// The camera shake's linear fall, its replacement by a newer shake, the entry point's first-camera
// rule, and the spent-effect deleter.

#include "FeedbackFixture.h"

#include "engine/core/ObjectApi.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/ParticleDeleter.h"
#include "game/feedback/ShakeIt.h"
#include "game/feedback/SlowmoToggler.h"

namespace jw::game::test {
namespace {

// Runs the camera shake, its shared entry point, slow motion and the spent-effect timer in a bare
// scene, and reads the outcome from public fields and references. A shake only stores its power
// and duration; the noise amplitude follows on the frames after it, so a test has to advance the
// engine before it can see one. Destroyed objects are likewise looked at only after time has moved
// on.
class CameraShakeTest : public FeedbackFixture {
protected:
    CameraShake& MakeCamera(const char* name) { return *scene.CreateGameObject(name)->AddComponent<CameraShake>(); }
    static float Gain(const CameraShake& c) { return c.noiseComponent->amplitudeGain; }
};

TEST_F(CameraShakeTest, TheAmplitudeFallsLinearlyFromThePowerToExactlyZero) {
    CameraShake& camera = MakeCamera("Camera");
    camera.Shake(4.0f, 1.0f);
    EXPECT_FLOAT_EQ(Gain(camera), 0.0f) << "Shake itself leaves the amplitude to the next frame";
    engine.Frame(0.25f);
    EXPECT_NEAR(Gain(camera), 3.0f, 1e-4f);
    engine.Frame(0.25f);
    EXPECT_NEAR(Gain(camera), 2.0f, 1e-4f) << "halfway";
    engine.Frame(0.25f);
    EXPECT_NEAR(Gain(camera), 1.0f, 1e-4f);
    // Three frames of 0.25 s and this one make 1.05 s, past the 1 s duration, so the exact zeros
    // show that the overshoot is cut off rather than carried below zero.
    engine.Frame(0.3f);
    EXPECT_EQ(Gain(camera), 0.0f);
    EXPECT_EQ(camera.shakeDurationCurrent, 0.0f);
}

TEST_F(CameraShakeTest, ANewerShakeReplacesTheRunningOne) {
    CameraShake& camera = MakeCamera("Camera");
    camera.Shake(4.0f, 0.7f);  // a merge
    Run(0.2f);
    camera.Shake(1.5f, 0.3f);  // an arrival 0.2 s later
    float highest = 0.0f;
    // 14 frames of 0.02 s cover 0.28 s of the new 0.3 s. The first gives 1.5 * 0.28 / 0.3 = 1.4,
    // inside the bounds below; the old shake would still stand near 4 * 0.48 / 0.7 = 2.7.
    for (int i = 0; i < 14; ++i) {
        engine.Frame(0.02f);
        highest = std::max(highest, Gain(camera));
    }
    EXPECT_LE(highest, 1.5f);
    EXPECT_GT(highest, 1.3f);
    Run(0.04f);
    EXPECT_EQ(Gain(camera), 0.0f) << "0.3 s after the second shake";
}

TEST_F(CameraShakeTest, EntryZeroDecidesWhetherAnythingShakes) {
    GameObject* entryGo = scene.CreateGameObject("Entry");
    auto* entry = entryGo->AddComponent<ShakeIt>();
    CameraShake& a = MakeCamera("A");
    CameraShake& b = MakeCamera("B");
    entry->cameras = {Ref<GameObject>(), &b.gameObject()};
    entry->ShakeCamera(5.0f, 1.5f);
    EXPECT_EQ(b.shakePower, 0.0f) << "an empty entry 0 disables every shake";

    entry->cameras = {&a.gameObject(), &b.gameObject()};
    ShakeIt::instance->ShakeCamera(5.0f, 1.5f);
    EXPECT_EQ(a.shakePower, 5.0f);
    EXPECT_EQ(b.shakePower, 5.0f);

    Destroy(&a.gameObject());
    engine.Frame(0.02f);
    // b still holds 5 from the shake above, so it is reset to tell a new shake from an old value.
    b.shakePower = 0.0f;
    entry->ShakeCamera(3.0f, 0.5f);
    EXPECT_EQ(b.shakePower, 0.0f) << "a destroyed entry 0 counts as empty";
}

TEST_F(CameraShakeTest, SlowMotionStretchesTheShake) {
    CameraShake& camera = MakeCamera("Camera");
    auto* slowmo = scene.CreateGameObject("Slowmo")->AddComponent<SlowmoToggler>();
    slowmo->Slowmo(true);
    slowmo->Slowmo(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    camera.Shake(4.0f, 1.0f);
    Run(2.0f);  // half a second of game time
    EXPECT_NEAR(Gain(camera), 2.0f, 0.1f);
    // One release undoes both requests, so they are not counted.
    slowmo->Slowmo(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CameraShakeTest, ASpentEffectGoesAfterTwoSecondsOrAtOnceWhenAsked) {
    GameObject* burst = scene.CreateGameObject("Burst");
    burst->AddComponent<ParticleDeleter>();
    Ref<GameObject> kept = burst;
    Run(1.9f);
    EXPECT_TRUE(kept);
    Run(0.2f);
    EXPECT_FALSE(kept);

    GameObject* other = scene.CreateGameObject("Other");
    auto* deleter = other->AddComponent<ParticleDeleter>();
    Ref<GameObject> early = other;
    // Only the difference counts, since other tweens may be running.
    const int before = tween::ActiveCount();
    deleter->DestroyParticle();
    EXPECT_EQ(tween::ActiveCount(), before - 1) << "the timer is killed, never completed";
    engine.Frame(0.02f);
    EXPECT_FALSE(early);
}

}  // namespace
}  // namespace jw::game::test

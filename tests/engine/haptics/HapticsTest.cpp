// Presets, the enable flag and the backends, through the recording backend and in an engine.

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/haptics/GamepadRumbleBackend.h"
#include "engine/haptics/HapticClip.h"
#include "engine/haptics/HapticReceiver.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/haptics/JavaClass.h"
#include "engine/haptics/PulseQueue.h"
#include "engine/haptics/RecordingHapticBackend.h"

namespace jw::haptics {
namespace {

// Runs the haptics front end on a clock the test sets by hand and a backend that only records, so
// what would have been played can be read back. The order of the members matters, since they are
// initialised from top to bottom.
class HapticsTest : public ::testing::Test {
protected:
    double now = 10.0;
    // The lambda reads the member at each call, so a test that changes the clock is seen at the
    // next Play or Update.
    Haptics haptics{std::make_unique<RecordingHapticBackend>(), [this] { return now; }};
    // The cast holds because the line above hands over exactly this backend type. The reference is
    // bound once, so it is good only while that backend stays installed.
    RecordingHapticBackend& recorded = static_cast<RecordingHapticBackend&>(haptics.backend());
};

// Takes each preset from its name back to the preset and on to the backend, so a name, parser
// entry or pattern that gets out of step with the others shows up under that preset's trace.
TEST_F(HapticsTest, EachPresetNamePlaysItsOwnPattern) {
    for (HapticPreset preset : kAllHapticPresets) {
        const char* name = HapticPresetName(preset);
        SCOPED_TRACE(name);
        auto parsed = ParseHapticPreset(name);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, preset);
        // Without this the recordings of earlier presets would pile up, and the size check and
        // index 0 below would be wrong from the second preset on.
        recorded.played.clear();
        haptics.Play(*parsed);
        ASSERT_EQ(recorded.played.size(), 1u);
        EXPECT_EQ(recorded.played[0].pattern, HapticPresetPattern(preset));
        EXPECT_EQ(recorded.played[0].at, now);
        EXPECT_GT(recorded.played[0].pattern.Length(), 0.0f);
    }
    // Names are matched exactly: a change of case or an added space is enough to be refused.
    for (const char* other : {"lightimpact", "LIGHTIMPACT", "Light Impact", "", "Explosion"}) {
        EXPECT_FALSE(ParseHapticPreset(other)) << "'" << other << "'";
    }
}

// What each preset should feel like, relative to the others.
TEST_F(HapticsTest, PresetsFeelLikeTheirNames) {
    // The return type is plain auto, so the pulses are copied out and stay valid after the pattern
    // they came from is gone.
    auto pulses = [](HapticPreset p) { return HapticPresetPattern(p).pulses; };
    auto peak = [&](HapticPreset p) {
        float m = 0;
        for (const auto& x : pulses(p)) m = std::max(m, x.intensity);
        return m;
    };
    EXPECT_LT(peak(HapticPreset::LightImpact), peak(HapticPreset::MediumImpact));
    EXPECT_LT(peak(HapticPreset::MediumImpact), peak(HapticPreset::HeavyImpact));
    const auto rigid = pulses(HapticPreset::RigidImpact)[0], soft = pulses(HapticPreset::SoftImpact)[0];
    EXPECT_GT(rigid.sharpness, soft.sharpness);
    EXPECT_LT(rigid.duration, soft.duration);
    EXPECT_LT(peak(HapticPreset::Selection), peak(HapticPreset::LightImpact));
    const auto success = pulses(HapticPreset::Success), warning = pulses(HapticPreset::Warning);
    EXPECT_EQ(success.size(), 2u);
    EXPECT_LT(success[0].intensity, success[1].intensity) << "success rises";
    EXPECT_GT(warning[0].intensity, warning[1].intensity) << "warning falls";
    EXPECT_EQ(pulses(HapticPreset::Failure).size(), 3u);
}

// Covers the three forms of Play: by preset, by clip and by bare pattern.
TEST_F(HapticsTest, TheEnableFlagBlocksEverything) {
    auto clip = HapticClip::Parse(R"({"pulses":[{"time":0,"duration":0.1,"intensity":1}]})", "buzz", "buzz.json");
    HapticPattern pattern{{{0.0f, 0.05f, 0.5f, 0.5f}}};

    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::HeavyImpact);
    haptics.Play(*clip);
    haptics.Play(pattern);
    haptics.Update();
    EXPECT_TRUE(recorded.played.empty());

    haptics.SetEnabled(true);
    haptics.Play(*clip);
    // Exactly one entry shows that the three calls made while disabled were dropped, not held back
    // until the flag came on again.
    ASSERT_EQ(recorded.played.size(), 1u);
    EXPECT_EQ(recorded.played[0].pattern, clip->pattern());
    // The count is compared with its value just before the switch, because the earlier
    // SetEnabled(false) may have added to it.
    const int stopsBefore = recorded.stops;
    haptics.SetEnabled(false);
    EXPECT_EQ(recorded.stops, stopsBefore + 1) << "switching off cuts a vibration short";
}

// Follows the three Failure pulses from a start at 5.0: one is due at once, none by 5.05, and a
// late call at 5.25 returns the other two together. 1 + 0 + 2 accounts for each pulse once and
// leaves the queue empty.
TEST(PulseQueue, HandsOutEachPulseOnceWhenItsTimeComes) {
    PulseQueue queue;
    queue.Start(HapticPresetPattern(HapticPreset::Failure), 5.0);
    EXPECT_EQ(queue.Due(5.0).size(), 1u);
    EXPECT_TRUE(queue.Due(5.05).empty());
    EXPECT_EQ(queue.Due(5.25).size(), 2u);
    EXPECT_TRUE(queue.empty());
    // The emptied queue can be started again, and Clear drops even the pulse that was due at the
    // start; asking four seconds later still gives nothing.
    queue.Start(HapticPresetPattern(HapticPreset::Success), 6.0);
    queue.Clear();
    EXPECT_TRUE(queue.Due(10.0).empty());
}

// Passes with or without a controller attached: the point is that the calls return normally,
// whatever the machine has.
TEST(HapticBackends, WithoutAControllerNothingPlaysAndNothingFails) {
    GamepadRumbleBackend pad;
    pad.Play(HapticPresetPattern(HapticPreset::Success), 0.0);
    pad.Update(0.2);
    pad.Stop();
    if (!pad.hasController()) SUCCEED() << "no game controller attached";
}

TEST(JavaBridge, PlatformClassesSayTheyAreNotAvailableOffAndroid) {
    // The constructor and the field read share one try block, so the error may come from either.
    try {
        JavaClass version("android.os.Build$VERSION");
        version.GetStaticIntField("SDK_INT");
        ADD_FAILURE() << "opened an Android class off Android";
    } catch (const JavaBridgeError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("android.os.Build$VERSION"), std::string::npos) << what;
        EXPECT_NE(what.find("not available"), std::string::npos) << what;
    }
}

// A backend that notes the clock each frame hands it.
class ClockProbe : public HapticBackend {
public:
    const char* name() const override { return "probe"; }
    void Play(const HapticPattern&, double now) override { plays.push_back(now); }
    void Stop() override {}
    void Update(double now) override { updates.push_back(now); }
    std::vector<double> plays, updates;
};

TEST(HapticsInEngine, TheReceiverSetsTheGlobalFlagAndPulsesRunOnUnscaledTime) {
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("test");
    // The probe is now owned by the service; the returned reference keeps its concrete type, which
    // is how its two lists can be read below.
    auto& probe = engine.Service<Haptics>().UseBackend(std::make_unique<ClockProbe>());
    auto* receiver = scene.CreateGameObject("haptics")->AddComponent<HapticReceiver>();
    auto* other = scene.CreateGameObject("other")->AddComponent<HapticReceiver>();

    EXPECT_TRUE(receiver->hapticsEnabled()) << "on until the game's switch says otherwise";
    receiver->SetHapticsEnabled(false);
    EXPECT_FALSE(other->hapticsEnabled()) << "one flag for the whole library";
    engine.Service<Haptics>().Play(HapticPreset::Success);
    EXPECT_TRUE(probe.plays.empty());
    receiver->SetHapticsEnabled(true);

    Time::SetTimeScale(0.0f);
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    // The time scale is global, so it is put back before the assertion, which could leave the test
    // early and hand a paused clock to later tests.
    Time::SetTimeScale(1.0f);
    ASSERT_EQ(probe.updates.size(), 2u);
    // Two frames of 0.1 give two updates 0.1 apart although the scale was 0; a scaled clock would
    // show a difference of 0.
    EXPECT_NEAR(probe.updates[1] - probe.updates[0], 0.1, 1e-6) << "the game's pause does not hold a vibration";

    ComponentRegistry& registry = engine.registry();
    // The service and its frame updates were already at work before this call; what is checked
    // after it is that the component can be found by name.
    Install(engine);
    EXPECT_TRUE(registry.Has("HapticReceiver"));
}

}  // namespace
}  // namespace jw::haptics

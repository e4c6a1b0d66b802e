// The vibration facade: the API-level gate, the preset names, and the stored switch.

#include "FeedbackFixture.h"

#include "engine/core/ObjectApi.h"
#include "engine/storage/Prefs.h"
#include "game/feedback/HapticOnAnimPreset.h"
#include "game/feedback/PlayHaptic.h"

namespace jw::game::test {
namespace {

// Builds a haptics facade the way a scene would and reads what reached the fixture's recording
// backend. A preset request passes the level gate, is turned from a name into a pattern, and is
// played only while the service's global flag is on. The level is read in Start, so MakeFacade
// runs one frame before it hands the facade out. Stored settings are shared through
// Prefs::Instance, which is why they are emptied before each test.
class PlayHapticTest : public FeedbackFixture {
protected:
    PlayHapticTest() { storage::Prefs::Instance().DeleteAll(); }

    // A facade as a scene would hold it; `checkApi` asks the platform for its API level at start.
    PlayHaptic& MakeFacade(int minApi, bool checkApi = false) {
        GameObject* go = scene.CreateGameObject("Haptics");
        // The object stays inactive while its fields are set, so that start-up code sees the
        // receiver, the minimum and the flag already in place.
        go->SetActive(false);
        auto* receiver = go->AddComponent<haptics::HapticReceiver>();
        auto* facade = go->AddComponent<PlayHaptic>();
        facade->hapticReceiver = receiver;
        facade->minApiForHaptics = minApi;
        SetCheckApi(*facade, checkApi);
        go->SetActive(true);
        engine.Frame(0.02f);  // Start reads the level
        return *facade;
    }

    // Reflect hands the facade's fields to the visitor by name and reference, and the bool
    // overload writes the one that matches. The using declaration keeps the base's other Visit
    // overloads from being hidden by the override.
    static void SetCheckApi(PlayHaptic& facade, bool value) {
        // The flag is an editor field; set it the way a scene file does.
        struct Setter : FieldPicker {
            using FieldPicker::Visit;
            bool value;
            void Visit(const char* name, bool& v) override {
                if (std::string(name) == "_checkApiLvl") v = value;
            }
        } setter;
        setter.value = value;
        facade.Reflect(setter);
    }

    std::size_t Played() const { return haptic->played.size(); }
    // Needs at least one played pattern, since back() on an empty container is undefined.
    const haptics::HapticPattern& Last() const { return haptic->played.back().pattern; }
};

TEST_F(PlayHapticTest, TheGateLetsThroughFromTheMinimumLevelUp) {
    struct Case {
        int minApi;
        bool plays;
    };
    for (const Case c : {Case{0, true}, Case{99, true}, Case{100, true}, Case{101, false}}) {
        SCOPED_TRACE(c.minApi);
        PlayHaptic& facade = MakeFacade(c.minApi);
        EXPECT_EQ(facade.apiLvl, 100) << "without the check the level is taken as 100";
        // The record grows across the cases, so each one compares with its own starting count.
        const std::size_t before = Played();
        facade.PlayHapticPreset("Success");
        EXPECT_EQ(Played() - before, c.plays ? 1u : 0u);
        Destroy(&facade.gameObject());
        engine.Frame(0.02f);
        // Cleared by hand so that the next facade does not start with the previous one still
        // registered.
        PlayHaptic::instance = nullptr;
    }
}

TEST_F(PlayHapticTest, APlatformWithoutTheBridgeLeavesLevelZeroAndDropsGatedHaptics) {
    // A minimum of 1 is the lowest that level 0 fails.
    PlayHaptic& facade = MakeFacade(1, /*checkApi=*/true);
    EXPECT_EQ(facade.apiLvl, 0);
    facade.PlayHapticPreset("HeavyImpact");
    EXPECT_EQ(Played(), 0u);
    // The scene-event preset tests the same gate first.
    auto* anim = facade.gameObject().AddComponent<HapticOnAnimPreset>();
    anim->preset = "Success";
    anim->PlayHapticPreset();
    EXPECT_EQ(Played(), 0u);
}

TEST_F(PlayHapticTest, OnlyExactPresetNamesPickTheirPatternOthersAreALightTap) {
    using haptics::HapticPreset;
    struct Case {
        const char* name;
        HapticPreset preset;
    };
    const Case cases[] = {
        {"Selection", HapticPreset::Selection},
        {"Success", HapticPreset::Success},
        {"Warning", HapticPreset::Warning},
        {"Failure", HapticPreset::Failure},
        {"LightImpact", HapticPreset::LightImpact},
        {"MediumImpact", HapticPreset::MediumImpact},
        {"HeavyImpact", HapticPreset::HeavyImpact},
        {"RigidImpact", HapticPreset::RigidImpact},
        {"SoftImpact", HapticPreset::SoftImpact},
        {"success", HapticPreset::LightImpact},
        {"", HapticPreset::LightImpact},
        {"Boom", HapticPreset::LightImpact},
    };
    PlayHaptic& facade = MakeFacade(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        facade.PlayHapticPreset(c.name);
        ASSERT_FALSE(haptic->played.empty());
        EXPECT_EQ(Last(), haptics::HapticPresetPattern(c.preset));
    }
}

TEST_F(PlayHapticTest, TheSwitchFlipsTheStoredSettingAndTheGlobalFlag) {
    PlayHaptic& facade = MakeFacade(0);
    auto& prefs = storage::Prefs::Instance();
    auto& service = engine.Service<haptics::Haptics>();
    EXPECT_FALSE(prefs.HasKey("is_vibro_on"));

    EXPECT_FALSE(facade.OnOffHaptics()) << "a fresh install counts as on, so the first flip turns it off";
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs.GetInt("is_vibro_on", -1), 0);
    EXPECT_FALSE(service.enabled());
    // The minimum level is 0 here, so the gate is open and only the flag can stop the pattern.
    facade.PlayHapticPreset("Success");
    EXPECT_EQ(Played(), 0u) << "the library plays nothing while the flag is off";

    EXPECT_TRUE(facade.OnOffHaptics());
    EXPECT_EQ(prefs.GetInt("is_vibro_on", -1), 1);
    EXPECT_TRUE(service.enabled());

    // The flag on with the stored value off still counts as on.
    prefs.SetInt("is_vibro_on", 0);
    // The previous flip left the service's flag on, so this one goes to off.
    EXPECT_FALSE(facade.OnOffHaptics());
    EXPECT_EQ(prefs.GetInt("is_vibro_on", -1), 0);
}

}  // namespace
}  // namespace jw::game::test

// The feedback entry points that only scene events call: each bound in a scene file the way a
// button's click is, with its arguments (two floats for a shake, an object for a camera), and each
// doing what it says when the event runs.

#include <nlohmann/json.hpp>

#include "FeedbackFixture.h"
#include "SceneParts.h"

#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/ShakeIt.h"
#include "game/feedback/SmoothSurroudings.h"

namespace jw::game::test {
namespace {

using nlohmann::json;

// Writes a scene as JSON in which each feedback call sits in the event of its own key shortcut,
// loads it through the scene loader, and fires the calls one by one by method name. A call thus
// goes from text to a resolved target, method and arguments, and the tests look at the sounds,
// volume and shakes that come out. These names become both the AudioManager's sound list and the
// quiet clips behind it.
const char* const kSounds[] = {"trap_player_hit_0",
                               "trap_player_hit_1",
                               "trap_player_hit_2",
                               "other_enemy_hit_1",
                               "other_enemy_hit_2",
                               "other_enemy_hit_3",
                               "player_happy_0",
                               "player_happy_1",
                               "player_happy_2",
                               "player_happy_3",
                               "forest"};

class SceneEventsTest : public FeedbackFixture {
protected:
    // Order matters here: the component types, the UI module and the clips are in place before
    // LoadText, because the scene text refers to them by name.
    SceneEventsTest() {
        RegisterGameTypes(engine.registry());
        ui::Install(engine);
        json sounds = json::array();
        for (const char* name : kSounds) {
            parts::RegisterQuietClip(std::string("events_") + name, name);
            // The sound "forest" plays "asset:audio/events_forest", the clip registered just
            // above. Looping keeps a sound playing until it is stopped, so Playing can still count
            // it after a long Run.
            sounds.push_back({{"name", name}, {"clip", std::string("asset:audio/events_") + name}, {"loop", true}});
        }
        // CamA comes before CamB and is the only entry of the ShakeIt list, and the last test
        // depends on both.
        json objects = {
            parts::Services(sounds, {{"type", "ShakeIt"}, {"fields", {{"cameras", {"CamA"}}}}}),
            {{"name", "CamA"}, {"components", {{{"type", "CameraShake"}}}}},
            {{"name", "CamB"}, {"components", {{{"type", "CameraShake"}}}}},
            {{"name", "Shaker"}, {"components", {{{"type", "ShakeCamera"}}}}},
        };
        // One key shortcut per bound call, named by its method.
        for (const json& call : Calls()) {
            // Fire finds the object by this name, so a method may appear only once in Calls.
            objects.push_back(
                {{"name", call.at("_method")},
                 {"components", {{{"type", "KeyShortcut"}, {"fields", {{"_onPressed", {{"_calls", {call}}}}}}}}}});
        }
        assets::SceneFile::LoadText(scene, json{{"objects", objects}}.dump(), "events.json");
    }
    // The static pointers outlive the scene, so they are cleared before the next test builds its
    // own.
    ~SceneEventsTest() override {
        AudioManager::instance = nullptr;
        ShakeIt::instance = nullptr;
    }

    // _method is a component type and a method, and _target names the scene object holding that
    // component. Arguments sit in typed slots: ShakeCamera takes its power from _float and its
    // duration from _float2.
    static json Calls() {
        return {
            {{"_target", "Services"}, {"_method", "AudioManager.SoundPlayerHit"}},
            {{"_target", "Services"}, {"_method", "AudioManager.SoundEnemyHit"}},
            {{"_target", "Services"}, {"_method", "AudioManager.SoundPlayerHappy"}},
            {{"_target", "Services"}, {"_method", "AudioManager.SoundsDelay"}, {"_float", 0.5}},
            {{"_target", "Services"}, {"_method", "SmoothSurroudings.CheckLvlAndPlaySound"}, {"_string", "forest"}},
            {{"_target", "Services"}, {"_method", "ShakeIt.ShakeCamera"}, {"_float", 4.0}, {"_float2", 0.7}},
            {{"_target", "Services"}, {"_method", "ShakeIt.SetCamera"}, {"_object", "CamB"}},
            {{"_target", "Shaker"}, {"_method", "ShakeCamera.ShakeIt"}, {"_float", 1.5}, {"_float2", 0.3}},
        };
    }

    GameObject& Find(const std::string& path) {
        GameObject* go = scene.Find(path);
        if (!go) throw std::runtime_error("no " + path);
        return *go;
    }
    // Runs the event bound to `method`, after checking that every call in it resolves.
    void Fire(const std::string& method) {
        auto* shortcut = Find(method).GetComponent<ui::KeyShortcut>();
        // ADD_FAILURE does not stop the test, so all problems of the event are reported before it
        // is invoked.
        for (const std::string& problem : shortcut->onPressed().Problems()) ADD_FAILURE() << method << ": " << problem;
        shortcut->onPressed().Invoke(shortcut);
    }
    int Playing(const std::string& prefix) {
        int n = 0;
        // rfind with position 0 only tries a match at the start, so "player_hit_" would not count
        // "trap_player_hit_0".
        for (const Sound& s : AudioManager::instance->sounds)
            if (s.name.rfind(prefix, 0) == 0 && s.source->isPlaying()) ++n;
        return n;
    }
    CameraShake& Camera(const std::string& name) { return *Find(name).GetComponent<CameraShake>(); }
};

TEST_F(SceneEventsTest, TheThrottledSoundsAndTheMutePlayFromABoundEvent) {
    for (const char* prefix : {"trap_player_hit_", "other_enemy_hit_", "player_happy_"}) EXPECT_EQ(Playing(prefix), 0);
    Fire("AudioManager.SoundPlayerHit");
    Fire("AudioManager.SoundEnemyHit");
    Fire("AudioManager.SoundPlayerHappy");
    Fire("AudioManager.SoundPlayerHit");  // inside its one-second window: dropped
    for (const char* prefix : {"trap_player_hit_", "other_enemy_hit_", "player_happy_"})
        EXPECT_EQ(Playing(prefix), 1) << prefix;

    auto& device = engine.Service<audio::AudioDevice>();
    Fire("AudioManager.SoundsDelay");
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(device.masterVolume(), 1.0f) << "for the half second bound";
}

TEST_F(SceneEventsTest, TheAmbientLevelTypeCallChangesTheTrackFromABoundEvent) {
    Fire("SmoothSurroudings.CheckLvlAndPlaySound");
    Run(2.1f);
    EXPECT_EQ(AudioManager::instance->GetComponent<SmoothSurroudings>()->soundPlaying, "forest");
    EXPECT_EQ(Playing("forest"), 1);
}

TEST_F(SceneEventsTest, BothShakeEntriesTakeAPowerAndADurationAndTheEntryTakesANewCamera) {
    Fire("ShakeIt.ShakeCamera");
    EXPECT_FLOAT_EQ(Camera("CamA").shakePower, 4.0f);
    EXPECT_FLOAT_EQ(Camera("CamA").shakeDurationBase, 0.7f);

    Fire("ShakeIt.SetCamera");
    EXPECT_EQ(ShakeIt::instance->cameras.at(0).Get(), &Find("CamB"));
    Fire("ShakeIt.ShakeCamera");
    EXPECT_FLOAT_EQ(Camera("CamB").shakePower, 4.0f) << "the camera it was given";

    // ShakeCamera looks up its camera apart from the ShakeIt list, whose entry 0 is CamB by now.
    // CamA still holds 4 and 0.7 from the first call, so the new values must come from this one.
    Fire("ShakeCamera.ShakeIt");
    EXPECT_FLOAT_EQ(Camera("CamA").shakePower, 1.5f) << "the first camera shake in the scene";
    EXPECT_FLOAT_EQ(Camera("CamA").shakeDurationBase, 0.3f);
}

}  // namespace
}  // namespace jw::game::test

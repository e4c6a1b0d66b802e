#pragma once
// The player's engine, headless and silent, on a data directory of the test's own, with a scene the
// test builds in code. RestartApp quits and starts the app again on the same directory, the way a
// player closing and reopening the game would.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AllAnalytics.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/PlayHaptic.h"

namespace jw::game::test {

// Sets one reference field, by its editor name, the way a scene file would.
inline void SetRef(Component& component, const std::string& field, const Object* target) {
    struct Setter final : FieldPicker {
        using FieldPicker::Visit;
        std::string name;
        ObjectId id;
        bool found = false;
        void Visit(const char* n, RefField& f) override {
            if (name == n) *f.id = id, found = true;
        }
    } setter;
    setter.name = field;
    setter.id = target ? target->Id() : ObjectId{};
    component.Reflect(setter);
    ASSERT_TRUE(setter.found) << component.TypeName() << " has no reference field " << field;
}

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        dataDir = Paths::DataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        StartApp();
    }
    ~ShellFixture() override { QuitApp(); }

    void StartApp() {
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dataDir));
        engine = std::make_unique<Engine>();
        engine->SetRenderingEnabled(false);
        app::InstallEngine(*engine, {.audio = false});
        haptic = &engine->Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());
        scene = &engine->scenes().CreateScene("shell");
        engine->scenes().SetActiveScene(*scene);
        Time::SetTimeScale(1.0f);
    }
    void QuitApp() {
        engine->ApplicationQuit();
        engine.reset();
        // Single instances of the closed app must not answer for objects of the next one.
        AudioManager::instance = nullptr;
        PlayHaptic::instance = nullptr;
        AllAnalytics::instance = nullptr;
    }
    void RestartApp() {
        QuitApp();
        StartApp();
    }
    // A scene load in single mode, done at once: the open scene goes, an empty one replaces it.
    void LoadFreshScene() {
        engine->scenes().UnloadScene(*scene);
        scene = &engine->scenes().CreateScene("shell-next");
        engine->scenes().SetActiveScene(*scene);
    }

    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine->Frame(dt);
    }

    // An inactive object, so the test can set fields before its components wake.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = scene->CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go->SetActive(false);
        return *go;
    }

    PlayHaptic& MakeHaptics() {
        GameObject& go = Make("Haptics");
        auto* receiver = go.AddComponent<haptics::HapticReceiver>();
        auto* facade = go.AddComponent<PlayHaptic>();
        facade->hapticReceiver = receiver;
        go.SetActive(true);
        return *facade;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    haptics::RecordingHapticBackend* haptic = nullptr;
};

}  // namespace jw::game::test

/*
 * Gives each test its own engine with an active scene, and loads JSON text into that scene under
 * the file name "test.json".
 */
#pragma once
// An engine with the fixture types and assets registered, templates read from tests/engine/assets/data.

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "FixtureTypes.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Scene.h"

namespace jw::test {

class LoaderFixture : public ::testing::Test {
protected:
    LoaderFixture() {
        RegisterFixtureTypes(engine.registry());
        RegisterFixtureAssets(assets::AssetRegistry::Get());
        assets::TemplateLibrary::Get().SetDirectory(DataDir() / "templates");
        engine.scenes().SetActiveScene(scene);
        // The journal is a static shared by all tests in the process, so entries from an earlier
        // test have to go.
        Journal().clear();
    }

    static std::filesystem::path DataDir() { return JW_ASSETS_TEST_DATA; }
    std::vector<GameObject*> Load(std::string_view text) {
        return assets::SceneFile::LoadText(scene, text, "test.json");
    }

    Engine engine;
    // Declared after engine because its initialiser uses it.
    Scene& scene = engine.scenes().CreateScene("test");
};

}  // namespace jw::test

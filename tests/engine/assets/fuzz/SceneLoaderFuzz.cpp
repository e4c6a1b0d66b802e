// libFuzzer target over the scene and template loader. Every input is read both as a scene file and
// as a template file with components that use every kind of reflected field. Whatever the bytes,
// the loader must either build the file or throw LoadError: any other exception, a crash, a
// sanitizer report, a leak or a hang fails the run. A file that loads must also print and load
// back to the same scene, and its template must clone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "FixtureTypes.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneDump.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"

namespace {

using namespace jw;

void CheckPrintsBack(Engine& engine, Scene& scene) {
    const std::string printed = assets::SceneDump::Scene(scene);
    Scene& again = engine.scenes().CreateScene("again");
    assets::SceneFile::LoadText(again, printed, "printed.json");  // a LoadError here escapes: a failure
    if (assets::SceneDump::Scene(again) != printed) {
        spdlog::set_level(spdlog::level::info);
        spdlog::critical("a loaded scene printed and loaded back differs:\n{}\n---\n{}", printed,
                         assets::SceneDump::Scene(again));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    test::RegisterFixtureTypes(engine.registry());
    test::RegisterFixtureAssets(assets::AssetRegistry::Get());
    assets::TemplateLibrary::Get().SetDirectory(JW_ASSETS_TEST_DATA "/templates");
    Scene& scene = engine.scenes().CreateScene("fuzz");
    engine.scenes().SetActiveScene(scene);

    bool loaded = false;
    try {
        assets::SceneFile::LoadText(scene, text, "fuzz.json");
        loaded = true;
    } catch (const assets::LoadError&) {}
    if (loaded) CheckPrintsBack(engine, scene);

    Scene& dormant = engine.scenes().CreateDormantScene("fuzz-template");
    GameObject* root = nullptr;
    try {
        root = &assets::SceneFile::LoadTemplateText(dormant, text, "fuzz.json");
    } catch (const assets::LoadError&) {}
    if (root) Instantiate(*root);
    engine.Frame(0.02f);
    return 0;
}

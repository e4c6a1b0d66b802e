/*
 * Sets up a game without a window in a fixed order: an emptied data folder, Prefs and Analytics on
 * it, then an engine with rendering off and the game's modules installed. The two lookups let a
 * bench find a scene by its path and tell when the start screen accepts a press.
 */
#include "HeadlessGame.h"

#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"

namespace jw::bench {

HeadlessGame::HeadlessGame(const std::filesystem::path& dataDir, int solverThreads) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Paths::SetDataDir(dataDir);
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dataDir));
    analytics::AnalyticsOptions analyticsOptions;
    analyticsOptions.dataDir = dataDir;
    analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(analyticsOptions));

    _engine = std::make_unique<Engine>();
    _engine->SetRenderingEnabled(false);
    app::InstallEngine(*_engine, {.audio = false, .solverThreads = solverThreads});
    input::Screen::Get().SetSize(540, 960);
}

HeadlessGame::~HeadlessGame() {
    // Quitting comes first, while the engine and the Analytics instance both still exist, so code
    // that runs on the way out can still report.
    _engine->ApplicationQuit();
    _engine.reset();
    analytics::Analytics::SetInstance(nullptr);
}

int HeadlessGame::SceneIndex(std::string_view path) const {
    const auto& list = _engine->scenes().buildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == path) return static_cast<int>(i);
    return -1;
}

bool HeadlessGame::PlayButtonLive(Scene& scene) {
    // A missing object or a missing Button component gives false, so this can be asked in any
    // scene.
    GameObject* play = scene.Find("Canvas/Screens/Start/Card/Play");
    auto* button = play ? play->GetComponent<ui::Button>() : nullptr;
    return button && button->IsInteractable();
}

}  // namespace jw::bench

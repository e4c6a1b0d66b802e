#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include <spdlog/spdlog.h>

#include "app/EngineSetup.h"
#include "app/SavedState.h"
#include "app/SessionRecording.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/AppLoop.h"
#include "engine/render/RenderService.h"
#include "engine/replay/Recorder.h"
#include "game/bot/Autoplay.h"
#include "game/levels/LevelManager.h"
#include "game/levels/checker/LevelChecker.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#include "engine/storage/FileOps.h"
#endif

namespace jw::app {
namespace {

// The soft-body solver's threads: as asked; else one in the browser (no threads there) and for
// headless runs (tests and bots run many games side by side); else up to four, half the cores,
// so the window's frame keeps a core for itself and the driver.
int SolverThreads(const Options& options) {
    if (options.threads > 0) return options.threads;
#ifdef __EMSCRIPTEN__
    return 1;
#else
    if (options.headless) return 1;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 2), 1, 4);
#endif
}

// The first scene: --scene-file, else --scene N, else build index 0. An empty scene when there is no build list, so
// a fresh checkout without content still opens its window.
bool OpenFirstScene(Engine& engine, int requested, const std::string& file) {
    SceneManager& scenes = engine.scenes();
    if (!file.empty()) {
        try {
            scenes.LoadScenePathNow(file);
        } catch (const std::exception& e) {
            spdlog::error("{}", e.what());
            return false;
        }
        return true;
    }
    const int index = requested >= 0 ? requested : 0;
    if (index >= scenes.sceneCountInBuildSettings()) {
        if (requested >= 0) {
            spdlog::error("--scene {}: the build list has {} scenes", requested, scenes.sceneCountInBuildSettings());
            return false;
        }
        scenes.SetActiveScene(scenes.CreateScene("empty"));
        return true;
    }
    try {
        scenes.LoadSceneNow(index);
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return false;
    }
    return true;
}

}  // namespace

int RunApp(const Options& options) {
    if (options.version) {
        std::printf("%s\n", BuildVersion().c_str());
        return 0;
    }
    if (!options.replay.empty()) return RunReplay(options);
    Paths::SetDataDir(options.dataDir);
    Log::Init(Paths::DataDir());
    spdlog::info("data directory: {}", Paths::DataDir().string());
    spdlog::info("content directory: {}, generated assets: {}", Paths::ContentDir().string(),
                 Paths::GeneratedDir().string());

#ifdef __EMSCRIPTEN__
    // In the browser main() returns before the first frame and the page calls the loop from then
    // on: the saved state, the engine and the loop live as long as the page does.
    SavedState& saved = *new SavedState(Paths::DataDir(), options.collector);
    Engine& engine = *new Engine;
    storage::FileOps::SetAfterSystemSync(&platform::WebPage::PersistData);
#else
    // Before the engine, so it outlives every component that saves on its way out.
    SavedState saved(Paths::DataDir(), options.collector);
    Engine engine;
#endif
    Random::InitState(options.seed);
    InstallEngine(engine, {.audio = !options.headless, .solverThreads = SolverThreads(options)});
    // Tools that need the engine but no window: the level checker, then the bot's set-up.
    if (options.checkLevels) return game::LevelChecker::Run(*options.checkLevels, std::cout);
    if (options.autoplay &&
        !game::Autoplay::InstallFromFlags(engine, options.levels, options.mechanic, options.botTrace))
        return 64;
    if (options.safeArea) {
        const glm::ivec4 r = *options.safeArea;
        input::Screen::Get().SetSafeAreaOverride(input::PixelRect{static_cast<float>(r.x), static_cast<float>(r.y),
                                                                  static_cast<float>(r.z), static_cast<float>(r.w)});
    }

    platform::LoopOptions loop;
    loop.headless = options.headless;
    loop.frames = options.frames;
    loop.screenshot = options.screenshot;
    loop.window.width = options.width;
    loop.window.height = options.height;
    loop.window.fullscreen = options.fullscreen;
#ifdef __EMSCRIPTEN__
    platform::AppLoop& app = *new platform::AppLoop(engine, loop);
    app.onBeforeFrame = [] { platform::WebPage::UpdateSafeArea(); };
#else
    platform::AppLoop app(engine, loop);
#endif
    app.onPauseChanged = [&engine, &saved](bool paused) {
        engine.Service<audio::AudioDevice>().SetPaused(paused);
        engine.Service<replay::Recorder>().NotePause(paused);
        // A game in the background may be stopped without another word: what it has is put on disk now.
        if (paused) saved.Flush();
    };
    app.onWindowReady = [] {
        if (!render::RenderService::Get().InitOnCurrentContext())
            spdlog::error("no usable OpenGL: nothing will be drawn");
    };
    app.onScreenshot = [](const std::string& path) {
        std::string error;
        const bool ok = render::RenderService::Get().SaveScreenshot(path, &error);
        if (!ok) spdlog::error("{}", error);
        return ok;
    };
    app.onShutdown = [] { render::RenderService::Get().Shutdown(); };
    // The first scene lays itself out on enable; give it the window's size before the window
    // exists (the platform corrects it once the drawable size is known).
    input::Screen::Get().SetSize(options.width, options.height);
#ifdef __EMSCRIPTEN__
    platform::WebPage::SizeScreenToPage();
#endif
    if (options.level >= 0) game::LevelManager::StartNextAt(options.level);
    StartRecording(engine, options);
    if (!OpenFirstScene(engine, options.scene, options.sceneFile)) return 1;
    const int code = app.Run();
    FinishRecording(engine);
    return code;
}

}  // namespace jw::app

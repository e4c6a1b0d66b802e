/*
 * Copies a session's start conditions into a recording and later runs the game again from them.
 * StartRecording takes seed, scene, level, window and safe area from the flags; RunReplay takes
 * seed, window and safe area from the recording instead, and only headless, screenshot and hash
 * interval from its own flags. Recorder and replayer are both reached as services of the engine,
 * so neither may be used after it is gone.
 */
#include "app/SessionRecording.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include <spdlog/spdlog.h>

#include "app/EngineSetup.h"
#include "app/SavedState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/AppLoop.h"
#include "engine/render/RenderService.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/RecordingReader.h"
#include "engine/replay/Replayer.h"
#include "engine/replay/StateHash.h"

#include "BuildVersion.h"

namespace jw::app {
namespace {

// An empty value stays empty, so a session without a safe area sets no rectangle of its own.
std::optional<input::PixelRect> SafeAreaOf(const std::optional<glm::ivec4>& r) {
    if (!r) return std::nullopt;
    return input::PixelRect{static_cast<float>(r->x), static_cast<float>(r->y), static_cast<float>(r->z),
                            static_cast<float>(r->w)};
}

}  // namespace

std::string BuildVersion() { return JW_BUILD_VERSION; }

void StartRecording(Engine& engine, const Options& options) {
    replay::SessionInfo info;
    info.buildVersion = BuildVersion();
    info.seed = options.seed;
    info.sceneIndex = options.scene;
    info.sceneFile = options.sceneFile;
    info.level = options.level;
    info.window = {options.width, options.height};
    info.safeArea = options.safeArea;
    replay::Recorder::Options recorder;
    recorder.file = options.record;
    recorder.crashFolder = Paths::DataDir() / "replays";
    // A scene file wins and gives -1; otherwise an unset scene (-1) becomes 0, and --scene 3 stays
    // 3. info.sceneIndex keeps the flag as given.
    const int index = options.sceneFile.empty() ? (options.scene >= 0 ? options.scene : 0) : -1;
    engine.Service<replay::Recorder>().Start(info, recorder, index, options.sceneFile);
}

void FinishRecording(Engine& engine) {
    if (auto* recorder = engine.FindService<replay::Recorder>()) recorder->Finish();
}

int RunReplay(const Options& options) {
    replay::Recording recording;
    try {
        recording = replay::RecordingReader::ReadFile(options.replay);
    } catch (const replay::ReplayFileError& e) {
        std::fprintf(stderr, "jellyword: --replay '%s': %s\n", options.replay.c_str(), e.what());
        // Differs from the 1 returned when Begin throws, so a caller can tell an unreadable file
        // from one that could not be started.
        return 65;
    }
    // A replay never touches the player's saves: its stored values live in a folder of its own.
    const auto dir = std::filesystem::temp_directory_path() / ("jellyword-replay-" + std::to_string(::getpid()));
    // Passing ec keeps a failed removal from throwing; a folder left under the same process id is
    // emptied first.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Paths::SetDataDir(dir);
    Log::Init(dir);
    int code = 1;
    {
        // Set up and taken down around the engine in the same order as a game's own.
        SavedState saved(dir);
        // Declared after saved, so it is destroyed first, while Prefs and Analytics still exist.
        Engine engine;
        Random::InitState(recording.info.seed);
        InstallEngine(engine, {.audio = !options.headless});
        for (const std::string& w :
             replay::Replayer::Warnings(recording, BuildVersion(), replay::StateHash::Get().PartNames())) {
            spdlog::warn("--replay: {}", w);
            std::cout << "replay: warning: " << w << "\n";
        }
        input::Screen::Get().SetSafeAreaOverride(SafeAreaOf(recording.info.safeArea));

        platform::LoopOptions loop;
        loop.headless = options.headless;
        loop.platformInput = false;
        loop.screenshot = options.screenshot;
        loop.window.width = recording.info.window.x;
        loop.window.height = recording.info.window.y;
        replay::Replayer& replayer = engine.Service<replay::Replayer>();
        try {
            // The recording is moved away here: warnings, safe area and window size have to be
            // read from it before this call.
            replayer.Begin(std::move(recording), std::cout, options.hashEvery);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "jellyword: --replay '%s': %s\n", options.replay.c_str(), e.what());
            return 1;
        }
        // The recording's length decides when the loop ends; --frames has no say in a replay.
        loop.frames = static_cast<long>(replayer.frameCount());
        platform::AppLoop app(engine, loop);
        app.frameDelta = [&replayer] { return replayer.BeforeFrame(); };
        app.onWindowReady = [] {
            if (!render::RenderService::Get().InitOnCurrentContext())
                spdlog::error("no usable OpenGL: nothing will be drawn");
        };
        app.onScreenshot = [](const std::string& path) {
            return render::RenderService::Get().SaveScreenshot(path, nullptr);
        };
        app.onShutdown = [] { render::RenderService::Get().Shutdown(); };
        const int loopCode = app.Run();
        // A loop error takes precedence, and Finish is then not called.
        code = loopCode != 0 ? loopCode : replayer.Finish();
    }
    // Runs after the block has closed, when the background writer has stopped and the folder's
    // lock is released.
    std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace jw::app

#include "app/App.h"

#include <cstdio>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/platform/AppLoop.h"

namespace jw::app {

int RunApp(const Options& options) {
    Paths::SetDataDir(options.dataDir);
    Log::Init(Paths::DataDir());
    spdlog::info("data directory: {}", Paths::DataDir().string());

    Engine engine;
    Random::InitState(options.seed);
    engine.scenes().CreateScene("main");

    platform::LoopOptions loop;
    loop.headless = options.headless;
    loop.frames = options.frames;
    loop.screenshot = options.screenshot;
    loop.window.width = options.width;
    loop.window.height = options.height;
    loop.window.fullscreen = options.fullscreen;
    platform::AppLoop app(engine, loop);
    engine.AddSystem(FramePhase::Render, 0, "placeholder", [&app] {
        const auto size = app.window()->drawableSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.36f, 0.72f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    });
    return app.Run();
}

}  // namespace jw::app

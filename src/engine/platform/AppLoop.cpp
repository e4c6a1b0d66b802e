#include "engine/platform/AppLoop.h"

#include <cstdio>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/input/Screen.h"
#include "engine/platform/InputFeed.h"

namespace jw::platform {

AppLoop::AppLoop(Engine& engine, LoopOptions options) : _engine(engine), _options(std::move(options)) {}

AppLoop::~AppLoop() = default;

void AppLoop::SetPaused(bool paused) {
    if (_paused == paused || _fixedStep) return;  // headless and offscreen runs never pause
    _paused = paused;
    spdlog::info(paused ? "paused: window hidden or app in the background" : "resumed");
    if (onPauseChanged) onPauseChanged(paused);
}

void AppLoop::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) SetPaused(false);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && _window) _window->ToggleFullscreen();
            break;
        default:
            break;
    }
    if (_feed && _options.platformInput) _feed->Handle(e);
    if (onEvent) onEvent(e);
}

int AppLoop::Run() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    if (!_options.headless) {
        try {
            _window = std::make_unique<Window>(_options.window);
        } catch (const std::exception& e) {
            std::fprintf(stderr,
                         "jellyword: %s\n"
                         "  There is no display to open the game's window on. Run it on a desktop, or use\n"
                         "    jellyword --headless --frames N             (no window, for tests and bots)\n"
                         "    SDL_VIDEODRIVER=offscreen jellyword --screenshot out.png --frames N\n",
                         e.what());
            return 2;
        }
        _feed = std::make_unique<InputFeed>(_window.get());
        _feed->UpdateScreenSize();
        if (onWindowReady) onWindowReady();
    } else {
        // Headless runs lay the game out as on the default window.
        input::Screen::Get().SetSize(_options.window.width, _options.window.height);
    }
    _fixedStep = _options.headless || _window->offscreen();
    _engine.SetRenderingEnabled(_window != nullptr);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    while (!_quit && !_engine.quitRequested() && (_options.frames < 0 || frame < _options.frames)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (_paused) {
            // Nothing advances; wake up for the event that brings the window back.
            if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float measured = _fixedStep ? kFixedFrame : static_cast<float>(static_cast<double>(now - last) / frequency);
        const float dt = frameDelta ? frameDelta() : measured;
        last = now;
        if (onBeforeFrame) onBeforeFrame();
        _engine.Frame(dt);
        ++frame;
        const bool lastFrame = _options.frames >= 0 && frame >= _options.frames;
        if (_window) {
            if (lastFrame && !_options.screenshot.empty() && onScreenshot) {
                if (!onScreenshot(_options.screenshot)) spdlog::error("screenshot '{}' was not written", _options.screenshot);
            }
            _window->Swap();
        }
    }
    if (_window && !_options.screenshot.empty() && _options.frames < 0 && onScreenshot) onScreenshot(_options.screenshot);
    _engine.ApplicationQuit();
    if (onShutdown) onShutdown();
    _feed.reset();
    _window.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return 0;
}

}  // namespace jw::platform

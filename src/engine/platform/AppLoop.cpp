#include "engine/platform/AppLoop.h"

#include <cstdio>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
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
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                SetPaused(true);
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
    if (const int code = Begin(); code != 0) return code;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls one frame per display refresh after main has returned,
    // so whatever the loop uses must outlive main (the app keeps it for the page's lifetime).
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* loop = static_cast<AppLoop*>(self);
            if (loop->Step()) return;
            emscripten_cancel_main_loop();
            loop->End();
        },
        this, 0, 0);
    return 0;
#else
    while (Step()) {}
    return End();
#endif
}

int AppLoop::Begin() {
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
    _last = SDL_GetPerformanceCounter();
    return 0;
}

bool AppLoop::Step() {
    // In a page only the page going away (SDL_QUIT) ends the loop; a quit the game asks for (the
    // bot done) leaves it on its last frame.
    const bool quitRequested = kCanQuit && _engine.quitRequested();
    if (_quit || quitRequested || (_options.frames >= 0 && _frame >= _options.frames)) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (_paused) {
#ifndef __EMSCRIPTEN__
        // Nothing advances; wake up for the event that brings the window back.
        if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
#endif
        _last = SDL_GetPerformanceCounter();
        return true;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const float measured = _fixedStep ? kFixedFrame : static_cast<float>(static_cast<double>(now - _last) / frequency);
    const float dt = frameDelta ? frameDelta() : measured;
    _last = now;
    if (onBeforeFrame) onBeforeFrame();
    _engine.Frame(dt);
    ++_frame;
    const bool lastFrame = _options.frames >= 0 && _frame >= _options.frames;
    if (_window) {
        if (lastFrame && !_options.screenshot.empty()) TakeScreenshot();
        _window->Swap();
    }
    return true;
}

void AppLoop::TakeScreenshot() {
    _screenshotTried = true;
    _screenshotWritten = onScreenshot && onScreenshot(_options.screenshot);
}

int AppLoop::End() {
    // Without a frame count (or when the game quit before it) the picture is of the frame it quit on.
    if (_window && !_options.screenshot.empty() && !_screenshotTried) TakeScreenshot();
    int exitCode = 0;
    if (!_options.screenshot.empty() && !_screenshotWritten) {
        // A caller that asked for a picture and got none must not read success.
        spdlog::error("screenshot '{}' was not written{}", _options.screenshot,
                      _window ? "" : ": --headless draws nothing; use SDL_VIDEODRIVER=offscreen without --headless");
        exitCode = 1;
    }
    _engine.ApplicationQuit();
    if (onShutdown) onShutdown();
    _feed.reset();
    _window.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return exitCode;
}

}  // namespace jw::platform

#pragma once
// The application's frame loop: platform events, one engine frame, present. A window uses the
// real frame time; headless and offscreen runs advance a fixed 1/60 s per frame as fast as the
// machine allows, so they replay exactly. While the window is minimised or the app is in the
// background the loop stops advancing game time, and the clock does not jump when it comes back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

union SDL_Event;

namespace jw::platform {

class InputFeed;

struct LoopOptions {
    bool headless = false;      // no window, no GL
    long frames = -1;           // stop after this many frames; -1 = until quit
    std::string screenshot;     // PNG of the last frame, if set
    bool platformInput = true;  // false: the window's input is not fed to the game (a replay feeds it)
    WindowOptions window;
};

class AppLoop {
public:
    AppLoop(Engine& engine, LoopOptions options);
    ~AppLoop();

    // Opens the window (unless headless) and runs until quit or the frame budget. Returns the
    // process exit code: 2 when there is no display to open a window on, 1 when a screenshot was
    // asked for and not written.
    int Run();

    // Hooks the app fills in; the platform knows none of the modules behind them.
    std::function<void()> onWindowReady;                        // GL is current: make GPU resources
    std::function<void(const SDL_Event&)> onEvent;              // every platform event, after the input feed
    std::function<void()> onBeforeFrame;                        // after events, before the engine frame
    std::function<void(bool paused)> onPauseChanged;            // sound pauses with the game
    std::function<bool(const std::string& path)> onScreenshot;  // reads back the frame just drawn
    std::function<void()> onShutdown;                           // before the window goes
    std::function<float()> frameDelta;  // each frame's time step, instead of the clock (a replay)

    Window* window() const { return _window.get(); }
    bool fixedTimeStep() const { return _fixedStep; }
    static constexpr float kFixedFrame = 1.0f / 60.0f;
    // Whether the game can end itself. A page cannot close its own tab: there a quit asked for
    // leaves the game on its last frame, and nothing should offer the player a quit.
#ifdef __EMSCRIPTEN__
    static constexpr bool kCanQuit = false;
#else
    static constexpr bool kCanQuit = true;
#endif

private:
    // Run() is these three: Begin opens the window, Step runs one frame (false once the loop is
    // over), End closes down. A browser calls Step from its own frame loop.
    int Begin();
    bool Step();
    int End();
    void TakeScreenshot();
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool paused);

    Engine& _engine;
    LoopOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<InputFeed> _feed;
    bool _fixedStep = true;
    bool _paused = false;
    bool _quit = false;
    std::uint64_t _last = 0;  // performance counter at the last frame
    long _frame = 0;
    bool _screenshotTried = false;
    bool _screenshotWritten = false;
};

}  // namespace jw::platform

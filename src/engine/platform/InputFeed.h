#pragma once
// Turns SDL's events into the input module's pointer, keys and screen size. SDL reports y from the
// top in window points; the game works in drawable pixels from the bottom left.

union SDL_Event;

namespace jw::platform {

class Window;

class InputFeed {
public:
    explicit InputFeed(const Window* window) : _window(window) {}
    void Handle(const SDL_Event& e);
    // Keeps the screen size current (a resize, fullscreen, a DPI change).
    void UpdateScreenSize();

private:
    const Window* _window;
    float _pixelsPerPoint = 1.0f;
};

}  // namespace jw::platform

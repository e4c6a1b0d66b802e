#pragma once
// The game's window and its OpenGL context (3.3 core on desktop, ES 3.0 on phones and the web).
// Resizable and high-DPI aware: sizes are in drawable pixels, which is what the renderer and the
// pointer use.

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace jw::platform {

struct WindowOptions {
    std::string title = "Jellyword";
    int width = 540;  // portrait by default
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Throws std::runtime_error when there is no display or no suitable GL.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const;
    void ToggleFullscreen();
    bool fullscreen() const { return _fullscreen; }
    void Swap();
    SDL_Window* handle() const { return _window; }
    // True when SDL renders without a display (SDL_VIDEODRIVER=offscreen).
    bool offscreen() const { return _offscreen; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _fullscreen = false;
    bool _offscreen = false;
};

}  // namespace jw::platform

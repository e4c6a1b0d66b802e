/*
 * Owns SDL's video subsystem, one window and its OpenGL context, acquired in that order by the
 * constructor and released in reverse by the destructor. A constructor that throws never gets its
 * destructor run, so each failure path first releases what was already taken.
 */
#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace jw::platform {

Window::Window(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    _offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // SDL falls back to its offscreen driver when it finds no display; only take that when it
    // was asked for, otherwise a player would get a window nobody can see.
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (_offscreen && !(wanted && std::strcmp(wanted, "offscreen") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display found (neither X11 nor Wayland answered)");
    }

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // The GL attributes have to be set before SDL_CreateWindow, which uses them to choose the
    // window's pixel format. Android and the browser get an ES 3.0 context, other platforms a 3.3
    // core one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed, the drawable can hold more pixels than the window has points, so
    // options.width and drawableSize() may differ.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!_window) {
        // Copied before the cleanup, because further SDL calls may overwrite the error text.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + error);
    }
    _fullscreen = options.fullscreen;
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create an OpenGL 3.3 context: " + error);
    }
    // Offscreen runs never wait for a display refresh, even with vsync asked for.
    SDL_GL_SetSwapInterval(options.vsync && !_offscreen ? 1 : 0);
    spdlog::info("window {}x{} on '{}', GL {} ({})", options.width, options.height, driver ? driver : "?",
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

Window::~Window() {
    // The context goes before its window, and both go before the video subsystem they depend on.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    // Desktop fullscreen keeps the display's current mode and stretches the window over it; 0
    // returns to a normal window.
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace jw::platform

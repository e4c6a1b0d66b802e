#pragma once
// A hidden SDL window with a current GL context for tests and benches (SDL's offscreen driver,
// which runs on Mesa's software rasteriser through EGL). `ok()` is false when the machine has no
// GL at all; visual tests then skip.

#include <string>

#include <SDL.h>

namespace jw::render::testing {

class OffscreenGl {
public:
    // gles: ask for an OpenGL ES 3.0 context instead of desktop 3.3 core.
    OffscreenGl(int width, int height, bool gles = false) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            _error = SDL_GetError();
            return;
        }
        _sdl = true;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("jw-render-test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) {
            _error = SDL_GetError();
            return;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            _error = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(_window, _context);
        SDL_GL_SetSwapInterval(0);
    }
    ~OffscreenGl() {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return _context != nullptr; }
    const std::string& error() const { return _error; }
    void Swap() { SDL_GL_SwapWindow(_window); }

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::string _error;
};

}  // namespace jw::render::testing

/*
 * Translates SDL events into calls on the shared Input object, converting positions on the way.
 * UpdateScreenSize() stores the drawable size in Screen and the pixel ratio here, and Handle()
 * relies on both, so it has to run before the first pointer event and again whenever the window's
 * size changes. Touches are taken from finger events, and the mouse events SDL makes out of them
 * are dropped.
 */
#include "engine/platform/InputFeed.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"

namespace jw::platform {
namespace {

input::Key MapKey(SDL_Keycode code) {
    using input::Key;
    // These three ranges rely on Key listing its letters, digits and function keys in the same
    // unbroken order as SDL: SDLK_c lies 2 after SDLK_a, so it maps to Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // Android's back button
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

}  // namespace

void InputFeed::UpdateScreenSize() {
    if (!_window) return;
    const glm::ivec2 pixels = _window->drawableSize();
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(_window->handle(), &pointsW, &pointsH);
    // 1600 pixels across 800 points gives 2. A width of zero falls back to 1 rather than dividing
    // by it, and the horizontal ratio serves both axes.
    _pixelsPerPoint = pointsW > 0 ? static_cast<float>(pixels.x) / static_cast<float>(pointsW) : 1.0f;
    input::Screen::Get().SetSize(pixels.x, pixels.y);
}

void InputFeed::Handle(const SDL_Event& e) {
    auto& in = input::Input::Get();
    // Read afresh for each event, since a resize may have changed it since the last one; the flip
    // to a bottom-left origin depends on it.
    const float height = static_cast<float>(input::Screen::Get().height());
    const auto fromMouse = [&](int x, int y) {
        return input::Input::FromTopLeft(static_cast<float>(x) * _pixelsPerPoint,
                                         static_cast<float>(y) * _pixelsPerPoint, height);
    };
    const float width = static_cast<float>(input::Screen::Get().width());
    // SDL gives finger positions as fractions of the window, so they scale by the pixel size and
    // not by _pixelsPerPoint: x = 0.25 on a width of 800 is pixel 200.
    const auto fromFinger = [&](float x, float y) { return input::Input::FromTopLeft(x * width, y * height, height); };

    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) in.MouseMoved(fromMouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events below carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Left is 0 and right is 1; the middle button and any extra side buttons all share 2.
            in.MouseButton(e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                 : 2,
                           e.type == SDL_MOUSEBUTTONDOWN, fromMouse(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            in.FingerDown(static_cast<std::int64_t>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            in.FingerMoved(static_cast<std::int64_t>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            in.FingerUp(static_cast<std::int64_t>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key reports a single press. Keys without a mapping
            // are still passed on, as Key::Unknown.
            if (!e.key.repeat) in.KeyChanged(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.FocusLost();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) in.FocusGained();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) in.MouseLeft();
            // SDL can send both events for one resize; the second update then just stores the same
            // values again.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenSize();
            break;
        default:
            break;
    }
}

}  // namespace jw::platform

#include "engine/input/Screen.h"

#include <algorithm>

namespace jw::input {

void Screen::SetSize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

PixelRect Screen::safeArea() const {
    const PixelRect whole{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    const std::optional<PixelRect>& chosen = _override ? _override : _device;
    if (!chosen) return whole;
    const float x0 = std::clamp(chosen->x, 0.0f, whole.width);
    const float y0 = std::clamp(chosen->y, 0.0f, whole.height);
    const float x1 = std::clamp(chosen->x + chosen->width, 0.0f, whole.width);
    const float y1 = std::clamp(chosen->y + chosen->height, 0.0f, whole.height);
    // A rectangle off the screen would squeeze the interface to nothing; show all of it instead.
    if (!(x1 > x0) || !(y1 > y0)) return whole;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace jw::input

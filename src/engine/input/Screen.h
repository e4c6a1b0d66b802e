#pragma once
// The screen the game draws on, in pixels: its size and its safe area (the part no notch, camera
// cut-out or rounded corner covers), both with the origin at the bottom left. The platform keeps
// the size current; the device's safe area comes from the platform on phones, and on desktop it
// is the whole window unless a rectangle was given (the --safe-area flag) to try notch layouts.

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace jw::input {

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Screen final : public EngineService {
public:
    explicit Screen(Engine&) {}
    static Screen& Get() { return Engine::Get().Service<Screen>(); }

    // Sizes below one pixel are taken as one, so nothing divides by zero.
    void SetSize(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    glm::ivec2 size() const { return {_width, _height}; }

    // What the device reports (phones); nullopt = the whole screen.
    void SetDeviceSafeArea(std::optional<PixelRect> area) { _device = area; }
    // A rectangle to pretend with (the --safe-area flag); wins over the device's. nullopt clears it.
    void SetSafeAreaOverride(std::optional<PixelRect> area) { _override = area; }

    // The override, else the device's, else the whole screen; always cut to the screen, and the
    // whole screen again when what is left is empty.
    PixelRect safeArea() const;

private:
    int _width = 540;
    int _height = 960;
    std::optional<PixelRect> _device;
    std::optional<PixelRect> _override;
};

}  // namespace jw::input

#pragma once
// The 2D pass the UI draws through, in pixels with the origin at the bottom left. Calls are
// recorded in order (the UI walks its hierarchy, so record order is draw order) and drawn after
// the world; with no GL they are still recorded, which lets UI code be checked headless.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"

namespace jw::render {

class Texture;

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    ScreenRect Intersect(const ScreenRect& other) const;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

class ScreenPass {
public:
    enum class Kind { Rect, Sprite, Text };

    struct Command {
        Kind kind = Kind::Rect;
        ScreenRect rect;
        glm::vec4 color{1.0f};
        float radius = 0.0f;    // rounded corners, pixels
        float softness = 1.0f;  // edge blur, pixels (1 = antialiased edge)
        const Texture* texture = nullptr;
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // sprite: u0, v0, u1, v1
        Font* font = nullptr;
        std::string text;
        TextStyle style;
        std::optional<ScreenRect> clip;
    };

    // Starts a frame of the given size in pixels; forgets last frame's commands.
    void Begin(int width, int height);

    void FillRect(const ScreenRect& rect, const glm::vec4& color);
    void FillRoundedRect(const ScreenRect& rect, float radius, const glm::vec4& color, float softness = 1.0f);
    // uv: u0, v0, u1, v1 within the texture, v up.
    void DrawSprite(const ScreenRect& rect, const Texture& texture, const glm::vec4& color,
                    const glm::vec4& uv = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Places the text inside `box` by the style's alignment (left/centre/right, top/middle/bottom;
    // baseline sits on the box's bottom edge).
    void DrawText(Font& font, std::string_view text, const ScreenRect& box, const TextStyle& style,
                  const glm::vec4& color);

    // Clips every later call to the rectangle (intersected with any clip already pushed).
    void PushClip(const ScreenRect& rect);
    void PopClip();

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<Command>& commands() const { return _commands; }

    // Where DrawText puts the layout's origin inside the box.
    static glm::vec2 TextAnchor(const ScreenRect& box, const TextStyle& style);

private:
    Command& Add(Kind kind, const ScreenRect& rect, const glm::vec4& color);

    int _width = 0;
    int _height = 0;
    std::vector<Command> _commands;
    std::vector<ScreenRect> _clips;
};

}  // namespace jw::render

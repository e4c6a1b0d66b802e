/*
 * Records 2D drawing calls as a flat list of commands, without touching the GPU. Each command
 * carries its own copy of the clip in force when it was recorded, so whoever replays the list
 * needs no clip stack. Begin must start each frame, since it is what empties the list.
 */
#include "engine/render/ScreenPass.h"

#include <algorithm>

namespace jw::render {

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    const float x0 = std::max(x, o.x);
    const float y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width);
    const float y1 = std::min(y + height, o.y + o.height);
    // Rectangles that do not overlap give zero size, never a negative one: spans 0 to 10 and 20 to
    // 30 yield x 20 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ScreenPass::Begin(int width, int height) {
    _width = width;
    _height = height;
    _commands.clear();
    // Clears leftover clips as well, so a push without its pop cannot carry into the next frame.
    _clips.clear();
}

// The returned reference is good only until the next Add, which may reallocate the list.
ScreenPass::Command& ScreenPass::Add(Kind kind, const ScreenRect& rect, const glm::vec4& color) {
    Command& c = _commands.emplace_back();
    c.kind = kind;
    c.rect = rect;
    c.color = color;
    if (!_clips.empty()) c.clip = _clips.back();
    return c;
}

void ScreenPass::FillRect(const ScreenRect& rect, const glm::vec4& color) { Add(Kind::Rect, rect, color); }

void ScreenPass::FillRoundedRect(const ScreenRect& rect, float radius, const glm::vec4& color, float softness) {
    Command& c = Add(Kind::Rect, rect, color);
    c.radius = std::max(0.0f, radius);
    c.softness = std::max(1.0f, softness);
}

void ScreenPass::DrawSprite(const ScreenRect& rect, const Texture& texture, const glm::vec4& color,
                            const glm::vec4& uv) {
    Command& c = Add(Kind::Sprite, rect, color);
    // Only the address is kept, so the texture must outlive the replay of this pass. The same
    // holds for the font in DrawText, whereas the text is copied.
    c.texture = &texture;
    c.uv = uv;
}

void ScreenPass::DrawText(Font& font, std::string_view text, const ScreenRect& box, const TextStyle& style,
                          const glm::vec4& color) {
    if (text.empty()) return;
    Command& c = Add(Kind::Text, box, color);
    c.font = &font;
    c.text.assign(text);
    c.style = style;
}

void ScreenPass::PushClip(const ScreenRect& rect) {
    // Storing the intersection means the top entry alone describes the full nested clip.
    _clips.push_back(_clips.empty() ? rect : _clips.back().Intersect(rect));
}

void ScreenPass::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

// With y up, a box at y 10 and height 20 gives 30 for Top, 20 for Middle and 10 for any other
// alignment.
glm::vec2 ScreenPass::TextAnchor(const ScreenRect& box, const TextStyle& style) {
    glm::vec2 p(box.x, box.y);
    if (style.hAlign == HAlign::Center) p.x += box.width * 0.5f;
    else if (style.hAlign == HAlign::Right) p.x += box.width;
    if (style.vAlign == VAlign::Top) p.y += box.height;
    else if (style.vAlign == VAlign::Middle) p.y += box.height * 0.5f;
    return p;
}

}  // namespace jw::render

/*
 * Draws an image in one of three ways: the sprite if its texture is there, else a rounded or a
 * plain rectangle, each in the tinted colour.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/ScreenPass.h"

namespace jw::ui {
namespace {

render::ScreenRect ToScreen(const Rect& r) { return {r.min.x, r.min.y, r.width(), r.height()}; }

// The largest rectangle of the texture's proportions that fits, centred.
Rect FitAspect(const Rect& r, float aspect) {
    // The negated tests also turn away a NaN aspect, and a flat rectangle never reaches the
    // division below.
    if (!(aspect > 0.0f) || !(r.height() > 0.0f)) return r;
    glm::vec2 size = r.size();
    // A square texture in 200 by 100 compares 2 with 1, so the width shrinks to 100.
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    const glm::vec2 c = r.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace

void Image::Draw(const DrawContext& context) const {
    const glm::vec4 color = DrawColor(context.alpha);
    if (color.a <= 0.0f || context.rect.width() <= 0.0f || context.rect.height() <= 0.0f) return;
    if (const render::Texture* texture = _sprite.Get()) {
        Rect r = context.rect;
        if (_preserveAspect && texture->height() > 0)
            r = FitAspect(r, static_cast<float>(texture->width()) / static_cast<float>(texture->height()));
        context.pass.DrawSprite(ToScreen(r), *texture, color);
    } else if (_cornerRadius > 0.0f) {
        // The radius becomes pixels and stops at half the shorter side: 30 pixels in a 100 by 40
        // rectangle draws as 20.
        const float radius =
            std::min(_cornerRadius * context.scaleFactor, 0.5f * std::min(context.rect.width(), context.rect.height()));
        context.pass.FillRoundedRect(ToScreen(context.rect), radius, color);
    } else {
        context.pass.FillRect(ToScreen(context.rect), color);
    }
}

}  // namespace jw::ui

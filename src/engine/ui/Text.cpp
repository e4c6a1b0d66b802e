/*
 * Turns a label's fields into a layout style and hands text, box, style and colour to the screen
 * pass. Draw gives up before touching the pass when there would be nothing to show; Style can also
 * be called by itself, so it cleans its own inputs.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenPass.h"

namespace jw::ui {

render::TextStyle Text::Style(float scaleFactor, float boxWidthPixels) const {
    render::TextStyle style;
    // Canvas units become pixels here: size 48 at a scale of 0.5 gives 24.
    style.size = std::max(0.0f, _fontSize) * scaleFactor;
    // The nine anchors form a 3 by 3 grid in enum order. MiddleRight is 5, so 5 % 3 = 2 is the
    // right column and 5 / 3 = 1 the middle row. A value outside 0 to 8 is centred both ways.
    // Reordering TextAnchor would break this.
    const int a = static_cast<int>(_alignment);
    const int column = (a >= 0 && a <= 8) ? a % 3 : 1;
    const int row = (a >= 0 && a <= 8) ? a / 3 : 1;
    style.hAlign = column == 0 ? render::HAlign::Left : column == 1 ? render::HAlign::Center : render::HAlign::Right;
    style.vAlign = row == 0 ? render::VAlign::Top : row == 1 ? render::VAlign::Middle : render::VAlign::Bottom;
    style.maxWidth = _wrap ? std::max(0.0f, boxWidthPixels) : 0.0f;
    style.lineSpacing = std::isfinite(_lineSpacing) && _lineSpacing > 0.0f ? _lineSpacing : 1.0f;
    return style;
}

void Text::Draw(const DrawContext& context) const {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (_text.empty() || !(_fontSize > 0.0f)) return;
    render::Font* font = _font ? _font.Get() : context.defaultFont;
    if (!font) return;
    const glm::vec4 color = DrawColor(context.alpha);
    if (color.a <= 0.0f) return;
    const Rect& r = context.rect;
    context.pass.DrawText(*font, _text, {r.min.x, r.min.y, r.width(), r.height()},
                          Style(context.scaleFactor, r.width()), color);
}

}  // namespace jw::ui

/*
 * Turns the screen size into the canvas scale, and draws by building a fresh UiTree for this one
 * canvas on each call and painting it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPass.h"
#include "engine/ui/UiTree.h"

namespace jw::ui {

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    // Negated comparisons also catch NaN, so log2 below gets only positive ratios.
    if (!(_referenceResolution.x > 0.0f) || !(_referenceResolution.y > 0.0f)) return 1.0f;
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return 1.0f;
    const float byWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / _referenceResolution.y);
    const float m = std::isfinite(_matchWidthOrHeight) ? std::clamp(_matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Reference 1080 × 1920, screen 2160 × 1920, match 0.5: the logs are 1 and 0, the blend 0.5,
    // the scale about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

float Canvas::scaleFactor() const { return ScaleFactor(glm::vec2(input::Screen::Get().size())); }

void Canvas::BuildDrawList(render::ScreenPass& pass, render::Font* defaultFont) const {
    UiTree tree;
    tree.AddCanvas(*this, glm::vec2(input::Screen::Get().size()));
    UiPass::Paint(tree, pass, defaultFont);
}

void Canvas::OnEnable() { EventSystem::Get(); }

}  // namespace jw::ui

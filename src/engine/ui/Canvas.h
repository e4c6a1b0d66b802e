#pragma once
// The root of a screen-space interface. It fills the screen and scales with it from a reference
// resolution: matching the width (0), the height (1) or a blend between them, so a layout made
// for 1080 × 1920 keeps its proportions on any window. Its descendants draw in hierarchy order.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::render {
class Font;
class ScreenPass;
}  // namespace jw::render

namespace jw::ui {

class Canvas final : public Component {
    JW_COMPONENT(Canvas)

public:
    glm::vec2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }

    // Canvas units to pixels. The blend is taken on a log scale, so matching halfway on a screen
    // twice as wide and half as tall as the reference gives 1, not 1.25.
    float ScaleFactor(glm::vec2 screenSize) const;
    float scaleFactor() const;  // for the current screen
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / scaleFactor(); }

    // Records this canvas's graphics, in hierarchy order; text without a font of its own uses
    // `defaultFont` (none: such text is skipped).
    void BuildDrawList(render::ScreenPass& pass, render::Font* defaultFont) const;

    // A canvas brings the event system to life, so a scene with an interface needs no set-up.
    void OnEnable() override;

    void Reflect(FieldVisitor& v) override {
        v.Field("_referenceResolution", _referenceResolution);
        v.Field("_matchWidthOrHeight", _matchWidthOrHeight);
    }

private:
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace jw::ui

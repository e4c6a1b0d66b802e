/*
 * Multiplies colour by tint, clamps each channel to 0..1, then fades alpha.
 */
#include "engine/ui/Graphic.h"

namespace jw::ui {

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 c = glm::clamp(_color * _tint, glm::vec4(0.0f), glm::vec4(1.0f));
    c.a *= groupAlpha;
    return c;
}

}  // namespace jw::ui

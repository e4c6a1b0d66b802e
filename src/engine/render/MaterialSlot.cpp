/*
 * Resolves a slot's colour and exposes its stored state to a field visitor.
 */
#include "engine/render/MaterialSlot.h"

#include "engine/core/Reflect.h"

namespace jw::render {

glm::vec4 MaterialSlot::color() const {
    if (_hasColor) return _color;
    return _material ? _material->color() : glm::vec4(1.0f);
}

void MaterialSlot::Reflect(FieldVisitor& v) {
    v.Field("_material", _material);
    // Visited beside the colour, so a white override stays distinct from none.
    v.Field("_hasColor", _hasColor);
    v.Field("_color", _color);
}

}  // namespace jw::render

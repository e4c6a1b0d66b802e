/*
 * Exposes the two shadow flags to a field visitor by name.
 */
#include "engine/render/Renderer.h"

namespace jw::render {

void Renderer::Reflect(FieldVisitor& v) {
    v.Field("_castShadows", _castShadows);
    v.Field("_receiveShadows", _receiveShadows);
}

}  // namespace jw::render

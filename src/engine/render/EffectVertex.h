#pragma once
// The vertex of everything drawn as camera-facing quads in the world: particles, line ribbons
// and glyphs of world labels.

#include <glm/glm.hpp>

namespace jw::render {

struct EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

}  // namespace jw::render

#pragma once
// Turns a polyline in world space into a flat ribbon that always faces the camera: two vertices
// per point, pushed apart across the line in the plane facing the eye, with width and colour
// interpolated from the first point to the last.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/EffectVertex.h"

namespace jw::render {

struct RibbonStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
};

class RibbonBuilder {
public:
    // Appends the ribbon's vertices and triangle indices; fewer than two distinct points add nothing.
    static void Build(const glm::vec3* points, std::size_t count, const RibbonStyle& style,
                      const glm::vec3& eye, std::vector<EffectVertex>& vertices,
                      std::vector<std::uint32_t>& indices);
};

}  // namespace jw::render

#pragma once
// Turns a polyline in world space into a flat ribbon that always faces the camera: two vertices
// per point, pushed apart across the line in the plane facing the eye, with width and colour
// interpolated from the first point to the last. Widths have a floor in pixels, so a thin line far
// from the eye still reads on a small screen, and the line can end in a square dot that marks
// where it stops.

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
    float minPixelWidth = 0.0f;  // the narrowest the ribbon is drawn, in pixels; 0: no floor
    float endCapPixels = 0.0f;   // side of the dot on the last point, in pixels; 0: no dot
};

class RibbonBuilder {
public:
    // Appends the ribbon's vertices and triangle indices; fewer than two distinct points add nothing.
    // `metresPerPixel` is the world size of one pixel at one metre from the eye (2 tan(fov / 2) over
    // the viewport's height); 0 leaves the pixel sizes of the style unused.
    static void Build(const glm::vec3* points, std::size_t count, const RibbonStyle& style, const glm::vec3& eye,
                      std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices,
                      float metresPerPixel = 0.0f);
};

}  // namespace jw::render

#pragma once
// Triangulates a flat face bounded by closed polygons (outer boundaries and holes, odd winding)
// with the GLU tessellator, then evens out and divides its triangles (FaceRefiner) so the face can
// bend once it is skinned. The boundary keeps exactly the given points, so the face meets
// the side walls vertex for vertex.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace jw::glyphs {

class CapTessellator {
public:
    struct Face {
        std::vector<glm::vec2> points;         // the given points first, then new inner points
        std::vector<std::uint32_t> triangles;  // counter-clockwise in the xy plane (x right, y up)
    };

    // `contours` hold indices into `points`. Returns nothing when the contours cross or touch
    // each other: the tessellator would have to invent points there, which the walls would not
    // share. Boundary edges are never divided (the caller makes them short enough).
    static std::optional<Face> Tessellate(const std::vector<glm::vec2>& points,
                                          const std::vector<std::vector<std::uint32_t>>& contours, float maxEdge);
};

}  // namespace jw::glyphs

#pragma once
// A coarse bitmap of where an outline is solid, for many cheap "is this point in the letter"
// questions. Cells touching the solid count as solid, so points on the outline itself pass.

#include <vector>

#include <glm/glm.hpp>

#include "engine/glyphs/Outline.h"

namespace jw::glyphs {

class InsideRaster {
public:
    InsideRaster(const Outline& outline, float cellSize);

    bool Solid(glm::vec2 p) const;
    // Every sample along the straight path from a to b lies in the solid.
    bool PathInside(glm::vec2 a, glm::vec2 b) const;

private:
    glm::vec2 _origin{0.0f};
    float _cell = 0.01f;
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _solid;
};

}  // namespace jw::glyphs

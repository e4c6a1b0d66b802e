#pragma once
// Particles on a cubic lattice filling a letter's volume. The lattice is shifted within one cell
// to the placement that keeps the letter in one piece with every stroke at least two particles
// across, and whose particles balance where the letter's area does.

#include <vector>

#include <glm/glm.hpp>

#include "engine/glyphs/GlyphSettings.h"
#include "engine/glyphs/Outline.h"

namespace jw::glyphs {

class ParticleLattice {
public:
    // The outline in letter units; the volume spans depth/2 either side of z = 0 and its rim is
    // rounded by settings.bevel, so layers near the faces keep clear of the rounding.
    ParticleLattice(const Outline& outline, const GlyphSettings& settings);

    const std::vector<glm::vec3>& positions() const { return _positions; }
    const std::vector<glm::ivec3>& cells() const { return _cells; }  // lattice index of each particle
    float spacing() const { return _spacing; }

private:
    std::vector<glm::vec3> _positions;
    std::vector<glm::ivec3> _cells;
    float _spacing = 0.1f;
};

}  // namespace jw::glyphs

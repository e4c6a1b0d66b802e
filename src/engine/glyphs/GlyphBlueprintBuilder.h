#pragma once
// Turns a letter's particles into a soft-body recipe: mass and radius, overlapping local
// shape-matching clusters plus one cluster of the whole body, and the skin that ties each mesh
// vertex to its nearest particles.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/glyphs/GlyphSettings.h"
#include "engine/glyphs/Outline.h"
#include "engine/softbody/ParticleBlueprint.h"

namespace jw::glyphs {

class GlyphBlueprintBuilder {
public:
    // `particles`, `outline` and `mesh` share one frame, centred on the particles' mean. The
    // clusters come in this order: local ones (each particle in at least one), then the whole body.
    // `cells` are the particles' lattice indices, which place the cluster centres.
    static softbody::ParticleBlueprint Build(const std::vector<glm::vec3>& particles,
                                             const std::vector<glm::ivec3>& cells, float spacing,
                                             const Outline& outline, std::shared_ptr<const MeshData> mesh,
                                             const GlyphSettings& settings, const std::string& name);
};

}  // namespace jw::glyphs

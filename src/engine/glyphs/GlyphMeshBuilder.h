#pragma once
// Extrudes an oriented outline into a closed letter: front and back faces, a side wall, and a
// rounded rim between them. Normals are smooth along curves and split at the outline's corners;
// the faces share their rim vertices with the rounding, so the rim reads as one soft edge.

#include <string>

#include "engine/core/MeshData.h"
#include "engine/glyphs/GlyphSettings.h"
#include "engine/glyphs/Outline.h"

namespace jw::glyphs {

class GlyphMeshBuilder {
public:
    // Front face at z = -depth/2 looking towards -z, back face at +depth/2. A triangle's
    // right-hand normal, cross(b - a, c - a), points out of the letter. Where the rim cannot be
    // rounded at the requested radius without the inset outline crossing itself, a smaller radius
    // is used. Throws std::runtime_error naming the glyph if even a flat rim cannot be built.
    static MeshData Build(const Outline& outline, const GlyphSettings& settings, const std::string& name);
};

}  // namespace jw::glyphs

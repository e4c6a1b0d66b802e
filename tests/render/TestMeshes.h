#pragma once
// Meshes for render tests and benches, generated rather than typed in: a rounded box (a stand-in
// letter body) and a flat ground slab.

#include "engine/core/MeshData.h"

namespace jw::render::testing {

// A box of the given half extents whose edges are rounded with `radius`; `segments` quads per
// face edge.
MeshData RoundedBox(glm::vec3 halfExtents, float radius, int segments, const char* name = "rounded box");

}  // namespace jw::render::testing

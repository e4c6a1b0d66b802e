#pragma once
// Generated shapes for arenas, obstacles and effects: rounded boxes and spheres, by name as
// "asset:mesh/box", "asset:mesh/rounded_box", "asset:mesh/sphere" (unit size: a 1 m box, a
// sphere of radius 0.5), scaled by their transform.

#include <memory>
#include <string>

#include "engine/core/MeshData.h"

namespace jw::render {

// A box of the given half extents whose edges are rounded with `radius`; `segments` quads per
// face edge.
MeshData RoundedBox(glm::vec3 halfExtents, float radius, int segments, const char* name = "rounded box");
MeshData Sphere(float radius, int rings, const char* name = "sphere");

// The shared primitive of that name, or nullptr when there is none.
std::shared_ptr<const MeshData> PrimitiveMesh(const std::string& name);

}  // namespace jw::render

/*
 * Builds a rounded box from six grids, one per face. A point's nearest spot on a smaller inner box
 * gives both its normal and its final place. The faces share no vertices, so each carries its own
 * full texture square.
 */
#include "TestMeshes.h"

#include <algorithm>

namespace jw::render::testing {

MeshData RoundedBox(glm::vec3 halfExtents, float radius, int segments, const char* name) {
    MeshData mesh;
    mesh.name = name;
    // A larger radius would turn the inner box inside out and leave the clamp below without a
    // valid range.
    radius = std::min({radius, halfExtents.x, halfExtents.y, halfExtents.z});
    const glm::vec3 inner = halfExtents - glm::vec3(radius);
    // Each face of a unit cube is a grid; every grid point is pushed onto the rounded surface.
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& face : axes) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (int j = 0; j <= segments; ++j) {
            for (int i = 0; i <= segments; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(segments) * 2.0f - 1.0f;
                const float v = static_cast<float>(j) / static_cast<float>(segments) * 2.0f - 1.0f;
                const glm::vec3 onCube = (face[0] + face[1] * u + face[2] * v) * halfExtents;
                // With half extents 1 and radius 0.25, the corner (1, 1, 1) clamps to 0.75 on each
                // axis and ends up at about 0.894.
                const glm::vec3 core = glm::clamp(onCube, -inner, inner);
                glm::vec3 n = onCube - core;
                const float len = glm::length(n);
                // With radius 0 the point lies on the inner box and has no direction of its own.
                n = len > 1e-6f ? n / len : face[0];
                mesh.positions.push_back(core + n * radius);
                mesh.normals.push_back(n);
                mesh.uvs.emplace_back(u * 0.5f + 0.5f, v * 0.5f + 0.5f);
            }
        }
        const std::uint32_t row = static_cast<std::uint32_t>(segments) + 1;
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
                const std::uint32_t a = base + j * row + i;
                // In each row of axes the second crossed with the third gives the first, so both
                // triangles run counter-clockwise seen from outside.
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
            }
        }
    }
    mesh.RecomputeBounds();
    return mesh;
}

}  // namespace jw::render::testing

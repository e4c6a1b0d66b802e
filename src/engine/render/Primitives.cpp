/*
 * Builds box and sphere meshes as indexed triangle grids and caches the named ones. RoundedBox
 * pushes six face grids onto a rounded surface, while Sphere sweeps rings from pole to pole; both
 * fill positions, normals and uvs in step, then recompute bounds. PrimitiveMesh picks fixed
 * parameters by name and hands every caller the same shared mesh.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

namespace jw::render {

MeshData RoundedBox(glm::vec3 halfExtents, float radius, int segments, const char* name) {
    MeshData mesh;
    mesh.name = name;
    // A radius beyond the smallest half extent would make inner negative and break the clamp
    // below.
    radius = std::min({radius, halfExtents.x, halfExtents.y, halfExtents.z});
    const glm::vec3 inner = halfExtents - glm::vec3(radius);
    // Each face of a unit cube is a grid; every grid point is pushed onto the rounded surface.
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& face : axes) {
        // Faces do not share vertices, so each one's indices start from its own base. segments
        // must be at least 1, as the grid divides by it.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (int j = 0; j <= segments; ++j) {
            for (int i = 0; i <= segments; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(segments) * 2.0f - 1.0f;
                const float v = static_cast<float>(j) / static_cast<float>(segments) * 2.0f - 1.0f;
                const glm::vec3 onCube = (face[0] + face[1] * u + face[2] * v) * halfExtents;
                // core is the nearest point of the shrunken inner box, and the direction from it
                // to onCube is the normal. With half extents 0.5 and radius 0.08, edge point (0.5,
                // 0.5, 0) has core (0.42, 0.42, 0) and lands near (0.477, 0.477, 0).
                const glm::vec3 core = glm::clamp(onCube, -inner, inner);
                glm::vec3 n = onCube - core;
                const float len = glm::length(n);
                // At radius 0 the point equals its core, so the face axis serves as normal and
                // edges stay sharp.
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
                // The cross product of face[1] and face[2] is face[0], so both triangles wind
                // counter-clockwise seen from outside.
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
            }
        }
    }
    mesh.RecomputeBounds();
    return mesh;
}

MeshData Sphere(float radius, int rings, const char* name) {
    MeshData mesh;
    mesh.name = name;
    rings = std::max(rings, 3);
    const int segments = rings * 2;
    for (int j = 0; j <= rings; ++j) {
        const float theta = glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            const float phi = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh.positions.push_back(n * radius);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(static_cast<float>(i) / static_cast<float>(segments),
                                  static_cast<float>(j) / static_cast<float>(rings));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments) + 1;
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = j * row + i;
            mesh.indices.insert(mesh.indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    mesh.RecomputeBounds();
    return mesh;
}

std::shared_ptr<const MeshData> PrimitiveMesh(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const MeshData>> built;
    // Held through the build, so two threads asking at once cannot build the same shape twice.
    std::lock_guard lock(mutex);
    if (auto it = built.find(name); it != built.end()) return it->second;
    std::shared_ptr<const MeshData> mesh;
    if (name == "box") mesh = std::make_shared<MeshData>(RoundedBox(glm::vec3(0.5f), 0.0f, 1, "box"));
    else if (name == "rounded_box")
        mesh = std::make_shared<MeshData>(RoundedBox(glm::vec3(0.5f), 0.08f, 6, "rounded_box"));
    else if (name == "sphere") mesh = std::make_shared<MeshData>(Sphere(0.5f, 12, "sphere"));
    // Unknown names stay out of the map and return null each time.
    if (mesh) built[name] = mesh;
    return mesh;
}

}  // namespace jw::render

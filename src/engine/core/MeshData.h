#pragma once
// Plain triangle mesh data on the CPU: what asset generators produce and what the renderer uploads.
// Shared read-only once built; a mesh asset is a std::shared_ptr<const MeshData>, so identity
// comparisons (same grade, same mesh) are pointer comparisons.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace jw {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // same count as positions, or empty
    std::vector<glm::vec2> uvs;          // same count as positions, or empty
    std::vector<glm::vec4> colors;       // same count as positions, or empty
    std::vector<std::uint32_t> indices;  // triangles a, b, c with cross(b - a, c - a) pointing outwards

    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    void RecomputeBounds() {
        if (positions.empty()) {
            boundsMin = boundsMax = glm::vec3(0.0f);
            return;
        }
        boundsMin = boundsMax = positions.front();
        for (const auto& p : positions) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
};

}  // namespace jw

#pragma once
// The shared, read-only recipe of one soft body: rest particles, shape-matching clusters and the
// skin that binds a render mesh to the particles. Built once per letter by the glyph generator and
// referenced by every actor made from it; per-instance state lives in the solver.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/MeshData.h"

namespace jw::softbody {

struct ShapeCluster {
    std::vector<std::uint32_t> particles;  // indices into ParticleBlueprint::restPositions
};

// Up to four particles influence one mesh vertex; weights sum to 1. The vertex is stored as an
// offset from each bound particle in the body's rest frame so that the skinner can rotate it by
// the particle's cluster rotation.
struct SkinBinding {
    std::uint32_t particle[4]{0, 0, 0, 0};
    float weight[4]{0, 0, 0, 0};
};

struct ParticleBlueprint {
    static constexpr const char* kAssetKind = "blueprint";  // "asset:blueprint/<name>" in scene files

    std::string name;
    std::vector<glm::vec3> restPositions;  // body space, centred on the centre of mass
    float particleRadius = 0.05f;          // metres
    float particleMass = 0.01f;            // kilograms per particle
    std::vector<ShapeCluster> clusters;
    // Skin of `mesh`: one binding per mesh vertex, same order as mesh->positions.
    std::shared_ptr<const MeshData> mesh;
    std::vector<SkinBinding> skin;
};

}  // namespace jw::softbody

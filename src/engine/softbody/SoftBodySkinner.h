#pragma once
// Deforms a soft body's render mesh with its particles: each vertex follows the particles its
// blueprint binds it to (up to four, weighted), turned with the body, and the normals are rebuilt
// from the deformed triangles. The result is a dynamic mesh in the object's own space that a
// renderer draws in place of the blueprint's mesh; version() grows with every update.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

namespace jw::softbody {

class SoftBodySkinner : public Component {
    JW_COMPONENT(SoftBodySkinner)

public:
    // Null until the first update of an actor that has a blueprint with a mesh and a skin.
    std::shared_ptr<const MeshData> mesh() const { return _mesh; }
    std::uint64_t version() const { return _version; }

    // Rebuilds the deformed mesh now. LateUpdate calls it every drawn frame while the body is in
    // a solver and awake; an asleep body's particles stand still, so once it is skinned asleep it
    // is left be.
    void Skin();
    void LateUpdate() override;
    void OnEnable() override { Skin(); }

private:
    void Bind();

    std::shared_ptr<MeshData> _mesh;
    const void* _boundTo = nullptr;   // the blueprint the offsets below were made for
    std::vector<glm::vec3> _offsets;  // per vertex and binding slot: vertex - particle, rest
    std::uint64_t _version = 0;
    bool _skinnedAsleep = false;  // the mesh shows the body as it fell asleep
};

}  // namespace jw::softbody

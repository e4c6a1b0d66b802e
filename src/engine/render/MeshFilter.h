#pragma once
// Holds the mesh a MeshRenderer on the same object draws ("asset:mesh/<name>" in scene files).
// The mesh is shared: two filters showing the same letter hold the same pointer.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

namespace jw::render {

class MeshFilter final : public Component {
    JW_COMPONENT(MeshFilter)

public:
    static constexpr const char* kMeshAssetKind = "mesh";

    std::shared_ptr<const MeshData> sharedMesh() const { return std::static_pointer_cast<const MeshData>(_mesh); }
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh);

    void Reflect(FieldVisitor& v) override;

private:
    std::string _meshName;
    std::shared_ptr<void> _mesh;  // a const MeshData, held the way asset fields are
};

}  // namespace jw::render

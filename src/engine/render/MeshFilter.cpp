/*
 * Stores a filter's mesh with its name and exposes the pair as one asset field.
 */
#include "engine/render/MeshFilter.h"

namespace jw::render {

void MeshFilter::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
    _meshName = mesh ? mesh->name : std::string();
    // shared_ptr<void> cannot take a pointer to const, so constness is cast off here and restored
    // by sharedMesh().
    _mesh = std::const_pointer_cast<MeshData>(std::move(mesh));
}

void MeshFilter::Reflect(FieldVisitor& v) {
    AssetField mesh{kMeshAssetKind, &_meshName, &_mesh};
    v.Visit("_mesh", mesh);
}

}  // namespace jw::render

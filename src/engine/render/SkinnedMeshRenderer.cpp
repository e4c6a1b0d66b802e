#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace jw::render {

// A soft letter does not take shadows: its shading already darkens the side away from the light,
// and the contact blob under it grounds it.
SkinnedMeshRenderer::SkinnedMeshRenderer() { _receiveShadows = false; }

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
    _meshName = mesh ? mesh->name : std::string();
    _mesh = std::const_pointer_cast<MeshData>(std::move(mesh));
}

DynamicMesh& SkinnedMeshRenderer::Skin() {
    // A new shared mesh (or none yet) starts a new skin from it.
    if (!_skin || _skinOf != _mesh.get()) {
        auto mesh = sharedMesh();
        _skin = std::make_unique<DynamicMesh>(mesh ? *mesh : MeshData{});
        _skinOf = _mesh.get();
    }
    return *_skin;
}

void SkinnedMeshRenderer::MarkDirty() {
    if (_skin) _skin->MarkDirty();
}

void SkinnedMeshRenderer::Collect(CollectContext& context) {
    MeshDraw d;
    if (_skin && _skinOf == _mesh.get()) {
        d.dynamicMesh = _skin.get();
    } else {
        d.mesh = sharedMesh();
        if (!d.mesh) return;
    }
    d.material = _slot.material().get();
    d.color = _slot.color();
    d.model = transform().localToWorldMatrix();
    d.castShadows = _castShadows;
    d.receiveShadows = _receiveShadows;
    d.contactShadow = _contactShadow;
    context.list.meshes.push_back(std::move(d));
}

void SkinnedMeshRenderer::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    AssetField mesh{kMeshAssetKind, &_meshName, &_mesh};
    v.Visit("_mesh", mesh);
    _slot.Reflect(v);
    v.Field("_contactShadow", _contactShadow);
}

}  // namespace jw::render

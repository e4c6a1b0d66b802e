/*
 * Turns a renderer and the MeshFilter beside it into one MeshDraw per Collect call, or none when
 * the filter or its mesh is missing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace jw::render {

void MeshRenderer::Collect(CollectContext& context) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    auto mesh = filter->sharedMesh();
    if (!mesh) return;
    MeshDraw d;
    d.mesh = std::move(mesh);
    // The draw holds a raw material pointer, so the material must stay alive until the frame is
    // drawn; the mesh is co-owned.
    d.material = _slot.material().get();
    d.color = _slot.color();
    d.model = transform().localToWorldMatrix();
    d.castShadows = _castShadows;
    d.receiveShadows = _receiveShadows;
    d.contactShadow = _contactShadow;
    context.list.meshes.push_back(std::move(d));
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    _slot.Reflect(v);
    v.Field("_contactShadow", _contactShadow);
}

}  // namespace jw::render

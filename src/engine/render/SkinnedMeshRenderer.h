#pragma once
// Draws a letter whose vertices another module moves every frame (the soft-body skinner). It
// holds the shared rest mesh; the first call to Skin() gives the deformer a private copy to
// write, which is drawn from then on. MarkDirty after writing sends it to the GPU again.

#include <memory>
#include <string>

#include "engine/core/MeshData.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MaterialSlot.h"
#include "engine/render/Renderer.h"

namespace jw::render {

class SkinnedMeshRenderer final : public Renderer {
    JW_COMPONENT(SkinnedMeshRenderer)

public:
    static constexpr const char* kMeshAssetKind = "mesh";

    SkinnedMeshRenderer();

    // The shared mesh the skin starts from; identity tells one letter's grade from another's.
    std::shared_ptr<const MeshData> sharedMesh() const { return std::static_pointer_cast<const MeshData>(_mesh); }
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh);

    std::shared_ptr<Material> material() const { return _slot.material(); }
    void SetMaterial(std::shared_ptr<Material> material) { _slot.SetMaterial(std::move(material)); }
    glm::vec4 color() const { return _slot.color(); }
    void SetColor(const glm::vec4& color) { _slot.SetColor(color); }
    void ClearColor() { _slot.ClearColor(); }
    bool contactShadow() const { return _contactShadow; }
    void SetContactShadow(bool on) { _contactShadow = on; }

    // The deformable copy, made from the shared mesh on first use. Edit its data, then MarkDirty.
    DynamicMesh& Skin();
    bool hasSkin() const { return _skin != nullptr; }
    void MarkDirty();
    // Back to drawing the shared mesh as it is.
    void ResetSkin() { _skin.reset(); }

    void Collect(CollectContext& context) override;
    void Reflect(FieldVisitor& v) override;

private:
    std::string _meshName;
    std::shared_ptr<void> _mesh;  // a const MeshData
    MaterialSlot _slot;
    bool _contactShadow = true;
    std::unique_ptr<DynamicMesh> _skin;
    const void* _skinOf = nullptr;  // the shared mesh the skin was copied from
};

}  // namespace jw::render

#pragma once
// Draws the mesh of the MeshFilter on the same object with a material. Used for everything that
// does not deform: arena pieces, goal cells, a letter while it is aimed or hopping as a rigid body.

#include "engine/render/MaterialSlot.h"
#include "engine/render/Renderer.h"

namespace jw::render {

class MeshRenderer final : public Renderer {
    JW_COMPONENT(MeshRenderer)

public:
    std::shared_ptr<Material> material() const { return _slot.material(); }
    void SetMaterial(std::shared_ptr<Material> material) { _slot.SetMaterial(std::move(material)); }
    glm::vec4 color() const { return _slot.color(); }
    void SetColor(const glm::vec4& color) { _slot.SetColor(color); }
    void ClearColor() { _slot.ClearColor(); }
    // A soft blob on the ground under the mesh (letters); off for arena pieces.
    bool contactShadow() const { return _contactShadow; }
    void SetContactShadow(bool on) { _contactShadow = on; }

    void Collect(CollectContext& context) override;
    void Reflect(FieldVisitor& v) override;

private:
    MaterialSlot _slot;
    bool _contactShadow = false;
};

}  // namespace jw::render

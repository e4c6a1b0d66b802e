#pragma once
// The material a mesh renderer draws with, and the colour it draws it in. The material stays
// shared; a colour set on the renderer overrides the material's for this renderer alone.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/AssetRef.h"
#include "engine/render/Material.h"

namespace jw::render {

class MaterialSlot {
public:
    // The shared material; null draws with the default lit one.
    std::shared_ptr<Material> material() const { return _material.Shared(); }
    void SetMaterial(std::shared_ptr<Material> material) {
        _material = AssetRef<Material>(material ? material->name() : std::string(), std::move(material));
    }
    AssetRef<Material>& ref() { return _material; }

    // The colour drawn: the override when one is set, else the material's, else white.
    glm::vec4 color() const;
    void SetColor(const glm::vec4& color) {
        _color = color;
        _hasColor = true;
    }
    void ClearColor() { _hasColor = false; }
    bool hasColorOverride() const { return _hasColor; }

    void Reflect(FieldVisitor& v);

private:
    AssetRef<Material> _material;
    bool _hasColor = false;
    glm::vec4 _color{1.0f};
};

}  // namespace jw::render

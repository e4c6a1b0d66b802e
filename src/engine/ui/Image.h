#pragma once
// A filled rectangle: a solid colour, with rounded corners when a radius is set, or a sprite
// from a texture asset tinted by the colour.

#include "engine/core/AssetRef.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace jw::ui {

class Image final : public Graphic {
    JW_COMPONENT(Image)

public:
    const AssetRef<render::Texture>& sprite() const { return _sprite; }
    void SetSprite(AssetRef<render::Texture> sprite) { _sprite = std::move(sprite); }
    float cornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    void Draw(const DrawContext& context) const override;

    void Reflect(FieldVisitor& v) override {
        Graphic::Reflect(v);
        v.Field("_sprite", _sprite);
        v.Field("_cornerRadius", _cornerRadius);
        v.Field("_preserveAspect", _preserveAspect);
    }

private:
    AssetRef<render::Texture> _sprite;
    float _cornerRadius = 0.0f;  // canvas units
    bool _preserveAspect = false;
};

}  // namespace jw::ui

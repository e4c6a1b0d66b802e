#pragma once
// A shader with a colour and the few knobs of its look. Materials are shared assets: every
// renderer that names "asset:material/letter_a" draws with the same object, and a renderer that
// needs another colour overrides it on itself instead of copying the material.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"

namespace jw {
class FieldVisitor;
}

namespace jw::render {

class Material {
public:
    static constexpr const char* kAssetKind = "material";

    Material() : Material(Shader::For(ShadingModel::Jelly)) {}
    explicit Material(std::shared_ptr<const Shader> shader, glm::vec4 color = glm::vec4(1.0f));
    static std::shared_ptr<Material> Create(ShadingModel model, glm::vec4 color, std::string name = {});

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<const Shader>& shader() const { return _shader; }
    // A missing shader falls back to the lit jelly one, so a material can always draw.
    void SetShader(std::shared_ptr<const Shader> shader);
    ShadingModel model() const { return _shader->model(); }

    const glm::vec4& color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float gloss() const { return _gloss; }
    void SetGloss(float gloss) { _gloss = gloss; }
    float rim() const { return _rim; }
    void SetRim(float rim) { _rim = rim; }
    // How much light seems to pass through an opaque jelly body (0 a plain surface, 1 a gummy
    // sweet): the inner glow, the light shining through its edges and the wet sheen.
    float translucency() const { return _translucency; }
    void SetTranslucency(float translucency) { _translucency = translucency; }
    float opacity() const { return _opacity; }
    void SetOpacity(float opacity) { _opacity = opacity; }
    bool castShadows() const { return _castShadows && !transparent(); }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool doubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool twoSided) { _doubleSided = twoSided; }

    // Drawn after the opaque world, back to front. `tint` is the colour a renderer draws it with.
    bool transparent(const glm::vec4& tint) const { return _shader->transparent() || tint.a < 0.999f; }
    bool transparent() const { return transparent(_color); }

    void Reflect(FieldVisitor& v);

private:
    std::string _name;
    std::shared_ptr<const Shader> _shader;
    glm::vec4 _color{1.0f};
    float _gloss = 72.0f;
    float _rim = 0.55f;
    float _opacity = 0.5f;
    float _translucency = 0.0f;
    bool _castShadows = true;
    bool _doubleSided = false;
};

}  // namespace jw::render

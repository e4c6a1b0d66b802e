/*
 * Builds materials around a shader that is never null and maps that shader to a name for field
 * visitors. The constructor, Create and Reflect all set it through SetShader, where the fallback
 * lives, so model() can dereference it unchecked.
 */
#include "engine/render/Material.h"

#include <spdlog/spdlog.h>

#include "engine/core/Reflect.h"

namespace jw::render {

Material::Material(std::shared_ptr<const Shader> shader, glm::vec4 color) : _color(color) {
    SetShader(std::move(shader));
}

std::shared_ptr<Material> Material::Create(ShadingModel model, glm::vec4 color, std::string name) {
    auto m = std::make_shared<Material>(Shader::For(model), color);
    m->_name = std::move(name);
    // Closed-cell materials made here start at 0.85 instead of the member default of 0.5; the
    // constructor alone does not do this.
    if (model == ShadingModel::ClosedCell) m->_opacity = 0.85f;
    return m;
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    _shader = shader ? std::move(shader) : Shader::For(ShadingModel::Jelly);
}

namespace {

// Scene and material files name the shader; this keeps the field a plain string in the data.
class ShaderNameField {
public:
    explicit ShaderNameField(Material& m) : _m(m) {}
    void Visit(FieldVisitor& v) {
        std::string name = _m.shader()->name();
        const std::string before = name;
        v.Field("_shader", name);
        // A visitor that only reads, or sets the same name, leaves the shader untouched.
        if (name == before) return;
        auto shader = Shader::Find(name);
        if (!shader) {
            spdlog::error(
                "material '{}': field _shader: unknown shader '{}' (expected Jelly/Lit, "
                "Jelly/SeeThrough, Jelly/ClosedCell or Unlit)",
                _m.name(), name);
        }
        // After an unknown name the pointer is null, so SetShader installs the Jelly shader.
        _m.SetShader(shader);
    }

private:
    Material& _m;
};

}  // namespace

void Material::Reflect(FieldVisitor& v) {
    ShaderNameField(*this).Visit(v);
    v.Field("_color", _color);
    v.Field("_gloss", _gloss);
    v.Field("_rim", _rim);
    v.Field("_opacity", _opacity);
    v.Field("_translucency", _translucency);
    v.Field("_castShadows", _castShadows);
    v.Field("_doubleSided", _doubleSided);
}

}  // namespace jw::render

#pragma once
// A shader as scene data names it: one of the renderer's built-in shading models under a name
// ("Jelly/Lit", "Jelly/SeeThrough", "Jelly/ClosedCell", "Unlit"). Materials are made from one.

#include <memory>
#include <string>
#include <string_view>

namespace jw::render {

enum class ShadingModel { Jelly = 0, Unlit = 1, SeeThrough = 2, ClosedCell = 3 };

class Shader {
public:
    static constexpr const char* kAssetKind = "shader";

    Shader(std::string name, ShadingModel model) : _name(std::move(name)), _model(model) {}

    // The built-in shader of that name, or nullptr. The same pointer every call, so shaders
    // compare by identity.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    static std::shared_ptr<const Shader> For(ShadingModel model);

    const std::string& name() const { return _name; }
    ShadingModel model() const { return _model; }
    bool transparent() const { return _model == ShadingModel::SeeThrough || _model == ShadingModel::ClosedCell; }

private:
    std::string _name;
    ShadingModel _model;
};

}  // namespace jw::render

/*
 * Keeps one shared instance of each built-in shader and hands it out by name or by shading model.
 * Both lookups read the same table, so their pointers agree.
 */
#include "engine/render/Shader.h"

#include <array>

namespace jw::render {

namespace {

// The order must match the values of ShadingModel, because For uses the model as an index.
const std::array<std::shared_ptr<const Shader>, 4>& BuiltIns() {
    static const std::array<std::shared_ptr<const Shader>, 4> shaders = {
        std::make_shared<const Shader>("Jelly/Lit", ShadingModel::Jelly),
        std::make_shared<const Shader>("Unlit", ShadingModel::Unlit),
        std::make_shared<const Shader>("Jelly/SeeThrough", ShadingModel::SeeThrough),
        std::make_shared<const Shader>("Jelly/ClosedCell", ShadingModel::ClosedCell),
    };
    return shaders;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    for (const auto& s : BuiltIns()) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

// A value outside the table, even a negative one, which casts to a huge index, falls back to entry
// 0, Jelly.
std::shared_ptr<const Shader> Shader::For(ShadingModel model) {
    const auto index = static_cast<std::size_t>(model);
    return index < BuiltIns().size() ? BuiltIns()[index] : BuiltIns()[0];
}

}  // namespace jw::render

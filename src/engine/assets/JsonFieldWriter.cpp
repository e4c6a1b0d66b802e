/*
 * Turns reflected fields into JSON: each Visit builds a value and Put stores it. A writer holds
 * either an object, where values are filed by name, or an array, where they are appended in
 * visiting order. Lists and structs go through a nested writer whose finished output is moved into
 * the outer one.
 */
#include "engine/assets/JsonFieldWriter.h"

#include <charconv>
#include <cstdlib>

#include "engine/assets/AssetName.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace jw::assets {

// Widening the float directly would show its binary error: 0.1f would print as
// 0.10000000149011612. Going through the shortest text gives the double nearest to 0.1 instead.
double JsonFieldWriter::Number(float f) {
    char text[32];
    // One byte is held back for the terminator, which to_chars does not write and strtod needs.
    const auto result = std::to_chars(text, text + sizeof text - 1, f);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

void JsonFieldWriter::Put(const char* name, Json value) {
    if (_element) _out.push_back(std::move(value));
    else _out[name] = std::move(value);
}

void JsonFieldWriter::Visit(const char* name, glm::vec2& v) { Put(name, Json::array({Number(v.x), Number(v.y)})); }
void JsonFieldWriter::Visit(const char* name, glm::vec3& v) {
    Put(name, Json::array({Number(v.x), Number(v.y), Number(v.z)}));
}
void JsonFieldWriter::Visit(const char* name, glm::vec4& v) {
    Put(name, Json::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)}));
}
void JsonFieldWriter::Visit(const char* name, glm::quat& v) {
    Put(name, Json::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)}));
}

// A component is written as its object's path, without its type, because the reading field picks
// the component through `resolve`. An id that finds no object gives null.
Json JsonFieldWriter::Reference(ObjectId id) {
    Object* target = ObjectTable::Instance().Find(id);
    if (!target) return nullptr;
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
    }
    if (!go) return nullptr;
    if (go->scene().isDormant() && Engine::Exists()) {
        if (const TemplateLibrary* library = Engine::Get().FindService<TemplateLibrary>()) {
            if (auto name = library->NameOf(*go)) return AssetName{TemplateLibrary::kKind, *name}.ToString();
        }
    }
    return go->Path();
}

void JsonFieldWriter::Visit(const char* name, AssetField& v) {
    std::string assetName = *v.name;
    // The stored name wins; the registry is searched by pointer only without one. An asset still
    // unnamed after that gets a placeholder, so it differs from null, an unset field.
    if (assetName.empty() && *v.asset && Engine::Exists()) {
        if (const AssetRegistry* registry = Engine::Get().FindService<AssetRegistry>())
            assetName = registry->NameOf(v.kind, v.asset->get());
    }
    if (assetName.empty()) Put(name, *v.asset ? Json(std::string("asset:") + v.kind + "/<unnamed>") : Json(nullptr));
    else Put(name, AssetName{v.kind, assetName}.ToString());
}

void JsonFieldWriter::Visit(const char* name, ListField& v) {
    JsonFieldWriter elements(Json::array(), true);
    const std::size_t n = v.size(v.list);
    for (std::size_t i = 0; i < n; ++i) v.visitElement(v.list, i, elements, name);
    Put(name, std::move(elements._out));
}

void JsonFieldWriter::Visit(const char* name, StructField& v) {
    JsonFieldWriter members(Json::object(), false);
    v.reflect(v.object, members);
    Put(name, std::move(members._out));
}

}  // namespace jw::assets

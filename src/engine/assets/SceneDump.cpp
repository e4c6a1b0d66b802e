/*
 * Turns live objects into JSON by walking them depth first. An object's name, tag, layer, active
 * flag and local transform come first, then its components, then its children by recursion.
 * Component fields come from the same Reflect call that any FieldVisitor uses, so this code knows
 * no component type by name. Components and objects already being destroyed are left out.
 */
#include "engine/assets/SceneDump.h"

#include "engine/assets/JsonFieldWriter.h"
#include "engine/core/Scene.h"

namespace jw::assets {
namespace {

Json ComponentJson(jw::Component& c) {
    Json out = Json::object();
    out["type"] = c.TypeName();
    out["enabled"] = c.enabled();
    out["fields"] = JsonFieldWriter::WriteMembers([&](FieldVisitor& v) { c.Reflect(v); });
    return out;
}

Json Vec3(const glm::vec3& v) {
    return Json::array({JsonFieldWriter::Number(v.x), JsonFieldWriter::Number(v.y), JsonFieldWriter::Number(v.z)});
}

Json ObjectJson(GameObject& go) {
    Json out = Json::object();
    out["name"] = go.name();
    out["tag"] = go.tag();
    out["layer"] = go.layer();
    out["active"] = go.activeSelf();
    const Transform& t = go.transform();
    out["transform"] = {
        {"position", Vec3(t.localPosition())}, {"euler", Vec3(t.localEulerAngles())}, {"scale", Vec3(t.localScale())}};
    Json components = Json::array();
    for (const auto& c : go.components()) {
        // The transform is in the component list too, but it is already written under "transform",
        // so repeating it here would describe it twice.
        if (c.get() != &t && !c->IsDestroying()) components.push_back(ComponentJson(*c));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children()) {
        if (!child->gameObject().IsDestroying()) children.push_back(ObjectJson(child->gameObject()));
    }
    out["children"] = std::move(children);
    return out;
}

// With the replace handler, bytes that are not valid UTF-8 in a name or text field come out as
// U+FFFD; the default handler would throw and lose the whole dump.
std::string Text(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string SceneDump::Component(jw::Component& c, int indent) { return Text(ComponentJson(c), indent); }

std::string SceneDump::Object(GameObject& go, int indent) { return Text(ObjectJson(go), indent); }

// Only roots are filtered here; ObjectJson filters further down.
std::string SceneDump::Scene(jw::Scene& scene, int indent) {
    Json objects = Json::array();
    for (GameObject* root : scene.roots()) {
        if (!root->IsDestroying()) objects.push_back(ObjectJson(*root));
    }
    return Text(Json{{"objects", std::move(objects)}}, indent);
}

}  // namespace jw::assets

/*
 * Builds a file's object trees in a scene in two passes. The first creates objects and components
 * depth first and queues each component with a pointer to its "fields"; the second reads those
 * fields, when every object exists and a reference may point forward as well as back. The builder
 * is also the resolver the field reader calls for paths, templates and assets. One context is
 * shared throughout, so each step sets the object and component it is working on before it can
 * fail. On failure, the roots made so far are destroyed and a LoadError leaves Build.
 */
#include "engine/assets/SceneBuilder.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetName.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Lifecycle.h"

namespace jw::assets {
namespace {

// The parts of an object description that are plain values; components and children are read
// by the builder itself.
struct TransformSpec {
    // These defaults stand for whatever the file omits: a transform with only a position keeps
    // zero angles and a scale of 1.
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
    void Reflect(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("euler", euler);
        v.Field("scale", scale);
    }
};

// `name` is listed so that ReadMembers accepts the key; CreateObject has checked the name by then
// and uses its own reference to the text.
struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    TransformSpec transform;
    void Reflect(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("tag", tag);
        v.Field("layer", layer);
        v.Field("active", active);
        v.Field("transform", transform);
    }
};

struct ComponentSpec {
    std::string type;
    bool enabled = true;
    void Reflect(FieldVisitor& v) {
        v.Field("type", type);
        v.Field("enabled", enabled);
    }
};

// Gives at least one part, even for an empty path, which ResolvePath relies on. Empty parts are
// kept: "A//B" gives "A", "" and "B". For the last part the count passed to substr runs past the
// end, and substr cuts it to the text's length.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, const ComponentRegistry& registry, std::string file)
    : _scene(scene), _registry(registry), _ctx(std::move(file)) {}

// The JSON behind `roots` must stay alive and unmoved until this returns, because _pending points
// into it. Labels name the objects in messages until their own names are known.
std::vector<GameObject*> SceneBuilder::Build(const std::vector<std::pair<const Json*, std::string>>& roots) {
    try {
        Lifecycle::Suspend suspend;
        for (const auto& [desc, label] : roots) CreateObject(*desc, nullptr, label, 0);
        // No field is read until the loop above has created every root with its children;
        // otherwise a path to a later object would fail.
        for (const Pending& p : _pending) ReadFields(p);
    } catch (const LoadError&) {
        // A LoadError copied its location when it was thrown, so it goes on unchanged. This
        // handler has to precede the one for std::exception, which would catch it too and wrap it.
        Discard();
        throw;
    } catch (const std::exception& e) {
        // A component's constructor or Reflect threw, or memory ran out: still the file's error.
        Discard();
        // The Field guards have unwound by now, so the location still gives the object and
        // component being worked on but no longer the field.
        throw LoadError(_ctx.where(), std::string("loading stopped: ") + e.what());
    }
    // Runs after the Suspend guard has ended with the try block, and only when both passes
    // succeeded, so a half-read tree is never synced.
    for (GameObject* root : _roots) Lifecycle::Sync(*root);
    return _roots;
}

// Roots have depth 0, and the depth test stops the recursion before a too deeply nested object is
// created. The description is checked up to its "components" and "children" arrays before the
// scene is touched; errors inside those arrays come up later, with this object already made, and
// are left to Discard.
GameObject* SceneBuilder::CreateObject(const Json& desc, GameObject* parent, const std::string& label, int depth) {
    _ctx.SetObject(label);
    _ctx.SetComponent({});
    if (!desc.is_object()) _ctx.Fail("expected an object description, got " + JsonDocument::Describe(desc));
    if (depth > SceneFile::kMaxChildDepth)
        _ctx.Fail("children are nested deeper than " + std::to_string(SceneFile::kMaxChildDepth) + " levels");

    // The name first: it is what every later message calls this object.
    auto name = desc.find("name");
    if (name == desc.end() || !name->is_string()) {
        LoadContext::Field field(_ctx, "name");
        _ctx.Fail("expected a name (a string), got " +
                  (name == desc.end() ? std::string("nothing") : JsonDocument::Describe(*name)));
    }
    const std::string& nameText = name->get_ref<const std::string&>();
    // A slash would make the object unreachable, since ResolvePath splits at each one: "A/B" would
    // be looked up as B under A.
    if (nameText.find('/') != std::string::npos) {
        LoadContext::Field field(_ctx, "name");
        _ctx.Fail("expected a name without '/' (paths use it), got " + JsonDocument::Describe(*name));
    }
    const std::string path = parent ? parent->Path() + "/" + nameText : nameText;
    _ctx.SetObject(path);

    ObjectSpec values;
    // "components" and "children" are only marked as known here; their shape is checked below and
    // their contents read after the object exists.
    JsonFieldReader::ReadMembers(desc, [&](FieldVisitor& v) { values.Reflect(v); }, "object", _ctx, *this,
                                 {"components", "children"});
    if (values.layer < 0 || values.layer > 31) {
        LoadContext::Field field(_ctx, "layer");
        _ctx.Fail("expected a layer from 0 to 31, got " + std::to_string(values.layer));
    }
    auto components = desc.find("components");
    if (components != desc.end() && !components->is_array()) {
        LoadContext::Field field(_ctx, "components");
        _ctx.Fail("expected an array of components, got " + JsonDocument::Describe(*components));
    }
    auto children = desc.find("children");
    if (children != desc.end() && !children->is_array()) {
        LoadContext::Field field(_ctx, "children");
        _ctx.Fail("expected an array of objects, got " + JsonDocument::Describe(*children));
    }

    GameObject* go = _scene.CreateGameObject(nameText, parent ? &parent->transform() : nullptr);
    // Only roots are recorded: ResolvePath reaches the rest through their children, and Discard
    // destroys from the roots down.
    if (!parent) _roots.push_back(go);
    go->SetTag(values.tag);
    go->SetLayer(values.layer);
    go->SetActive(values.active);
    Transform& t = go->transform();
    t.SetLocalPosition(values.transform.position);
    t.SetLocalEulerAngles(values.transform.euler);
    t.SetLocalScale(values.transform.scale);

    if (components != desc.end()) {
        for (std::size_t i = 0; i < components->size(); ++i) CreateComponent(*go, (*components)[i], i, path);
    }
    if (children != desc.end()) {
        // Until its name is read, a child goes by its position, such as "Canvas/children[2]".
        for (std::size_t i = 0; i < children->size(); ++i)
            CreateObject((*children)[i], go, path + "/children[" + std::to_string(i) + "]", depth + 1);
    }
    return go;
}

// The two Field guards make errors here read "components[2]", and they last until the function
// returns. The component's own values are not read yet, only its type and enabled state.
void SceneBuilder::CreateComponent(GameObject& go, const Json& desc, std::size_t index, const std::string& objectPath) {
    _ctx.SetObject(objectPath);
    _ctx.SetComponent({});
    LoadContext::Field field(_ctx, "components");
    LoadContext::Field at(_ctx, index);
    if (!desc.is_object())
        _ctx.Fail("expected a component {\"type\": ..., \"fields\": {...}}, got " + JsonDocument::Describe(desc));
    ComponentSpec values;
    JsonFieldReader::ReadMembers(desc, [&](FieldVisitor& v) { values.Reflect(v); }, "component", _ctx, *this,
                                 {"fields"});
    // An omitted type would leave an empty string and be reported as an unknown component type, so
    // it gets a message of its own.
    if (!desc.contains("type")) _ctx.Fail("expected a \"type\"");
    if (values.type == Transform::kTypeName)
        _ctx.Fail("the Transform is given by the object's \"transform\", not as a component");
    auto fields = desc.find("fields");
    if (fields != desc.end() && !fields->is_object())
        _ctx.Fail("expected \"fields\" to be an object, got " + JsonDocument::Describe(*fields));

    std::unique_ptr<Component> made = _registry.Create(values.type);
    if (!made) _ctx.Fail("unknown component type '" + values.type + "'");
    // The object takes ownership; the raw pointer kept in _pending is good only as long as that
    // object lives.
    Component* c = go.AddComponent(std::move(made));
    c->SetEnabled(values.enabled);
    _pending.push_back({c, fields == desc.end() ? nullptr : &*fields, objectPath});
}

void SceneBuilder::ReadFields(const Pending& p) {
    _ctx.SetObject(p.objectPath);
    // Set from the live component, so that errors in the second pass name its type; the first pass
    // left this part empty.
    _ctx.SetComponent(p.component->TypeName());
    if (!p.fields) return;
    Component& c = *p.component;
    JsonFieldReader::ReadMembers(
        *p.fields, [&](FieldVisitor& v) { c.Reflect(v); }, c.TypeName(), _ctx, *this);
}

// Both lists are cleared because their pointers lead to objects that the flush has freed.
void SceneBuilder::Discard() {
    // Nothing here was ever awake, so destroying runs no hook; it only frees.
    for (GameObject* root : _roots) _scene.QueueDestroy(*root);
    _scene.FlushDestroyed();
    _roots.clear();
    _pending.clear();
}

// Text without the asset prefix is a path in this file; with it, only a template is accepted. The
// checks on the name stand outside the try, so their failures end this file's load, while a
// LoadError out of Load is logged and becomes a null result. The name is validated before it is
// used to look for a file, and a template still being loaded is refused before Load could enter it
// again.
GameObject* SceneBuilder::ResolveObject(const std::string& text, LoadContext& ctx) {
    if (!AssetName::HasPrefix(text)) return &ResolvePath(text, ctx);
    const auto asset = AssetName::Parse(text);
    if (!asset || asset->kind != TemplateLibrary::kKind)
        ctx.Fail("expected a path to an object or \"asset:template/<name>\", got \"" + text + "\"");
    const std::string& name = asset->name;
    TemplateLibrary& library = TemplateLibrary::Get();
    // A name that leads nowhere is this file's fault, like a dangling path. A template that exists
    // but cannot be loaded is its own file's fault: it is refused and logged, the reference stays
    // unset, and this file loads on (one bad level must not take its whole scene down).
    if (!TemplateLibrary::IsValidName(name))
        ctx.Fail("\"" + name + "\" is not a template name (letters, digits, _ - . and /)");
    if (library.IsLoading(name)) ctx.Fail("template '" + name + "' refers back to itself");
    if (!library.Exists(name))
        ctx.Fail("no template '" + name + "' (no file " + SceneFile::DisplayName(library.FileOf(name)) + ")");
    try {
        return &library.Load(name);
    } catch (const LoadError& e) {
        spdlog::error("{}",
                      LoadError::Format(ctx.where(), "template '" + name +
                                                         "' is refused, so the reference is left unset: " + e.what()));
        return nullptr;
    }
}

// For "Canvas/WinScreen", the roots are searched for Canvas, then its children for WinScreen.
// Ambiguity is judged at every step: with two objects named Row under Canvas, "Canvas/Row/Icon" is
// refused even if only one Row has an Icon.
GameObject& SceneBuilder::ResolvePath(const std::string& path, LoadContext& ctx) {
    // Walk the file's own hierarchy, not the scene's: a path names an object of this file, and a
    // name shared by two siblings on the way cannot say which one is meant.
    const std::vector<std::string> parts = SplitPath(path);
    std::vector<GameObject*> level = _roots;
    GameObject* found = nullptr;
    std::string walked;
    for (const std::string& part : parts) {
        GameObject* match = nullptr;
        int count = 0;
        for (GameObject* go : level) {
            if (go->name() == part) {
                match = go;
                ++count;
            }
        }
        walked += (walked.empty() ? "" : "/") + part;
        if (count == 0) {
            // `walked` shows how far the path held; the full path is added only when the search
            // stopped before its last part.
            ctx.Fail("expected a path to an object of this file, but nothing is at '" + walked + "'" +
                     (walked == path ? std::string() : " (of \"" + path + "\")"));
        }
        if (count > 1)
            ctx.Fail("the path \"" + path + "\" is ambiguous: " + std::to_string(count) + " objects are at '" + walked +
                     "'");
        found = match;
        level.clear();
        for (Transform* child : match->transform().children()) level.push_back(&child->gameObject());
    }
    // Not null here: there is at least one part, and a part without a match has already thrown.
    return *found;
}

// Errors while fetching the asset are rethrown with the place of the reference that asked for it.
// The null test stays outside the try, so an unknown name is not reported as an asset that could
// not be built.
std::shared_ptr<void> SceneBuilder::ResolveAsset(const std::string& kind, const std::string& name, LoadContext& ctx) {
    std::shared_ptr<void> asset;
    try {
        asset = AssetRegistry::Get().FindRaw(kind, name);
    } catch (const std::exception& e) {
        ctx.Fail("asset \"asset:" + kind + "/" + name + "\" could not be built: " + e.what());
    }
    if (!asset) ctx.Fail("unknown asset \"asset:" + kind + "/" + name + "\"");
    return asset;
}

}  // namespace jw::assets

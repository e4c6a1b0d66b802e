/*
 * Turns a path or text into objects in a scene. The path forms resolve the file and read it, then
 * hand its text to the matching text form, which parses it, checks the top level and passes the
 * descriptions to SceneBuilder. Parsing and the top-level check finish before a builder exists, so
 * a malformed file never touches the scene. The same display name follows a file through every
 * step, so errors from any stage name it alike. Load can also be installed as the scene manager's
 * loader.
 */
#include "engine/assets/SceneFile.h"

#include <spdlog/spdlog.h>

#include "engine/assets/BuildList.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"

namespace jw::assets {
namespace {

// The top level of a file holds exactly `key`, of the given JSON kind.
const Json& Body(const Json& doc, const char* key, bool wantArray, const std::string& file) {
    const char* shape = wantArray ? "{\"objects\": [...]}" : "{\"object\": {...}}";
    if (!doc.is_object())
        throw LoadError({file}, std::string("expected ") + shape + ", got " + JsonDocument::Describe(doc));
    // Foreign keys are looked for before the wanted one is missed, so a scene file that says
    // "object" is told about that key, while an empty {} falls through to the "there is no" error
    // below.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != key)
            throw LoadError({file, {}, {}, it.key()},
                            std::string("expected only \"") + key + "\" at the top (" + shape + ")");
    }
    auto body = doc.find(key);
    if (body == doc.end())
        throw LoadError({file}, std::string("expected ") + shape + ", but there is no \"" + key + "\"");
    if (wantArray ? !body->is_array() : !body->is_object())
        throw LoadError({file, {}, {}, key}, std::string("expected ") +
                                                 (wantArray ? "an array of objects" : "an object") + ", got " +
                                                 JsonDocument::Describe(*body));
    // This refers into `doc`, so the caller must keep the document alive for as long as it uses
    // the result.
    return *body;
}

}  // namespace

std::filesystem::path SceneFile::Resolve(const std::string& path) {
    const std::filesystem::path p(path);
    return p.is_absolute() ? p : Paths::ContentDir() / p;
}

// Works on the path text alone, so the file need not exist. With content at /game/content,
// /game/content/scenes/drop.json is relative as scenes/drop.json and is shown as
// content/scenes/drop.json. A path that would have to climb out starts with "..", and one with no
// relative form is empty; both are shown as given.
std::string SceneFile::DisplayName(const std::filesystem::path& path) {
    const std::filesystem::path content = Paths::ContentDir().lexically_normal();
    const std::filesystem::path rel = path.lexically_normal().lexically_relative(content);
    if (rel.empty() || *rel.begin() == "..") return path.string();
    return (content.filename() / rel).string();
}

std::vector<GameObject*> SceneFile::Load(Scene& scene, const std::string& path) {
    const auto resolved = Resolve(path);
    const std::string file = DisplayName(resolved);
    return LoadText(scene, JsonDocument::ReadFile(resolved.string(), file), file);
}

std::vector<GameObject*> SceneFile::LoadText(Scene& scene, std::string_view text, const std::string& file) {
    const Json doc = JsonDocument::Parse(text, file);
    const Json& objects = Body(doc, "objects", true, file);
    std::vector<std::pair<const Json*, std::string>> roots;
    // The builder gets pointers into `doc`, which is why the document is a local that lives until
    // Build has returned.
    for (std::size_t i = 0; i < objects.size(); ++i)
        roots.emplace_back(&objects[i], "objects[" + std::to_string(i) + "]");
    return SceneBuilder(scene, Engine::Get().registry(), file).Build(roots);
}

GameObject& SceneFile::LoadTemplate(Scene& scene, const std::string& path) {
    const auto resolved = Resolve(path);
    const std::string file = DisplayName(resolved);
    return LoadTemplateText(scene, JsonDocument::ReadFile(resolved.string(), file), file);
}

GameObject& SceneFile::LoadTemplateText(Scene& scene, std::string_view text, const std::string& file) {
    const Json doc = JsonDocument::Parse(text, file);
    const Json& object = Body(doc, "object", false, file);
    // One description goes in, so the single root is the front of the result.
    return *SceneBuilder(scene, Engine::Get().registry(), file).Build({{&object, "object"}}).front();
}

bool SceneFile::UseAsSceneLoader(Engine& engine) {
    // Installed before the build list is read, so scenes can still be loaded by path when the list
    // turns out to be bad.
    engine.scenes().SetLoader([](Scene& scene, const std::string& path) { Load(scene, path); });
    try {
        engine.scenes().SetBuildList(BuildList::Read("scenes/build.json"));
        return true;
    } catch (const LoadError& e) {
        spdlog::error("{}", e.what());
        // Replaces whatever list was set earlier, so a failed read never leaves an old one in
        // force. Only LoadError is handled here; other exceptions pass to the caller.
        engine.scenes().SetBuildList({});
        return false;
    }
}

}  // namespace jw::assets

/*
 * Reads the list of scenes and checks it in full before returning it: first the shape of the
 * document, then each entry and the file it points to. The first problem ends the read through
 * LoadContext, so callers get a complete list or an exception, never part of one.
 */
#include "engine/assets/BuildList.h"

#include <system_error>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/SceneFile.h"

namespace jw::assets {

std::vector<std::string> BuildList::Read(const std::string& path) {
    const auto resolved = SceneFile::Resolve(path);
    LoadContext ctx(SceneFile::DisplayName(resolved));
    const Json doc = JsonDocument::Parse(JsonDocument::ReadFile(resolved.string(), ctx.file()), ctx.file());
    // Exactly one key is allowed, so a misspelt or additional key is an error and not silently
    // ignored.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("scenes"))
        ctx.Fail("expected {\"scenes\": [\"scenes/<name>.json\", ...]}, got " + JsonDocument::Describe(doc));
    const Json& scenes = doc["scenes"];
    LoadContext::Field field(ctx, "scenes");
    if (!scenes.is_array()) ctx.Fail("expected an array of scene paths, got " + JsonDocument::Describe(scenes));
    std::vector<std::string> list;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        LoadContext::Field at(ctx, i);
        const Json& entry = scenes[i];
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
            ctx.Fail("expected a scene path relative to the content folder, got " + JsonDocument::Describe(entry));
        // With an error code, a failed file check counts as no scene file instead of throwing a
        // filesystem error. A directory is refused too.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(SceneFile::Resolve(entry.get<std::string>()), ec))
            ctx.Fail("no scene file at \"" + entry.get<std::string>() + "\"");
        // Stores the path as written, not the resolved one; order and repeats are kept, since the
        // position is the scene's index.
        list.push_back(entry.get<std::string>());
    }
    return list;
}

}  // namespace jw::assets

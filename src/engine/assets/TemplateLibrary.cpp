/*
 * Keeps one shared root per template name and loads it on first request into its own dormant
 * scene. A request is answered from the loaded roots if it can be, then from the remembered
 * failures, and only then from the file. The set of names being loaded spans nested loads: it
 * stops a template that reaches itself and tells an outermost load from an inner one. A failed
 * load takes its scene away again.
 */
#include "engine/assets/TemplateLibrary.h"

#include <system_error>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"

namespace jw::assets {

std::filesystem::path TemplateLibrary::directory() const {
    return _dir.empty() ? Paths::ContentDir() / "templates" : _dir;
}

// Cuts the name at each slash and checks every part. "letters/A" gives "letters" (0 to 7), then
// "A" (8 to 9), and ends with start at 10. A leading, doubled or trailing slash yields an empty
// part and is refused.
bool TemplateLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // The bound includes size() so that the empty part after a trailing slash is seen: for "a/"
    // the second round starts at 2, equal to the size, and fails.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.';
            if (!ok) return false;
        }
        start = slash + 1;
    }
    return true;
}

GameObject& TemplateLibrary::Load(const std::string& name) {
    if (!IsValidName(name))
        throw LoadError({}, "\"" + name + "\" is not a template name (letters, digits, _ - . and /)");
    if (auto it = _roots.find(name); it != _roots.end()) {
        if (GameObject* root = it->second.Get()) return *root;
        _roots.erase(it);  // its scene was unloaded; load it again
    }
    if (auto refused = _refused.find(name); refused != _refused.end()) throw refused->second;
    const std::filesystem::path path = FileOf(name);
    if (_loading.count(name))
        throw LoadError({SceneFile::DisplayName(path)}, "template '" + name + "' refers back to itself");

    // Set before the build starts, so a nested Load of this name meets the check above instead of
    // recursing without end.
    _loading.insert(name);
    SceneManager& scenes = _engine.scenes();
    Scene& dormant = scenes.CreateDormantScene("template:" + name);
    dormant.SetPath(path.string());
    try {
        GameObject& root = SceneFile::LoadTemplate(dormant, path.string());
        // Recorded only once the build has succeeded, so an unfinished root is never handed out.
        _roots[name] = &root;
        _loading.erase(name);
        return root;
    } catch (const LoadError& e) {
        _loading.erase(name);
        scenes.UnloadScene(dormant);
        // Only a template loaded on its own is refused for good: one loaded inside another may
        // have failed by referring back to it, which says nothing about loading it alone.
        if (_loading.empty()) _refused.emplace(name, e);
        throw;
    } catch (...) {
        // Same cleanup for other exceptions, but nothing is remembered, so the next request reads
        // the file again.
        _loading.erase(name);
        scenes.UnloadScene(dormant);
        throw;
    }
}

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool TemplateLibrary::Exists(const std::string& name) const {
    std::error_code ec;
    return IsValidName(name) && std::filesystem::is_regular_file(FileOf(name), ec);
}

// An entry can outlast its scene, so the reference itself is tested too; Load clears such an entry
// on the next request.
bool TemplateLibrary::IsLoaded(const std::string& name) const {
    auto it = _roots.find(name);
    return it != _roots.end() && it->second;
}

std::optional<std::string> TemplateLibrary::NameOf(const GameObject& go) const {
    for (const auto& [name, root] : _roots)
        if (root.Get() == &go) return name;
    return std::nullopt;
}

}  // namespace jw::assets

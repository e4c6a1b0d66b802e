#pragma once
// Template files (content/templates/**.json) by name: "letters/A" is templates/letters/A.json.
// Each is loaded once, on first use, into a dormant scene of its own (never updated, never awake)
// and its root is shared by every reference to "asset:template/<name>"; game code clones it with
// Instantiate. A template may refer to other templates, but not back to itself through them.
// A template file that fails to load on its own is refused once and for all: later asks get the
// same error without reading the file again.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/LoadError.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace jw::assets {

class TemplateLibrary final : public EngineService {
public:
    static constexpr const char* kKind = "template";

    explicit TemplateLibrary(Engine& engine) : _engine(engine) {}
    static TemplateLibrary& Get() { return Engine::Get().Service<TemplateLibrary>(); }

    // Where template files live; by default the content folder's "templates".
    void SetDirectory(std::filesystem::path dir) { _dir = std::move(dir); }
    std::filesystem::path directory() const;

    // The root of template `name`, loading it the first time. Throws LoadError.
    GameObject& Load(const std::string& name);
    bool IsLoaded(const std::string& name) const;
    // A valid name with a file behind it (loaded or not).
    bool Exists(const std::string& name) const;
    // Being built right now: a reference to it from a template it holds would be a loop.
    bool IsLoading(const std::string& name) const { return _loading.count(name) != 0; }
    std::filesystem::path FileOf(const std::string& name) const { return directory() / (name + ".json"); }
    // The template whose root `go` is, if any (for printing references back as names).
    std::optional<std::string> NameOf(const GameObject& go) const;

    // Slash-separated segments of letters, digits, '_', '-' and '.', none of them "." or "..", so a
    // name can never reach outside the templates folder.
    static bool IsValidName(std::string_view name);

private:
    Engine& _engine;
    std::filesystem::path _dir;
    std::map<std::string, Ref<GameObject>> _roots;
    std::set<std::string> _loading;
    std::map<std::string, LoadError> _refused;
};

}  // namespace jw::assets

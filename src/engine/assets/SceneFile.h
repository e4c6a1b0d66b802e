#pragma once
// Scene and template files (see content/README.md for the format). A scene file is
// {"objects": [...]}, a template file {"object": {...}}; both are built all or nothing by
// SceneBuilder, so a file that fails leaves nothing of itself behind. Relative paths are under
// the content folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jw {
class Engine;
class GameObject;
class Scene;
}  // namespace jw

namespace jw::assets {

class SceneFile {
public:
    // Objects nest at most this many levels of children below a root (and the JSON itself at most
    // JsonDocument::kMaxDepth), so no file can run the loader's recursion out of stack.
    static constexpr int kMaxChildDepth = 64;

    // Each returns the new roots in file order and throws LoadError on any fault in the file.
    static std::vector<GameObject*> Load(Scene& scene, const std::string& path);
    static std::vector<GameObject*> LoadText(Scene& scene, std::string_view text, const std::string& file);
    static GameObject& LoadTemplate(Scene& scene, const std::string& path);
    static GameObject& LoadTemplateText(Scene& scene, std::string_view text, const std::string& file);

    // Makes Load the scene manager's loader and fills the build list from content/scenes/build.json.
    // A missing or bad build list is logged and leaves the list empty; returns whether it was read.
    // assets::Install (AssetsModule.h) calls this; tests call it to see the list was read.
    static bool UseAsSceneLoader(Engine& engine);

    // `path` under the content folder, or as given when relative.
    static std::filesystem::path Resolve(const std::string& path);
    // How error messages name a file: "content/scenes/drop.json" for files in the content folder.
    static std::string DisplayName(const std::filesystem::path& path);
};

}  // namespace jw::assets

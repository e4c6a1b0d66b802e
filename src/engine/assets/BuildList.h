#pragma once
// The scenes the game can load by index: content/scenes/build.json, {"scenes": ["scenes/menu.json", ...]},
// paths relative to the content folder, index 0 first.

#include <string>
#include <vector>

namespace jw::assets {

class BuildList {
public:
    // Throws LoadError when the file is missing or malformed or names a scene file that is not there.
    static std::vector<std::string> Read(const std::string& path);
};

}  // namespace jw::assets

// The modules the build declares (jw_module in cmake/Jw.cmake), read from the manifest CMake writes
// at configure time: one line per module, "<folder under src> <floor or -> <declared folders...>".
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace jw::layering {

struct Module {
    std::string folder;        // "engine/ui", "game/core", "app"
    std::optional<int> floor;  // the game's floors: a higher number sits above
    std::set<std::string> declared;
};

class ModuleManifest {
public:
    // Throws std::runtime_error naming the file and line of anything it cannot read.
    static ModuleManifest Read(const std::filesystem::path& path);
    static ModuleManifest Parse(const std::string& text, const std::string& file);

    // The module a path under src/ ("engine/ui/Text.h") lies in: the longest folder that holds it,
    // among the modules and the folders they declare; nullptr for none.
    const Module* Owner(const std::string& path) const;
    // The folder of that module, also for folders only ever declared (a library that is not a
    // module line of its own); empty for none.
    std::string OwnerFolder(const std::string& path) const;

    const std::map<std::string, Module>& modules() const { return _modules; }

private:
    std::map<std::string, Module> _modules;
    std::set<std::string> _folders;  // every module folder and every declared one
};

}  // namespace jw::layering

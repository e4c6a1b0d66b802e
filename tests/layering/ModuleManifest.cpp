/*
 * Turns the manifest's text into modules and answers which of them a source path lies in. Read
 * loads the file and passes its name on to Parse for the error texts. Parse gathers module folders
 * and declared folders in one set, which OwnerFolder searches, and Owner then looks the result up
 * among the modules.
 */
#include "ModuleManifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace jw::layering {

ModuleManifest ModuleManifest::Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read (it is written when CMake configures)");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

ModuleManifest ModuleManifest::Parse(const std::string& text, const std::string& file) {
    ModuleManifest manifest;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Module module;
        std::string floor;
        // Only the first two fields are required; a module may declare nothing.
        if (!(fields >> module.folder >> floor)) {
            throw std::runtime_error(file + ":" + std::to_string(number) +
                                     ": expected '<folder> <floor or -> <declared...>'");
        }
        if (floor != "-") {
            try {
                module.floor = std::stoi(floor);
            } catch (const std::exception&) {
                throw std::runtime_error(file + ":" + std::to_string(number) + ": floor '" + floor +
                                         "': expected a whole number or -");
            }
        }
        for (std::string dep; fields >> dep;) {
            module.declared.insert(dep);
            manifest._folders.insert(dep);
        }
        manifest._folders.insert(module.folder);
        // A later line for the same folder replaces the earlier one.
        manifest._modules[module.folder] = std::move(module);
    }
    return manifest;
}

std::string ModuleManifest::OwnerFolder(const std::string& path) const {
    std::string best;
    for (const std::string& folder : _folders) {
        // The slash after the match keeps "engine/ui" from claiming "engine/uikit/A.h".
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
            folder.size() > best.size())
            best = folder;
    }
    return best;
}

const Module* ModuleManifest::Owner(const std::string& path) const {
    // A folder that is only declared, or the empty name for no match, is not found here and gives
    // nullptr.
    const auto it = _modules.find(OwnerFolder(path));
    return it == _modules.end() ? nullptr : &it->second;
}

}  // namespace jw::layering

// Reads every #include "…" under a source tree and names each that breaks the layering the build
// declares: an include of a module the including module does not declare, an include up a floor,
// and a cycle between the folders of one part of the tree (the game's floors).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleManifest.h"

namespace jw::layering {

class LayeringCheck {
public:
    // `scope`: the top folders under `srcRoot` whose files are checked ("engine", "app", "game");
    // cycles are looked for between the folders right under each.
    static std::vector<std::string> Faults(const std::filesystem::path& srcRoot, const ModuleManifest& manifest,
                                           const std::vector<std::string>& scope);
};

}  // namespace jw::layering

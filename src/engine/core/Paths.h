#pragma once
// Where files live: the per-user data directory (settings, logs, analytics), the shipped content
// (scenes, levels) and assets generated at build time (sounds).
//
// Content and generated assets are looked for beside the executable first, where an install puts
// them (bin/../share/games/jellyword holds both), so an installed game runs from any folder and can be
// moved as a whole. A binary that is not in an installed tree reads the source and build folders it
// was built from.

#include <filesystem>

namespace jw {

class Paths {
public:
    static const std::filesystem::path& DataDir();
    static const std::filesystem::path& ContentDir();
    static const std::filesystem::path& GeneratedDir();
    // Creates the folder if it is missing; an empty path picks the platform default.
    static void SetDataDir(const std::filesystem::path& dir);
    // An empty path picks the default again: the installed tree, else the build's own folders.
    static void SetContentDir(const std::filesystem::path& dir);
};

}  // namespace jw

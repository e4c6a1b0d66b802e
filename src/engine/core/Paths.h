#pragma once
// Where files live: the per-user data directory (settings, logs, analytics), the shipped content
// (scenes, levels) and assets generated at build time (sounds).

#include <filesystem>

namespace jw {

class Paths {
public:
    static const std::filesystem::path& DataDir();
    static const std::filesystem::path& ContentDir();
    static const std::filesystem::path& GeneratedDir();
    // Creates the folder if it is missing; an empty path picks the platform default.
    static void SetDataDir(const std::filesystem::path& dir);
    static void SetContentDir(const std::filesystem::path& dir);
    static void SetGeneratedDir(const std::filesystem::path& dir);
};

}  // namespace jw

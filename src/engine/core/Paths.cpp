#include "engine/core/Paths.h"

#include <cstdlib>
#include <system_error>

#include <spdlog/spdlog.h>

namespace jw {
namespace fs = std::filesystem;
namespace {

fs::path DefaultDataDir() {
    // The XDG data folder on desktop Linux; the platform layer overrides this on other systems.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "jellyword";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/jellyword";
    return fs::temp_directory_path() / "jellyword";
}

// The installed tree's share folder, when this executable sits in one: the build list is the file
// every run opens first, so its presence marks an install. Empty otherwise.
fs::path InstalledShareDir() {
#ifdef JW_INSTALLED_SHARE_FROM_BIN
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);  // links to the game already resolved
    if (ec || exe.empty()) return {};
    const fs::path dir = (exe.parent_path() / JW_INSTALLED_SHARE_FROM_BIN).lexically_normal();
    if (fs::is_regular_file(dir / "scenes" / "build.json", ec)) return dir;
#endif
    return {};
}

// Where content and generated assets are when nothing sets them: found once, on first use, which is
// safe from any thread.
struct ShippedDirs {
    fs::path content, generated;
};
const ShippedDirs& Shipped() {
    static const ShippedDirs dirs = [] {
        const fs::path installed = InstalledShareDir();
        if (!installed.empty()) return ShippedDirs{installed, installed};
        return ShippedDirs{JW_CONTENT_DIR, JW_GENERATED_DIR};
    }();
    return dirs;
}

fs::path g_data;
fs::path g_content;  // empty: the shipped folder

}  // namespace

const fs::path& Paths::DataDir() {
    if (g_data.empty()) SetDataDir({});
    return g_data;
}
const fs::path& Paths::ContentDir() { return g_content.empty() ? Shipped().content : g_content; }
const fs::path& Paths::GeneratedDir() { return Shipped().generated; }

void Paths::SetDataDir(const fs::path& dir) {
    g_data = dir.empty() ? DefaultDataDir() : dir;
    std::error_code ec;
    fs::create_directories(g_data, ec);
    if (ec) spdlog::error("data directory '{}' cannot be created: {}", g_data.string(), ec.message());
}
void Paths::SetContentDir(const fs::path& dir) { g_content = dir; }

}  // namespace jw

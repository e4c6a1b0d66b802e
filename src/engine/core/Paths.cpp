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

fs::path g_data;
fs::path g_content = JW_CONTENT_DIR;
fs::path g_generated = JW_GENERATED_DIR;

}  // namespace

const fs::path& Paths::DataDir() {
    if (g_data.empty()) SetDataDir({});
    return g_data;
}
const fs::path& Paths::ContentDir() { return g_content; }
const fs::path& Paths::GeneratedDir() { return g_generated; }

void Paths::SetDataDir(const fs::path& dir) {
    g_data = dir.empty() ? DefaultDataDir() : dir;
    std::error_code ec;
    fs::create_directories(g_data, ec);
    if (ec) spdlog::error("data directory '{}' cannot be created: {}", g_data.string(), ec.message());
}
void Paths::SetContentDir(const fs::path& dir) { g_content = dir; }
void Paths::SetGeneratedDir(const fs::path& dir) { g_generated = dir; }

}  // namespace jw

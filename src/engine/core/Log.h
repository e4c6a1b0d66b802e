#pragma once
// Logging goes through spdlog's default logger: stderr, and a rotating file in the data directory
// once Log::Init has been called with one.

#include <filesystem>

#include <spdlog/spdlog.h>

namespace jw {

class Log {
public:
    // Safe to call again (tests, a changed data directory); replaces the sinks.
    static void Init(const std::filesystem::path& dataDir, bool toStderr = true);
    static void SetQuiet(bool quiet);  // warnings and errors only on stderr
};

}  // namespace jw

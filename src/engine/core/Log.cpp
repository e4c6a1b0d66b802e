/*
 * Assembles the sinks, then installs a new default logger over them. Problems with the log file
 * are reported straight to the stderr sink, since the new logger does not exist yet, and setup
 * goes on without the file.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace jw {
namespace {
// Kept outside the logger so that SetQuiet can change the stderr level alone and leave the file
// sink as it is.
std::shared_ptr<spdlog::sinks::sink> g_stderr;
}

void Log::Init(const std::filesystem::path& dataDir, bool toStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    if (toStderr) {
        g_stderr = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        sinks.push_back(g_stderr);
    }
    const std::filesystem::path file = dataDir / "jellyword.log";
    std::error_code ec;
    // status() never opens the file: a FIFO in its place would hang the first write of the log.
    const auto kind = dataDir.empty() ? std::filesystem::file_type::none : std::filesystem::status(file, ec).type();
    // A missing file passes this test, because the sink below creates it; a directory or a FIFO
    // does not.
    if (kind != std::filesystem::file_type::none && kind != std::filesystem::file_type::not_found &&
        kind != std::filesystem::file_type::regular) {
        if (g_stderr) {
            const std::string why = "'" + file.string() + "' is not a regular file; logging to stderr only";
            g_stderr->log(spdlog::details::log_msg("jellyword", spdlog::level::warn, why));
        }
    } else if (!dataDir.empty()) {
        try {
            // Rotates at 1 MiB and keeps up to three older files beside the current one.
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), 1024 * 1024, 3));
        } catch (const spdlog::spdlog_ex& e) {
            // No log file is no reason to stop; stderr still has everything.
            if (g_stderr) g_stderr->log(spdlog::details::log_msg("jellyword", spdlog::level::warn, e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("jellyword", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    // Warnings and worse reach the file at once, so they survive a crash soon after.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
}

void Log::SetQuiet(bool quiet) {
    if (g_stderr) g_stderr->set_level(quiet ? spdlog::level::warn : spdlog::level::trace);
}

}  // namespace jw

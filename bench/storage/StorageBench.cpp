// What a durable save and a durable report cost on this disk, printed as key=value lines:
// a Prefs set (one atomic replace), an analytics Report (one fsynced append), a flush of 100
// events to the daily file, and a Prefs set against a store of 200 keys; then the frame time of
// levels played on a normal and on a slowed disk (SlowDiskFrames).

#include "engine/analytics/Analytics.h"
#include "engine/storage/Prefs.h"

#include "SlowDiskFrames.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <spdlog/spdlog.h>

namespace {

using Clock = std::chrono::steady_clock;

double MicrosPer(Clock::duration total, int count) {
    return std::chrono::duration<double, std::micro>(total).count() / count;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::temp_directory_path() / ("jw-storage-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    spdlog::set_level(spdlog::level::warn);

    {
        jw::storage::Prefs prefs(dir);
        constexpr int kSets = 200;
        auto start = Clock::now();
        for (int i = 0; i < kSets; ++i) prefs.SetInt("CoinsCount", i);
        std::printf("prefs_set_small_us=%.1f\n", MicrosPer(Clock::now() - start, kSets));
        for (int k = 0; k < 200; ++k) prefs.SetInt("key_" + std::to_string(k), k);
        start = Clock::now();
        for (int i = 0; i < kSets; ++i) prefs.SetInt("CoinsCount", i + 1000);
        std::printf("prefs_set_200_keys_us=%.1f\n", MicrosPer(Clock::now() - start, kSets));
        start = Clock::now();
        jw::storage::Prefs reloaded(dir);
        std::printf("prefs_load_200_keys_us=%.1f\n", MicrosPer(Clock::now() - start, 1));
    }
    {
        jw::analytics::AnalyticsOptions options;
        options.dataDir = dir;
        jw::analytics::Analytics analytics(options);
        constexpr int kReports = 500;
        auto start = Clock::now();
        for (int i = 0; i < kReports; ++i) {
            analytics.Report("level_finish", jw::analytics::EventParams().Set("level_number", i).Set("result", "win"));
        }
        std::printf("analytics_report_us=%.1f\n", MicrosPer(Clock::now() - start, kReports));
        start = Clock::now();
        analytics.Flush();
        std::printf("analytics_flush_%d_events_us=%.1f\n", kReports, MicrosPer(Clock::now() - start, 1));
        for (int i = 0; i < 100; ++i) analytics.Report("tick", jw::analytics::EventParams().Set("i", i));
        start = Clock::now();
        analytics.Flush();
        std::printf("analytics_flush_100_events_us=%.1f\n", MicrosPer(Clock::now() - start, 1));
    }
    PrintSlowDiskFrames(dir);
    std::filesystem::remove_all(dir);
    return 0;
}

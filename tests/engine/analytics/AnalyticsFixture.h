// What the analytics tests share: a scratch data folder, clocks the test moves by hand, and readers
// for the daily files.
#pragma once

#include "engine/analytics/Analytics.h"

#include "../storage/TempDir.h"

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace jw::analytics::testing {

using storage::testing::ReadText;
using storage::testing::TempDir;
using storage::testing::WriteText;

// 2026-12-23T05:15:00Z
inline std::chrono::system_clock::time_point Dec23() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1798002900));
}

class AnalyticsFixture : public ::testing::Test {
protected:
    TempDir dir;
    std::chrono::system_clock::time_point wallNow = Dec23();
    std::chrono::steady_clock::time_point steadyNow = std::chrono::steady_clock::time_point(std::chrono::hours(1));

    AnalyticsOptions Options() {
        AnalyticsOptions options;
        options.dataDir = dir.Path();
        options.wallClock = [this] { return wallNow; };
        options.steadyClock = [this] { return steadyNow; };
        return options;
    }

    void UseCollector(const std::string& url) {
        WriteText(dir / "analytics.json", nlohmann::json{{"collector_url", url}}.dump());
    }

    // Every line of every daily file, files in name order.
    std::vector<nlohmann::ordered_json> DayLines() const {
        std::set<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("analytics-20", 0) == 0 && e.path().extension() == ".jsonl") files.insert(e.path());
        }
        std::vector<nlohmann::ordered_json> lines;
        for (const auto& file : files) {
            const std::string text = ReadText(file);
            EXPECT_TRUE(text.empty() || text.back() == '\n') << file << " ends in a torn line";
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                lines.push_back(nlohmann::ordered_json::parse(text.substr(start, end - start)));
                start = end + 1;
            }
        }
        return lines;
    }

    // Lets the transfer in flight finish (real time: the collector is a real socket).
    static void Drain(Analytics& analytics) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        analytics.Update();
        while (analytics.Sending() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            analytics.Update();
        }
        ASSERT_FALSE(analytics.Sending()) << "the transfer never finished";
    }
};

}  // namespace jw::analytics::testing

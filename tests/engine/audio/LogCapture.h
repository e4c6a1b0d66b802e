/*
 * Attaches an in-memory sink to the default logger on construction and takes it off again on
 * destruction, so a test can count matching lines. The sink holds the last 256 messages, and older
 * ones drop out of the count.
 */
#pragma once
// Collects what is logged through spdlog's default logger while it lives.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace jw::audio::test {

class LogCapture {
public:
    LogCapture() : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        _sink->set_pattern("%l %v");
        spdlog::default_logger()->sinks().push_back(_sink);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines at `level` ("warning", "error") that contain `text`.
    int Count(const std::string& level, const std::string& text) const {
        int n = 0;
        for (const auto& line : _sink->last_formatted()) {
            // The pattern writes the level first, so the line has to begin with it and a space;
            // the word "warning" inside a message is no match.
            if (line.rfind(level + " ", 0) == 0 && line.find(text) != std::string::npos) ++n;
        }
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
};

}  // namespace jw::audio::test

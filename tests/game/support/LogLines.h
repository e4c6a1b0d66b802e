#pragma once
// Collects what is logged through spdlog's default logger while it lives.

#include <algorithm>
#include <memory>
#include <string>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace jw::game::test {

class LogLines {
public:
    LogLines() : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        _sink->set_pattern("%l %v");
        spdlog::default_logger()->sinks().push_back(_sink);
    }
    ~LogLines() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Lines at `level` ("warning", "error") that read exactly `text` after the level.
    int Exactly(const std::string& level, const std::string& text) const {
        const std::string want = level + " " + text;
        int n = 0;
        for (const auto& line : _sink->last_formatted())
            if (line == want || line == want + "\n") ++n;
        return n;
    }
    // Lines at `level` that contain `text`.
    int Containing(const std::string& level, const std::string& text) const {
        int n = 0;
        for (const auto& line : _sink->last_formatted())
            if (line.rfind(level + " ", 0) == 0 && line.find(text) != std::string::npos) ++n;
        return n;
    }
    int Total() const { return static_cast<int>(_sink->last_formatted().size()); }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
};

}  // namespace jw::game::test

// Swaps spdlog's default logger for one that keeps every message, so a test can check what was said.
#pragma once

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace jw::storage::testing {

class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };

    // The old default logger is fetched before the new one is installed, so the destructor can put
    // it back.
    LogCapture() : _sink(std::make_shared<Sink>()), _previous(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", _sink);
        // A new spdlog logger starts at info, which would drop debug messages before they reached
        // the sink.
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(_previous); }

    // Matches this exact level, not those above it, and returns copies that outlast Clear.
    std::vector<Line> At(spdlog::level::level_enum level) const {
        std::vector<Line> out;
        for (const auto& line : _sink->lines)
            if (line.level == level) out.push_back(line);
        return out;
    }
    void Clear() { _sink->lines.clear(); }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::vector<Line> lines;
        // The base class calls this with its mutex held. The payload is only a view of the
        // message, so its text is copied.
        void sink_it_(const spdlog::details::log_msg& msg) override {
            lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> _sink;
    std::shared_ptr<spdlog::logger> _previous;
};

}  // namespace jw::storage::testing

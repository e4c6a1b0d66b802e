// One reported event as it is queued and delivered: a unique id, the moment it was reported, its name
// and its parameters. The same JSON line is used in the queue file, the daily file and HTTP batches.
#pragma once

#include "engine/analytics/EventParams.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace jw::analytics {

struct Event {
    std::string id;  // 32 hex digits
    std::chrono::system_clock::time_point time;
    std::string name;
    EventParams params;

    // {"id":..,"time":"2026-12-23T05:15:00.123Z","name":..,"params":{..in order..}}, no newline.
    // Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.
    std::string ToJsonLine() const;

    // Nothing when the line is not an event this code wrote (a torn or edited line, a time the clock
    // cannot hold); `why` then names the field and what was expected.
    static std::optional<Event> FromJsonLine(std::string_view line, std::string* why = nullptr);

    // "YYYY-MM-DD" in UTC: which daily file the event belongs to, fixed for good when it is reported.
    std::string Day() const;

    static std::string FormatTime(std::chrono::system_clock::time_point time);
};

}  // namespace jw::analytics

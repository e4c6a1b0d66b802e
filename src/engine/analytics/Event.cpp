/*
 * Turns events into single JSON lines and back. Writing splits the time into UTC calendar fields
 * and dumps the members in a fixed order. Reading checks the nesting depth, the JSON itself, the
 * four required fields and then each parameter, and stops at the first problem with a reason. No
 * partly filled event is ever returned.
 */
#include "engine/analytics/Event.h"

#include "engine/storage/JsonDepth.h"

#include <ctime>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace jw::analytics {
namespace {

using Json = nlohmann::ordered_json;

struct Civil {
    std::tm tm{};
    int millis = 0;
};

Civil ToCivil(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // Division truncates toward zero, so times before 1970 leave a negative remainder. Borrowing a
    // second fixes that: -1 ms gives 0 s and -1 ms, which becomes -1 s and 999 ms, or
    // 1969-12-31T23:59:59.999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    Civil civil;
    gmtime_r(&seconds, &civil.tm);
    civil.millis = millis;
    return civil;
}

// The times a system_clock::time_point can hold: it counts nanoseconds in 64 bits, about 1678 to 2262.
// A time outside would wrap around into another century, so it is refused instead.
constexpr int kFirstYear = 1678;
// The clock's range ends partway through 2262, so 2261 is the last year that fits whole.
constexpr int kLastYear = 2261;

// Parses exactly what FormatTime writes, and only times the clock can hold.
std::optional<std::chrono::system_clock::time_point> ParseTime(const std::string& text) {
    std::tm tm{};
    int millis = 0;
    char zone = 0;
    // sscanf ignores whatever follows its last conversion, so without the length check a complete
    // time with more text behind it would pass.
    if (text.size() != 24 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &millis, &zone) != 8 ||
        zone != 'Z') {
        return std::nullopt;
    }
    if (tm.tm_year < kFirstYear || tm.tm_year > kLastYear || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60 || millis < 0) {
        return std::nullopt;
    }
    // struct tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone. A second
    // of 60, let through above, carries into the next minute.
    const std::time_t seconds = timegm(&tm);
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds) + std::chrono::milliseconds(millis));
}

// Accepts lower case only, the form EventIds writes. Ids are compared as plain strings, so one id
// must not have two spellings.
bool IsHexId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string Event::FormatTime(std::chrono::system_clock::time_point time) {
    const Civil c = ToCivil(time);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", c.tm.tm_year + 1900, c.tm.tm_mon + 1, c.tm.tm_mday,
                       c.tm.tm_hour, c.tm.tm_min, c.tm.tm_sec, c.millis);
}

// Uses the same UTC conversion as FormatTime, so the day always agrees with the date in the
// event's own JSON line.
std::string Event::Day() const {
    const Civil c = ToCivil(time);
    return fmt::format("{:04}-{:02}-{:02}", c.tm.tm_year + 1900, c.tm.tm_mon + 1, c.tm.tm_mday);
}

std::string Event::ToJsonLine() const {
    Json values = Json::object();
    for (const auto& [key, value] : params.Items()) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            values[key] = *text;
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            values[key] = *number;
        } else {
            // Only the null alternative of ParamValue is left here.
            values[key] = nullptr;
        }
    }
    Json line = Json::object();
    line["id"] = id;
    line["time"] = FormatTime(time);
    line["name"] = name;
    line["params"] = std::move(values);
    // Indent -1 keeps the output on one line, and a newline inside a string is escaped, so one
    // event is always one line of the queue file. The replace handler matters because dump would
    // otherwise throw on invalid UTF-8.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Event> Event::FromJsonLine(std::string_view line, std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<Event> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!storage::JsonDepth::Within(line))
        return refuse(fmt::format("nested deeper than {} levels", storage::JsonDepth::kMaxDepth));
    const Json doc = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return refuse("not a JSON object");
    const auto id = doc.find("id");
    const auto time = doc.find("time");
    const auto name = doc.find("name");
    const auto values = doc.find("params");
    if (id == doc.end() || !id->is_string() || !IsHexId(id->get<std::string>()))
        return refuse("field 'id': expected 32 hex digits");
    if (time == doc.end() || !time->is_string()) return refuse("field 'time': expected a string");
    if (name == doc.end() || !name->is_string()) return refuse("field 'name': expected a string");
    if (values == doc.end() || !values->is_object()) return refuse("field 'params': expected an object");
    const auto parsedTime = ParseTime(time->get<std::string>());
    if (!parsedTime) {
        // The quoted text is cut to 40 characters so a damaged line cannot flood the log.
        return refuse(
            fmt::format("field 'time' holds \"{}\", expected a UTC time YYYY-MM-DDTHH:MM:SS.mmmZ between {} and {}",
                        time->get<std::string>().substr(0, 40), kFirstYear, kLastYear));
    }

    Event event;
    event.id = id->get<std::string>();
    event.time = *parsedTime;
    event.name = name->get<std::string>();
    // One unusable parameter refuses the whole event rather than dropping just that value.
    for (const auto& [key, value] : values->items()) {
        if (value.is_string()) {
            event.params.Set(key, value.get<std::string>());
        } else if (value.is_null()) {
            event.params.Set(key, nullptr);
        } else if (value.is_number_integer()) {
            constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
            constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each is compared in its own type. 2147483647 fits and 2147483648 does not;
            // 18446744073709551615 is refused too, where reading it as signed first would turn it
            // into -1 and let it pass.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::uint64_t(kMax)
                                  : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
            if (!fits) return refuse(fmt::format("field 'params.{}': expected a 32-bit integer", key));
            event.params.Set(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else {
            // Booleans, nested values and fractions end here, even 1.0, which JSON parsing stores
            // as a float.
            return refuse(fmt::format("field 'params.{}': expected a string, an integer or null", key));
        }
    }
    return event;
}

}  // namespace jw::analytics

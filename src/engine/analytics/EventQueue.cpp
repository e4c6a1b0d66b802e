#include "engine/analytics/EventQueue.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFile.h"
#include "engine/storage/JsonDepth.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace jw::analytics {
namespace {

constexpr size_t kMaxQueueBytes = 64u << 20;

// The count in a {"dropped": N} line, or nothing for any other line.
std::optional<size_t> DroppedCount(std::string_view line) {
    if (line.find("\"dropped\"") == std::string_view::npos || !storage::JsonDepth::Within(line)) return std::nullopt;
    const auto doc = nlohmann::json::parse(line, nullptr, false);
    if (!doc.is_object() || doc.size() != 1) return std::nullopt;
    const auto it = doc.find("dropped");
    if (it == doc.end() || !it->is_number_unsigned()) return std::nullopt;
    return static_cast<size_t>(it->get<std::uint64_t>());
}

}  // namespace

EventQueue::EventQueue(std::filesystem::path file, size_t cap, storage::FileOps& ops, bool persist)
    : _file(std::move(file)), _cap(cap == 0 ? 1 : cap), _ops(ops), _persist(persist) {
    if (!_persist) return;
    storage::AtomicFile::RemoveStaleTemporaries(_file);
    _log = std::make_unique<storage::AppendFile>(_file, _ops);
    Load();
}

void EventQueue::Load() {
    const auto read = storage::DataFile::ReadWithRetry(_file, kMaxQueueBytes, _ops);
    if (read.status == storage::DataFile::Status::Missing) return;
    if (read.status == storage::DataFile::Status::Unreadable) {
        // Its events may be perfectly good: the file is left alone (a rewrite would drop them) and
        // this run keeps its own events in memory, delivered to the daily file as usual.
        spdlog::warn("analytics: {}; left it as it is, this run keeps its events in memory", read.error);
        _persist = false;
        return;
    }
    if (read.status == storage::DataFile::Status::Broken) {
        const auto aside = storage::DataFile::MoveAside(_file, "corrupt");
        spdlog::warn("analytics: {}; queue moved to '{}', starting with an empty queue", read.error,
                     aside ? aside->string() : std::string("(could not move it)"));
        return;
    }

    const std::string& text = read.contents;
    size_t bad = 0;
    std::string firstBad;  // the first bad line's number and what is wrong with it
    size_t lineNumber = 0;
    bool tornTail = false;
    std::unordered_set<std::string> seen;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // The writer was killed mid-append: that event's Report never returned.
            tornTail = true;
            break;
        }
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        if (lineNumber == 1) {
            if (const auto count = DroppedCount(line)) {
                _dropped = *count;
                continue;
            }
        }
        std::string why;
        auto event = Event::FromJsonLine(line, &why);
        if (!event) {
            if (bad++ == 0) firstBad = fmt::format("line {}: {}", lineNumber, why);
            continue;
        }
        if (!seen.insert(event->id).second) continue;
        _entries.push_back({std::move(*event)});
    }

    if (bad > 0) {
        // Lines we never write: keep the file as it was for a person to look at, go on with the rest.
        const auto aside = storage::DataFile::MoveAside(_file, "corrupt");
        spdlog::warn(
            "analytics: '{}' had {} line(s) that are not events (first, {}); kept a copy at '{}', {} event(s) "
            "stay queued",
            _file.string(), bad, firstBad, aside ? aside->string() : std::string("(could not move it)"),
            _entries.size());
    } else if (tornTail) {
        spdlog::info("analytics: '{}' ended in a torn line from an interrupted report; cut it off", _file.string());
    }
    const size_t before = _entries.size();
    while (_entries.size() > _cap) _entries.pop_front();
    _dropped += before - _entries.size();
    if (bad > 0 || tornTail || before != _entries.size()) Rewrite();
}

void EventQueue::Push(Event event) {
    std::vector<Event> one;
    one.push_back(std::move(event));
    Push(std::move(one));
}

void EventQueue::Push(std::vector<Event> events) {
    if (events.empty()) return;
    std::string lines;
    for (auto& event : events) {
        lines += event.ToJsonLine() + "\n";
        _entries.push_back({std::move(event)});
    }
    if (_entries.size() > _cap) {
        DropOverCap();  // rewrites the file, new events included
        return;
    }
    if (!_persist) return;
    if (_diskStale) {
        // The file lacks an earlier event (or still holds delivered ones): write it whole instead.
        Rewrite();
        return;
    }
    const storage::FileResult appended = _log->Append(lines);
    if (!appended) {
        _diskStale = true;
        if (!_failing) {
            spdlog::error(
                "analytics: could not queue {} event(s) in '{}' ({}); kept in memory until the disk "
                "takes them",
                events.size(), _file.string(), appended.error);
        }
        _failing = true;
        return;
    }
    _failing = false;
}

void EventQueue::DropOverCap() {
    const size_t over = _entries.size() - _cap;
    for (size_t i = 0; i < over; ++i) _entries.pop_front();
    _dropped += over;
    // The first drop is a warning; after that one line per hundred, not one per event.
    const bool say = _dropped == over || _dropped / 100 != (_dropped - over) / 100;
    spdlog::log(say ? spdlog::level::warn : spdlog::level::debug,
                "analytics: queue is full ({} events); dropped the oldest {} ({} dropped so far)", _cap, over,
                _dropped);
    Rewrite();
}

void EventQueue::TrimDelivered(bool collectorConfigured) {
    size_t delivered = 0;
    while (delivered < _entries.size() && _entries[delivered].inFile &&
           (!collectorConfigured || _entries[delivered].atCollector)) {
        ++delivered;
    }
    if (delivered == 0) return;
    _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(delivered));
    Rewrite();
}

void EventQueue::ReportedDropped(size_t count) {
    if (count == 0) return;
    _dropped -= std::min(count, _dropped);
    Rewrite();
}

void EventQueue::MarkAtCollector(const std::unordered_set<std::string>& ids) {
    for (auto& entry : _entries)
        if (ids.count(entry.event.id)) entry.atCollector = true;
}

void EventQueue::Rewrite() {
    if (!_persist) return;
    std::string text;
    if (_dropped > 0) text = nlohmann::json{{"dropped", _dropped}}.dump() + "\n";
    for (const auto& entry : _entries) text += entry.event.ToJsonLine() + "\n";
    // The append descriptor points at the file being replaced; the next append opens the new one.
    _log->Close();
    const storage::FileResult replaced = storage::AtomicFile::Replace(_file, text, _ops);
    _diskStale = !replaced;
    if (!replaced) {
        if (!_failing) {
            spdlog::error(
                "analytics: could not rewrite the queue '{}' ({}); delivered events may be offered again "
                "after a restart",
                _file.string(), replaced.error);
        }
        _failing = true;
        return;
    }
    _failing = false;
}

}  // namespace jw::analytics

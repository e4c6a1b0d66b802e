/*
 * Appends queued analytics events to the file of their day and remembers which ids are already
 * there. Deliver walks the queue, finds or loads the Day for the next unwritten entry, gathers
 * that day's run of entries and appends it in one go. LoadDay fills the id set from the existing
 * file and must succeed before anything is appended. A failure ends Deliver early, and _failing,
 * shared by both methods, keeps repeated failures from logging an error again until a run of
 * entries gets through.
 */
#include "engine/analytics/FileSink.h"

#include "engine/storage/DataFile.h"

#include <spdlog/spdlog.h>

namespace jw::analytics {
namespace {

constexpr size_t kMaxDayFileBytes = 256u << 20;
constexpr size_t kDaysKept = 3;  // day states held in memory; older ones are read again if needed

}  // namespace

FileSink::FileSink(std::filesystem::path dir, storage::FileOps& ops) : _dir(std::move(dir)), _ops(ops) {}

std::filesystem::path FileSink::FileFor(const std::string& day) const { return _dir / ("analytics-" + day + ".jsonl"); }

bool FileSink::LoadDay(const std::string& name, Day& day) {
    const std::filesystem::path path = FileFor(name);
    day.file = std::make_unique<storage::AppendFile>(path, _ops);
    // Only these two statuses stop the load. With any other, whatever contents came back are
    // scanned, and empty contents give an empty id set.
    const auto read = storage::DataFile::Read(path, kMaxDayFileBytes, _ops);
    if (read.status == storage::DataFile::Status::Unreadable || read.status == storage::DataFile::Status::Broken) {
        if (!_failing)
            spdlog::error("analytics: cannot read '{}' ({}); its events wait in the queue", path.string(), read.error);
        _failing = true;
        return false;
    }
    const std::string& text = read.contents;
    size_t start = 0;
    size_t unreadable = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // start then stays at the first byte after the last complete line. For "{a}\n{b}\n{c" it
        // ends at 8 of 10 bytes, so the file is cut to 8 below.
        if (end == std::string::npos) break;
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (auto event = Event::FromJsonLine(line)) {
            day.ids.insert(event->id);
        } else {
            ++unreadable;
        }
    }
    if (unreadable > 0)
        spdlog::warn("analytics: '{}' has {} line(s) that are not events; left as they are", path.string(), unreadable);
    if (start < text.size()) {
        // A torn last line from a kill mid-write; its event is still queued and is written again whole.
        if (auto cut = day.file->Truncate(static_cast<off_t>(start)); !cut) {
            if (!_failing) spdlog::error("analytics: cannot repair '{}' ({})", path.string(), cut.error);
            _failing = true;
            return false;
        }
        spdlog::info("analytics: cut a torn last line off '{}'", path.string());
    }
    day.loaded = true;
    return true;
}

bool FileSink::Deliver(std::deque<EventQueue::Entry>& entries) {
    // Entries are grouped by day in queue order; each day's new lines go out in one fsynced append.
    size_t i = 0;
    while (i < entries.size()) {
        if (entries[i].inFile) {
            ++i;
            continue;
        }
        const std::string dayName = entries[i].event.Day();
        Day& day = _days[dayName];
        if (!day.loaded && !LoadDay(dayName, day)) {
            // The lookup above created this entry, so a failed load removes it together with any
            // ids gathered so far, and the next Deliver reads the file anew.
            _days.erase(dayName);
            return false;
        }
        std::string lines;
        std::vector<size_t> batch;
        size_t j = i;
        // With days A, A, B, A the first run takes indexes 0 and 1 and stops at 2; the last A
        // forms a run of its own later. Entries already in a file are stepped over whatever their
        // day, so they don't split a run.
        for (; j < entries.size() && (entries[j].inFile || entries[j].event.Day() == dayName); ++j) {
            if (entries[j].inFile) continue;
            if (day.ids.count(entries[j].event.id)) {
                entries[j].inFile = true;  // written before a crash that came ahead of the queue's trim
                continue;
            }
            lines += entries[j].event.ToJsonLine() + "\n";
            batch.push_back(j);
        }
        if (!lines.empty()) {
            const storage::FileResult written = day.file->Append(lines);
            if (!written) {
                if (!_failing) {
                    spdlog::error("analytics: could not write events to '{}' ({}); they wait in the queue",
                                  FileFor(dayName).string(), written.error);
                }
                _failing = true;
                return false;
            }
            // Marks and ids change only after the append has succeeded, so a failed batch is
            // offered again. The indexes are kept because the run may contain skipped entries.
            for (size_t k : batch) {
                entries[k].inFile = true;
                day.ids.insert(entries[k].event.id);
            }
        }
        _failing = false;
        i = j;
    }
    while (_days.size() > kDaysKept) _days.erase(_days.begin());
    return true;
}

}  // namespace jw::analytics

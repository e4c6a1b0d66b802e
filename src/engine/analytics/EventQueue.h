// The durable queue of reported events: an append-only JSON Lines file in the data folder, one fsynced
// line per event, rewritten atomically only when delivered events are trimmed off its front or the cap
// drops the oldest. A kill mid-append leaves at most a torn last line, which the next load cuts off.
// While events dropped at the cap are still to be told to a collector, the file opens with a line
// {"dropped": N} that carries their count across a restart.
#pragma once

#include "engine/analytics/Event.h"
#include "engine/storage/AppendFile.h"
#include "engine/storage/FileOps.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace jw::analytics {

class EventQueue {
public:
    struct Entry {
        Event event;
        bool inFile = false;       // written to its daily file
        bool atCollector = false;  // accepted (or refused for good) by the HTTP collector
    };

    // `persist` false keeps the queue in memory only (another process holds the data folder's queue).
    EventQueue(std::filesystem::path file, size_t cap, storage::FileOps& ops, bool persist = true);

    // Appends and fsyncs before returning. Past the cap the oldest entries are dropped and counted.
    // A failed append keeps the event in memory; the next rewrite of the file takes it along.
    void Push(Event event);
    // The same for several events at once, in one append and one fsync.
    void Push(std::vector<Event> events);

    // Drops the delivered entries at the front: written to file, and at the collector when one is set.
    // Entries behind an undelivered one stay, so the file keeps report order.
    void TrimDelivered(bool collectorConfigured);

    void MarkAtCollector(const std::unordered_set<std::string>& ids);

    std::deque<Entry>& Entries() { return _entries; }
    const std::deque<Entry>& Entries() const { return _entries; }
    size_t Dropped() const { return _dropped; }
    // A collector took a batch that told it of `count` drops: those are off the count for good.
    void ReportedDropped(size_t count);
    const std::filesystem::path& Path() const { return _file; }

private:
    void Load();
    void DropOverCap();
    void Rewrite();

    std::filesystem::path _file;
    size_t _cap;
    storage::FileOps& _ops;
    bool _persist;
    std::unique_ptr<storage::AppendFile> _log;
    std::deque<Entry> _entries;
    size_t _dropped = 0;
    bool _diskStale = false;  // the file and memory differ after a failed write; the next push rewrites
    bool _failing = false;    // a failing streak of disk writes is logged once
};

}  // namespace jw::analytics

// The always-on sink: one JSON Lines file per UTC day in the data folder (analytics-YYYY-MM-DD.jsonl).
// An event is written at most once: the ids already in a day's file are read when the file is first
// touched, so a queue that was not trimmed before a crash is offered again without doubling lines.
#pragma once

#include "engine/analytics/EventQueue.h"
#include "engine/storage/AppendFile.h"
#include "engine/storage/FileOps.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

namespace jw::analytics {

class FileSink {
public:
    FileSink(std::filesystem::path dir, storage::FileOps& ops);

    // Writes every entry not yet in its day's file, in queue order, and marks it inFile. Stops at the
    // first day whose file cannot be written (those entries stay unmarked); false then.
    bool Deliver(std::deque<EventQueue::Entry>& entries);

    std::filesystem::path FileFor(const std::string& day) const;

private:
    struct Day {
        std::unique_ptr<storage::AppendFile> file;
        std::unordered_set<std::string> ids;
        bool loaded = false;
    };

    bool LoadDay(const std::string& name, Day& day);

    std::filesystem::path _dir;
    storage::FileOps& _ops;
    std::map<std::string, Day> _days;  // the few days touched by this run
    bool _failing = false;
};

}  // namespace jw::analytics

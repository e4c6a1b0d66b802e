// The analytics service the game reports to. Report puts the event in the durable queue; Flush hands
// the queue to the sinks (the daily file at once, the HTTP collector in batches that Update drives
// on) and only what they accepted leaves the queue. Nothing here throws or blocks the frame, whatever
// the disk or the network do.
//
// Without a writer every call does its disk work before it returns (tests, single-threaded ports).
// With a threaded BackgroundWriter the calls only hand work over: the events reported since the
// writer last ran go to the queue file in one append, and everything past the caller's own thread
// (queue, sinks, the collector's transfer) is touched by the writer's jobs alone, one at a time.
#pragma once

#include "engine/analytics/Backoff.h"
#include "engine/analytics/EventIds.h"
#include "engine/analytics/EventParams.h"
#include "engine/analytics/EventQueue.h"
#include "engine/analytics/FileSink.h"
#include "engine/analytics/HttpSink.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileOps.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace jw::analytics {

struct AnalyticsOptions {
    std::filesystem::path dataDir;
    size_t queueCap = 1000;  // events; past it the oldest are dropped and counted
    size_t batchSize = 50;   // events per HTTP request
    std::chrono::steady_clock::duration flushInterval = std::chrono::seconds(30);  // Update's own schedule
    std::chrono::steady_clock::duration retryFirst = std::chrono::seconds(2);
    std::chrono::steady_clock::duration retryCeiling = std::chrono::minutes(5);
    std::function<std::chrono::system_clock::time_point()> wallClock = [] { return std::chrono::system_clock::now(); };
    std::function<std::chrono::steady_clock::time_point()> steadyClock = [] {
        return std::chrono::steady_clock::now();
    };
    storage::FileOps* fileOps = nullptr;          // the system's when null
    storage::BackgroundWriter* writer = nullptr;  // null: every call does its own disk work
    std::optional<CollectorSettings> collector;   // for this session instead of analytics.json's (--collector)
};

struct AnalyticsStats {
    size_t queued = 0;
    size_t dropped = 0;    // oldest events dropped at the cap and not yet told to a collector
    size_t refused = 0;    // events the collector refused as bad data (400, 413, 422), each on its own
    size_t sent = 0;       // events the collector accepted
    int sendFailures = 0;  // failed attempts in the current streak
};

class Analytics {
public:
    static constexpr std::string_view kQueueFile = "analytics-queue.jsonl";
    static constexpr std::string_view kLockFile = "analytics.lock";

    explicit Analytics(AnalyticsOptions options);
    // Waits for the jobs it left on the writer.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void Report(std::string_view name, const EventParams& params);
    void Report(std::string_view name);

    // Writes the queue to the daily file now and starts a batch to the collector unless one is in
    // flight or a retry is not yet due; Update carries the sending on.
    void Flush();
    // Once a frame: finishes transfers, sends the next batch, retries when due, flushes on schedule.
    void Update();
    // At quit: a flush that waits up to `budget` for the collector. What it does not take stays queued
    // for the next run.
    void FlushOnQuit(std::chrono::milliseconds budget = std::chrono::milliseconds(1500));

    // With a writer: as its last job left them.
    AnalyticsStats Stats() const;
    bool HasCollector() const { return _hasCollector; }
    bool Sending() const { return _sending.load(); }

    // The engine's service, opened in Paths::DataDir() on first use unless one was installed.
    static Analytics& Instance();
    static void SetInstance(std::unique_ptr<Analytics> analytics);

private:
    // Runs `job` on the writer (coalesced under `key`) or at once; either way the stats follow it.
    void Run(std::string_view key, std::function<void()> job);
    void TakeInbox();
    void Publish();
    void FlushNow();
    void UpdateNow();
    void FlushOnQuitNow(std::chrono::milliseconds budget);
    void StartBatch();
    void Finish(const HttpOutcome& outcome);
    bool AcquireLock();

    AnalyticsOptions _options;
    storage::FileOps& _ops;
    int _lockFd = -1;
    EventIds _ids;
    std::unique_ptr<EventQueue> _queue;
    FileSink _fileSink;
    std::unique_ptr<HttpSink> _http;
    Backoff _backoff;
    std::unordered_set<std::string> _inFlight;  // ids of the batch being sent
    size_t _droppedInFlight = 0;                // the drop count that batch tells the collector
    size_t _batchLimit = 1;                     // events per batch: the option's, less while a bad event is sought
    std::chrono::steady_clock::time_point _nextScheduledFlush;
    size_t _refused = 0;
    size_t _sent = 0;
    bool _hasCollector = false;

    // Shared between the caller's thread and the writer's.
    std::mutex _inboxMutex;
    std::vector<Event> _inbox;  // reported, not yet in the queue
    mutable std::mutex _statsMutex;
    AnalyticsStats _stats;
    std::atomic<bool> _sending{false};
};

}  // namespace jw::analytics

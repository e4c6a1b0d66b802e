#include "engine/analytics/Analytics.h"

#include "engine/core/Paths.h"

#include <fcntl.h>

#include <sys/file.h>
#include <unistd.h>
#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace jw::analytics {
namespace {

std::unique_ptr<Analytics> gInstance;

}  // namespace

Analytics::Analytics(AnalyticsOptions options)
    : _options(std::move(options)),
      _ops(_options.fileOps ? *_options.fileOps : storage::FileOps::System()),
      _fileSink(_options.dataDir, _ops),
      _backoff(_options.retryFirst, _options.retryCeiling) {
    std::error_code ec;
    std::filesystem::create_directories(_options.dataDir, ec);
    const bool persist = AcquireLock();
    _queue = std::make_unique<EventQueue>(_options.dataDir / kQueueFile, _options.queueCap, _ops, persist);
    if (_options.collector) {
        spdlog::info("analytics: sending events to {} for this session", _options.collector->displayUrl);
        _http = std::make_unique<HttpSink>(*_options.collector);
    } else if (auto settings = CollectorSettings::Load(_options.dataDir)) {
        _http = std::make_unique<HttpSink>(std::move(*settings));
    }
    _hasCollector = _http != nullptr;
    _batchLimit = std::max<size_t>(1, _options.batchSize);
    _nextScheduledFlush = _options.steadyClock() + _options.flushInterval;
    Publish();
}

Analytics::~Analytics() {
    if (_options.writer) _options.writer->Flush();
    TakeInbox();    // reports that came after the last job
    _http.reset();  // a batch still in flight stays queued and is sent again next run
    _queue.reset();
    if (_lockFd >= 0) ::close(_lockFd);
}

bool Analytics::AcquireLock() {
    // One process owns the queue file at a time; a second game started on the same data folder keeps
    // its events in memory and writes them to the daily file when it flushes.
    const auto path = _options.dataDir / kLockFile;
    _lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0) {
        spdlog::warn("analytics: cannot open '{}'; events are kept in memory only", path.string());
        return false;
    }
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        spdlog::warn("analytics: another process holds '{}'; this one keeps its events in memory until it flushes",
                     path.string());
        ::close(_lockFd);
        _lockFd = -1;
        return false;
    }
    return true;
}

void Analytics::Run(std::string_view key, std::function<void()> job) {
    if (!_options.writer) {
        job();
        Publish();
        return;
    }
    // Keys are per instance: two services on two folders never stand in for each other. A
    // synchronous writer runs the job inside Post.
    const std::string fullKey =
        key.empty() ? std::string() : fmt::format("analytics {} {}", _options.dataDir.string(), key);
    _options.writer->Post(fullKey, [this, job = std::move(job)] {
        job();
        Publish();
    });
}

void Analytics::Report(std::string_view name, const EventParams& params) {
    // Id and time are taken here, on the reporting thread: the event is stamped when it happened.
    Event event;
    event.id = _ids.Next();
    event.time = _options.wallClock();
    event.name = std::string(name);
    event.params = params;
    {
        std::lock_guard lock(_inboxMutex);
        _inbox.push_back(std::move(event));
    }
    Run("report", [this] { TakeInbox(); });
}

void Analytics::Report(std::string_view name) { Report(name, EventParams{}); }

void Analytics::TakeInbox() {
    std::vector<Event> events;
    {
        std::lock_guard lock(_inboxMutex);
        events.swap(_inbox);
    }
    _queue->Push(std::move(events));
}

void Analytics::Publish() {
    AnalyticsStats stats;
    stats.queued = _queue->Entries().size();
    stats.dropped = _queue->Dropped();
    stats.refused = _refused;
    stats.sent = _sent;
    stats.sendFailures = _backoff.Failures();
    {
        std::lock_guard lock(_statsMutex);
        _stats = stats;
    }
    _sending = _http && _http->Busy();
}

void Analytics::Flush() {
    Run("flush", [this] {
        TakeInbox();
        FlushNow();
    });
}

void Analytics::FlushNow() {
    _fileSink.Deliver(_queue->Entries());
    _queue->TrimDelivered(_http != nullptr);
    if (_http && !_http->Busy() && _backoff.Ready(_options.steadyClock())) StartBatch();
}

void Analytics::StartBatch() {
    if (!_http || _http->Busy()) return;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    _inFlight.clear();
    for (const auto& entry : _queue->Entries()) {
        if (entry.atCollector) continue;
        // Each line is already the event's JSON; parsing it back keeps one writer of the format.
        events.push_back(nlohmann::ordered_json::parse(entry.event.ToJsonLine()));
        _inFlight.insert(entry.event.id);
        if (_inFlight.size() >= _batchLimit) break;
    }
    if (_inFlight.empty()) return;
    nlohmann::ordered_json batch = nlohmann::ordered_json::object();
    batch["sent_at"] = Event::FormatTime(_options.wallClock());
    _droppedInFlight = _queue->Dropped();
    batch["dropped"] = _droppedInFlight;
    batch["events"] = std::move(events);
    _http->Start(batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void Analytics::Finish(const HttpOutcome& outcome) {
    const auto& url = _http->Settings().displayUrl;
    switch (outcome.kind) {
        case HttpOutcome::Kind::Accepted:
            if (_backoff.Failures() > 0) spdlog::info("analytics: {} takes events again", url);
            _backoff.Succeeded();
            _sent += _inFlight.size();
            _queue->MarkAtCollector(_inFlight);
            _queue->ReportedDropped(_droppedInFlight);
            // Grows back after a split, so a batch that was only too large is soon whole again.
            _batchLimit = std::min(_options.batchSize, _batchLimit * 2);
            break;
        case HttpOutcome::Kind::Refused:
            if (_inFlight.size() > 1) {
                // Somewhere in the batch is an event the collector will not take: halves are sent
                // until it stands alone, and only it is dropped.
                _batchLimit = std::max<size_t>(1, _inFlight.size() / 2);
                spdlog::debug("analytics: {}: {}; sending it in batches of {}", url, outcome.error, _batchLimit);
                break;
            }
            spdlog::warn("analytics: {}: {}; dropped the event {} for good", url, outcome.error, *_inFlight.begin());
            _refused += _inFlight.size();
            _queue->MarkAtCollector(_inFlight);
            break;
        case HttpOutcome::Kind::Failed: {
            const auto now = _options.steadyClock();
            if (_backoff.Failures() == 0) {
                spdlog::warn("analytics: could not send to {} ({}); retrying with backoff", url, outcome.error);
            }
            _backoff.Failed(now);
            spdlog::debug("analytics: send to {} failed ({}), attempt {}; next try in {} ms", url, outcome.error,
                          _backoff.Failures(),
                          std::chrono::duration_cast<std::chrono::milliseconds>(_backoff.ReadyAt() - now).count());
            break;
        }
    }
    _inFlight.clear();
    // Trimmed before the next batch goes, so a crash can make at most the batch just answered go twice.
    _queue->TrimDelivered(true);
}

void Analytics::Update() {
    Run("update", [this] { UpdateNow(); });
}

void Analytics::UpdateNow() {
    const auto now = _options.steadyClock();
    if (_http) {
        if (auto outcome = _http->Poll()) {
            Finish(*outcome);
            if (outcome->kind != HttpOutcome::Kind::Failed) StartBatch();
        }
        if (!_http->Busy() && _backoff.Failures() > 0 && _backoff.Ready(now)) StartBatch();
    }
    if (now >= _nextScheduledFlush) {
        _nextScheduledFlush = now + _options.flushInterval;
        TakeInbox();
        if (!_queue->Entries().empty()) FlushNow();
    }
}

void Analytics::FlushOnQuit(std::chrono::milliseconds budget) {
    Run({}, [this, budget] {
        TakeInbox();
        FlushOnQuitNow(budget);
    });
    if (_options.writer) _options.writer->Flush();
}

void Analytics::FlushOnQuitNow(std::chrono::milliseconds budget) {
    _fileSink.Deliver(_queue->Entries());
    _queue->TrimDelivered(_http != nullptr);
    if (!_http) return;
    const auto end = std::chrono::steady_clock::now() + budget;
    // At quit the backoff is not waited for: this is the last chance of this run.
    if (!_http->Busy()) StartBatch();
    while (_http->Busy()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const auto outcome = _http->Wait(left);
        if (!outcome) break;
        Finish(*outcome);
        if (outcome->kind == HttpOutcome::Kind::Failed) break;
        StartBatch();
    }
    _http->Abort();
}

AnalyticsStats Analytics::Stats() const {
    std::lock_guard lock(_statsMutex);
    return _stats;
}

Analytics& Analytics::Instance() {
    if (!gInstance) {
        AnalyticsOptions options;
        options.dataDir = Paths::DataDir();
        gInstance = std::make_unique<Analytics>(std::move(options));
    }
    return *gInstance;
}

void Analytics::SetInstance(std::unique_ptr<Analytics> analytics) { gInstance = std::move(analytics); }

}  // namespace jw::analytics

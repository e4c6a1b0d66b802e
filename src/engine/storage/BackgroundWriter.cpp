/*
 * Keeps a list of jobs under one mutex and runs them on a thread that sleeps on _wake. Post adds a
 * job or swaps a waiting one, Serve takes the front job and runs it with the lock released, and
 * Flush waits on _done until the list is empty and nothing runs. In Synchronous mode there is no
 * thread, so Flush and the destructor have nothing to wait for.
 */
#include "engine/storage/BackgroundWriter.h"

#include <exception>

#include <spdlog/spdlog.h>

namespace jw::storage {
namespace {

// A job is the owner's code; whatever it throws stays inside it.
void RunGuarded(const std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) { spdlog::error("storage: a background save threw: {}", e.what()); }
}

}  // namespace

BackgroundWriter::BackgroundWriter(Mode mode) : _mode(mode) {
    if (_mode == Mode::Thread) _thread = std::thread([this] { Serve(); });
}

BackgroundWriter::~BackgroundWriter() {
    if (!_thread.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void BackgroundWriter::Post(const std::string& key, std::function<void()> job) {
    if (_mode == Mode::Synchronous) {
        RunGuarded(job);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        bool merged = false;
        if (!key.empty()) {
            for (Job& waiting : _jobs) {
                if (waiting.key != key) continue;
                // With A and B waiting, a new A still runs before B. A job already running has
                // left the list, so a post under its key is queued afresh.
                waiting.run = std::move(job);
                merged = true;
                break;
            }
        }
        if (!merged) _jobs.push_back({key, std::move(job)});
    }
    _wake.notify_one();
}

void BackgroundWriter::Flush() {
    if (_mode == Mode::Synchronous) return;
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return _jobs.empty() && !_running; });
}

void BackgroundWriter::Serve() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping, and everything posted has run
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set under the same lock that took the job out; otherwise Flush could find the list empty
        // and return while the job still runs.
        _running = true;
        lock.unlock();
        RunGuarded(job.run);
        lock.lock();
        _running = false;
        _done.notify_all();
    }
}

}  // namespace jw::storage

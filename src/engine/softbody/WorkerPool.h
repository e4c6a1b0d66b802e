#pragma once
// Threads that stay for the solver's per-body stages. ParallelFor hands out chunks of an index
// range (of at least `grain` indices, and at most eight chunks per thread) and returns once
// every chunk is done; each index must write only what it owns, so the result is the same
// whatever the thread count and however the range is chunked (one thread: everything runs on the
// caller and no thread is started, as on the web). The caller takes chunks too and waits only for
// chunks a worker has actually taken, never for a worker that has not turned up yet; workers spin
// for a while between jobs (a step's stages come a fraction of a millisecond apart) and then sleep.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace jw::softbody {

class WorkerPool {
public:
    // `threads` counts the caller; clamped to [1, 16].
    explicit WorkerPool(int threads = 1);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(_workers.size()) + 1; }

    template <class Fn> void ParallelFor(std::size_t count, std::size_t grain, Fn&& fn) {
        if (grain == 0) grain = 1;
        if (_workers.empty() || count <= grain) {
            for (std::size_t i = 0; i < count; ++i) fn(i);
            return;
        }
        using F = std::remove_reference_t<Fn>;
        Run(
            count, grain,
            [](void* ctx, std::size_t begin, std::size_t end) {
                F& f = *static_cast<F*>(ctx);
                for (std::size_t i = begin; i < end; ++i) f(i);
            },
            const_cast<void*>(static_cast<const void*>(&fn)));
    }

private:
    using Body = void (*)(void*, std::size_t, std::size_t);
    struct Job {
        Body body = nullptr;
        void* ctx = nullptr;
        std::size_t count = 0, grain = 1, chunks = 0;
    };

    void Run(std::size_t count, std::size_t grain, Body body, void* ctx);
    // Runs chunks of the job of `generation` until none is left (or a newer job has replaced it).
    void Drain(std::uint32_t generation);
    void WorkerLoop();

    std::vector<std::thread> _workers;
    // Jobs alternate between two slots: a worker that is late for one job may still read its slot
    // while the next job is written into the other.
    Job _jobs[2];
    // The job's generation, chunk count and next unclaimed chunk, packed. A chunk is claimed by
    // moving this on from a value of the worker's own generation, so a worker late for an old
    // job cannot claim a chunk of a newer one.
    // Each on a cache line of its own: workers watch the ticket while the caller works, and a
    // write next to it would pull the line away from all of them.
    alignas(64) std::atomic<std::uint64_t> _ticket{0};
    alignas(64) std::atomic<std::size_t> _remaining{0};  // chunks of the current job not yet finished
    alignas(64) std::atomic<int> _sleepers{0};           // workers waiting on _wake
    std::mutex _mutex;
    std::condition_variable _wake;
    std::atomic<bool> _stop{false};
};

}  // namespace jw::softbody

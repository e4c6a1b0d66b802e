#include "engine/softbody/WorkerPool.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jw::softbody {

namespace {

// A worker looks for the next job this many times before it sleeps: the solver's stages come
// a few tens of microseconds apart, and waking a sleeping thread costs about as much.
constexpr int kSpins = 4000;

inline void Pause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
    const int n = std::clamp(threads, 1, 16);
    for (int i = 1; i < n; ++i) _workers.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _generation.fetch_add(1, std::memory_order_release);
    }
    _wake.notify_all();
    for (std::thread& t : _workers) t.join();
}

void WorkerPool::Run(std::size_t count, std::size_t grain, Body body, void* ctx) {
    Job job{body, ctx, count, grain, (count + grain - 1) / grain};
    {
        // A worker that woke only after the last job was done may still be leaving Drain with
        // it; the counters are reset only once none is (none can enter while the lock is held).
        std::lock_guard<std::mutex> lock(_mutex);
        while (_active.load(std::memory_order_acquire) != 0) Pause();
        _job = job;
        _nextChunk.store(0, std::memory_order_relaxed);
        _remaining.store(job.chunks, std::memory_order_relaxed);
        _generation.fetch_add(1, std::memory_order_release);
    }
    _wake.notify_all();
    Drain(job);
    for (int spin = 0; _remaining.load(std::memory_order_acquire) != 0 || _active.load(std::memory_order_acquire) != 0;
         ++spin) {
        if (spin < kSpins) Pause();
        else std::this_thread::yield();
    }
}

void WorkerPool::Drain(const Job& job) {
    for (;;) {
        const std::size_t c = _nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (c >= job.chunks) return;
        const std::size_t begin = c * job.grain;
        job.body(job.ctx, begin, std::min(job.count, begin + job.grain));
        _remaining.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void WorkerPool::WorkerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        for (int spin = 0; spin < kSpins && _generation.load(std::memory_order_acquire) == seen; ++spin) Pause();
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _generation.load(std::memory_order_acquire) != seen; });
            if (_stop) return;
            seen = _generation.load(std::memory_order_acquire);
            job = _job;
            // Taken under the lock that publishes jobs: Run cannot reset the counters for the next
            // job until this worker has left Drain.
            _active.fetch_add(1, std::memory_order_acq_rel);
        }
        Drain(job);
        _active.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace jw::softbody

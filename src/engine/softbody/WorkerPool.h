#pragma once
// Threads that stay for the solver's per-body stages. ParallelFor hands out fixed chunks of an
// index range and returns once every chunk is done; each index must write only what it owns, so
// the result is the same whatever the thread count (one thread: everything runs on the caller
// and no thread is started, as on the web).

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
    void Drain(const Job& job);
    void WorkerLoop();

    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    Job _job;  // written under _mutex, copied under it by workers
    std::atomic<std::uint64_t> _generation{0};
    std::atomic<std::size_t> _nextChunk{0};
    std::atomic<std::size_t> _remaining{0};  // chunks not yet finished
    std::atomic<int> _active{0};             // workers inside Drain
    bool _stop = false;
};

}  // namespace jw::softbody

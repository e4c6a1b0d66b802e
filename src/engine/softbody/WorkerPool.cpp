#include "engine/softbody/WorkerPool.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jw::softbody {

namespace {

// How long a worker keeps looking for the next job before it sleeps: about the longest gap
// between two parallel stages of a step (the serial stages between them), far shorter than the
// gap between two frames' steps. Spinning much longer slows the serial stages themselves (the
// spinning cores take the caller's share of power and of shared cores).
constexpr auto kSpinTime = std::chrono::microseconds(400);
// Pauses between two looks at the clock while spinning.
constexpr int kPausesPerLook = 64;

inline void Pause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// The ticket: the job's generation (24 bits), its chunk count (20 bits) and its next unclaimed
// chunk (20 bits). Keeping the count in it lets a worker tell whether a chunk is left without
// reading a job slot that may be rewritten under it.
constexpr int kChunkBits = 20;
constexpr std::uint64_t kChunkMask = (std::uint64_t{1} << kChunkBits) - 1;
constexpr std::size_t kMaxChunks = kChunkMask;
constexpr std::size_t kChunksPerThread = 8;

inline std::uint32_t GenerationOf(std::uint64_t ticket) {
    return static_cast<std::uint32_t>(ticket >> (2 * kChunkBits));
}
inline std::uint64_t Ticket(std::uint32_t generation, std::size_t chunks) {
    return (static_cast<std::uint64_t>(generation & 0xFFFFFFu) << (2 * kChunkBits)) |
           (static_cast<std::uint64_t>(chunks) << kChunkBits);
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
    const int n = std::clamp(threads, 1, 16);
    for (int i = 1; i < n; ++i) _workers.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop.store(true);
        _ticket.store(Ticket(GenerationOf(_ticket.load()) + 1, 0));
    }
    _wake.notify_all();
    for (std::thread& t : _workers) t.join();
}

void WorkerPool::Run(std::size_t count, std::size_t grain, Body body, void* ctx) {
    // Eight chunks per thread even out uneven indices (a pile's bottom layer has nearly all the
    // collider contacts); every chunk more costs each thread a claim on the shared ticket.
    const std::size_t most = std::min(kMaxChunks, kChunksPerThread * static_cast<std::size_t>(threads()));
    if ((count + grain - 1) / grain > most) grain = (count + most - 1) / most;
    // Only the caller publishes jobs, and the last one is finished: the next slot and the
    // counters are free. Late workers of older jobs find their generation gone and claim nothing.
    const std::uint32_t generation = (GenerationOf(_ticket.load(std::memory_order_relaxed)) + 1) & 0xFFFFFFu;
    Job& job = _jobs[generation & 1u];
    job = Job{body, ctx, count, grain, (count + grain - 1) / grain};
    _remaining.store(job.chunks, std::memory_order_relaxed);
    _ticket.store(Ticket(generation, job.chunks), std::memory_order_seq_cst);
    if (_sleepers.load(std::memory_order_seq_cst) > 0) {
        // Taking the lock orders this after a sleeper's last look at the ticket.
        { std::lock_guard<std::mutex> lock(_mutex); }
        _wake.notify_all();
    }
    Drain(generation);
    for (int spin = 0; _remaining.load(std::memory_order_acquire) != 0; ++spin) {
        if (spin < 4096) Pause();
        else std::this_thread::yield();
    }
}

void WorkerPool::Drain(std::uint32_t generation) {
    // The chunks this thread ran are counted off together once none is left to claim: one
    // write to the shared count a job instead of one a chunk.
    std::size_t done = 0;
    std::uint64_t ticket = _ticket.load(std::memory_order_acquire);
    for (;;) {
        if (GenerationOf(ticket) != generation) break;
        const std::size_t chunks = (ticket >> kChunkBits) & kChunkMask;
        const std::size_t c = ticket & kChunkMask;
        if (c >= chunks) break;
        if (!_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        // A claimed chunk keeps the job unfinished until it is counted off, so its slot cannot be
        // rewritten meanwhile.
        const Job& job = _jobs[generation & 1u];
        const std::size_t begin = c * job.grain;
        job.body(job.ctx, begin, std::min(job.count, begin + job.grain));
        ++done;
        ticket = _ticket.load(std::memory_order_acquire);
    }
    if (done) _remaining.fetch_sub(done, std::memory_order_acq_rel);
}

void WorkerPool::WorkerLoop() {
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t generation = GenerationOf(_ticket.load(std::memory_order_acquire));
        if (generation == seen) {
            const auto until = std::chrono::steady_clock::now() + kSpinTime;
            while (generation == seen && std::chrono::steady_clock::now() < until) {
                for (int i = 0; i < kPausesPerLook && generation == seen; ++i) {
                    Pause();
                    generation = GenerationOf(_ticket.load(std::memory_order_acquire));
                }
            }
        }
        if (generation == seen) {
            std::unique_lock<std::mutex> lock(_mutex);
            _sleepers.fetch_add(1, std::memory_order_seq_cst);
            _wake.wait(lock, [&] {
                generation = GenerationOf(_ticket.load(std::memory_order_seq_cst));
                return generation != seen;
            });
            _sleepers.fetch_sub(1, std::memory_order_relaxed);
        }
        if (_stop.load(std::memory_order_acquire)) return;
        seen = generation;
        Drain(generation);
    }
}

}  // namespace jw::softbody

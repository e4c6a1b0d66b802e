// The worker pool runs every index of a range exactly once, for any range, chunk size and
// thread count, and job after job without mixing them up.

#include <atomic>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "engine/softbody/WorkerPool.h"

namespace jw::softbody {
namespace {

TEST(WorkerPool, EveryIndexRunsExactlyOnceJobAfterJob) {
    struct Case {
        std::size_t count, grain;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {3, 8}, {64, 2}, {1000, 7}, {4096, 64}};
    for (int threads : {1, 2, 4}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (int round = 0; round < 50; ++round) {
            for (const Case& c : cases) {
                std::vector<std::atomic<int>> hits(c.count);
                pool.ParallelFor(c.count, c.grain,
                                 [&](std::size_t i) { hits[i].fetch_add(1 + round, std::memory_order_relaxed); });
                for (std::size_t i = 0; i < c.count; ++i) {
                    ASSERT_EQ(hits[i].load(), 1 + round)
                        << threads << " threads, " << c.count << " by " << c.grain << ", index " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace jw::softbody

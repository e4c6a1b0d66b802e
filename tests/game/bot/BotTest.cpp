// The full sweep: the bot plays every shipped level of each mechanic once, for several seeds, and
// wins at least nine in ten of them for each seed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BotRun.h"

namespace jw::game::test {
namespace {

class EveryLevel : public ::testing::TestWithParam<Mechanic> {};

TEST_P(EveryLevel, TheBotWinsNineInTenForEachSeed) {
    const std::string name(MechanicName(GetParam()));
    for (int seed : {1, 2, 3}) {
        const BotRun run = PlayLevels(GetParam(), 1, 25, seed);
        std::printf("%s seed %d: won %d of %d\n", name.c_str(), seed, run.wins, run.played);
        EXPECT_GE(run.wins * 10, run.played * 9) << name << " seed " << seed << "\n" << run.lines;
    }
}

INSTANTIATE_TEST_SUITE_P(Bot, EveryLevel, ::testing::ValuesIn(kMechanics),
                         [](const ::testing::TestParamInfo<Mechanic>& p) {
                             return std::string(MechanicName(p.param));
                         });

}  // namespace
}  // namespace jw::game::test

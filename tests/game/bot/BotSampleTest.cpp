// The bot wins the first levels of every mechanic, the ones every new player meets.

#include <gtest/gtest.h>

#include "BotRun.h"

namespace jw::game::test {
namespace {

class SampleOfLevels : public ::testing::TestWithParam<Mechanic> {};

TEST_P(SampleOfLevels, TheBotWinsTheFirstLevels) {
    const BotRun run = PlayLevels(GetParam(), 1, 3, 1);
    EXPECT_EQ(run.wins, 3) << run.lines;
}

INSTANTIATE_TEST_SUITE_P(Bot, SampleOfLevels, ::testing::ValuesIn(kMechanics),
                         [](const ::testing::TestParamInfo<Mechanic>& p) {
                             return std::string(MechanicName(p.param));
                         });

}  // namespace
}  // namespace jw::game::test

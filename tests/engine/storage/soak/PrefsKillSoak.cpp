#include "../PrefsKillRounds.h"

#include <random>

namespace jw::storage {
namespace {

// The long version of the kill test: more rounds, a fresh seed each run, longer gaps between kills.
TEST(PrefsKillSoak, ThousandsOfKillsNeverBreakTheFile) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto result = testing::RunPrefsKillRounds(2000, seed, std::chrono::microseconds(20000));
    EXPECT_EQ(result.rounds, 2000);
    EXPECT_GT(result.killedMidSave, 0);
}

}  // namespace
}  // namespace jw::storage

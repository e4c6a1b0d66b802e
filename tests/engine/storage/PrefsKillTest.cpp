/*
 * Runs the kill loop from PrefsKillRounds.h with fixed seeds, for 300 rounds of synchronous saves
 * and 200 rounds of background ones, and checks that no round ended the loop early.
 */
#include "PrefsKillRounds.h"

namespace jw::storage {
namespace {

TEST(PrefsKill, AKilledWriterLeavesTheOldOrTheNewValueNeverABrokenFile) {
    const auto result = testing::RunPrefsKillRounds(300, 20261223, std::chrono::microseconds(8000));
    EXPECT_EQ(result.rounds, 300);
    EXPECT_GT(result.lastAck, 0) << "the writer got to save between kills";
    // The seed fixes the delays but not how the processes are scheduled, so the number of hits
    // varies and only one is required.
    EXPECT_GT(result.killedMidSave, 0) << "some kills landed inside a save";
    ::testing::Test::RecordProperty("killed_mid_save", result.killedMidSave);
    ::testing::Test::RecordProperty("values_saved", result.lastAck);
}

TEST(PrefsKill, AKilledGameSavingInTheBackgroundLeavesTheOldOrTheNewValuesToo) {
    const auto result =
        testing::RunPrefsKillRounds(200, 20261225, std::chrono::microseconds(8000), testing::Saving::Background);
    EXPECT_EQ(result.rounds, 200);
    EXPECT_GT(result.lastAck, 0);
    EXPECT_GT(result.killedMidSave, 0);
}

}  // namespace
}  // namespace jw::storage

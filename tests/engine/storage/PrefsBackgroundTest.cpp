/*
 * Checks when changed preferences reach prefs.json: once per batch, through a background thread,
 * or not at all when saving is off. The gated file calls can hold a save in its fsync, and since
 * each save ends in a rename, the rename count tells how many were finished.
 */
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/Prefs.h"

#include "GatedFileOps.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace jw::storage {
namespace {

using testing::GatedFileOps;
using testing::ReadText;
using testing::TempDir;

TEST(PrefsBatch, ChangesMadeTogetherAreWrittenOnceAndTogether) {
    TempDir dir;
    GatedFileOps ops;
    Prefs prefs(dir.Path(), ops);
    // Later counts are compared with this baseline, so renames made during construction do not
    // matter.
    const int before = ops.renames;
    {
        Prefs::Batch batch(prefs);
        EXPECT_TRUE(prefs.SetInt("Level ID_1", 4));
        {
            Prefs::Batch inner(prefs);  // a batch inside a batch waits for the outer one
            EXPECT_TRUE(prefs.SetInt("Global Level ID_1", 5));
        }
        EXPECT_EQ(ops.renames, before) << "nothing is written while the batch is open";
        EXPECT_EQ(prefs.GetInt("Level ID_1"), 4) << "but it reads back at once";
        EXPECT_TRUE(prefs.HasUnsavedChanges());
    }
    EXPECT_EQ(ops.renames, before + 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    const auto saved = nlohmann::json::parse(ReadText(dir / "prefs.json"));
    EXPECT_EQ(saved["Level ID_1"], 4);
    EXPECT_EQ(saved["Global Level ID_1"], 5);

    { Prefs::Batch unchanged(prefs); }
    EXPECT_EQ(ops.renames, before + 1) << "a batch that changed nothing writes nothing";
}

TEST(PrefsBackground, TheCallerNeverWaitsForTheDiskAndTheNewestStateWins) {
    TempDir dir;
    GatedFileOps ops;
    BackgroundWriter writer(BackgroundWriter::Mode::Thread);
    Prefs prefs(dir.Path(), ops, {.writer = &writer});

    // The gate closes before the first change, so that change's save is sure to get stuck.
    ops.SetOpen(false);
    EXPECT_TRUE(prefs.SetInt("CoinsCount", 1));
    ops.AwaitWriterAtGate();  // the first save is stuck in its fsync...
    // The stuck save has not been renamed yet, so it is not in this number and counts as one of
    // the two expected below.
    const int started = ops.renames;
    for (int coins = 2; coins <= 50; ++coins)
        EXPECT_TRUE(prefs.SetInt("CoinsCount", coins));  // ...and this thread is not
    EXPECT_EQ(prefs.GetInt("CoinsCount"), 50);
    EXPECT_TRUE(prefs.HasUnsavedChanges());

    // The gate must open before Flush, which waits for the queued saves and would otherwise never
    // return.
    ops.SetOpen(true);
    prefs.Flush();
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(ops.renames - started, 2) << "the stuck save, then one for the 49 changes queued behind it";
    EXPECT_EQ(Prefs(dir.Path()).GetInt("CoinsCount"), 50);
}

TEST(PrefsBackground, ShuttingDownWritesWhatIsStillQueued) {
    TempDir dir;
    GatedFileOps ops;
    {
        // The writer is declared before prefs and so is destroyed after it, which keeps the
        // pointer prefs holds valid to the end.
        BackgroundWriter writer(BackgroundWriter::Mode::Thread);
        Prefs prefs(dir.Path(), ops, {.writer = &writer});
        ops.SetOpen(false);
        prefs.SetInt("a", 1);
        // Once the save of 1 is held at the gate, the 2 has to wait in the queue, and only the
        // shutdown can write it.
        ops.AwaitWriterAtGate();
        prefs.SetInt("a", 2);
        ops.SetOpen(true);
    }
    EXPECT_EQ(Prefs(dir.Path()).GetInt("a"), 2);
}

TEST(PrefsBackground, AGameThatDoesNotOwnTheFolderChangesNothingOnDisk) {
    TempDir dir;
    { Prefs(dir.Path()).SetInt("a", 1); }
    const std::string before = ReadText(dir / "prefs.json");
    Prefs second(dir.Path(), FileOps::System(), {.saving = false});
    EXPECT_EQ(second.GetInt("a"), 1);
    // False means the value was not saved; it is still kept in memory.
    EXPECT_FALSE(second.SetInt("a", 2));
    EXPECT_EQ(second.GetInt("a"), 2) << "play goes on in memory";
    EXPECT_TRUE(second.HasUnsavedChanges());
    EXPECT_EQ(ReadText(dir / "prefs.json"), before);
}

}  // namespace
}  // namespace jw::storage

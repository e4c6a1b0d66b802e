/*
 * Makes one step of a write fail at a time and checks what is left on disk, in memory and in the
 * log. The kFaults table drives both the Prefs test and the AtomicFile test; the second skips the
 * faults that come after the rename, when the new contents are already in place. The AppendFile
 * tests cover writing at the end of a growing file, where a failed record has to be cut off before
 * another may follow it.
 */
#include "engine/storage/AppendFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"

#include "FaultyFileOps.h"
#include "LogCapture.h"
#include "TempDir.h"

#include <cstring>

#include <gtest/gtest.h>

namespace jw::storage {
namespace {

using testing::FaultyFileOps;
using testing::LogCapture;
using testing::ReadText;
using testing::SaveStep;
using testing::TempDir;

struct Fault {
    SaveStep step;
    int error;
    const char* named;  // the word the error message uses for the step
    bool oldFileKept;   // false once the rename has happened: the new file is in place, just not flushed
};

// The two folder steps count as a failed save even though the new file has its name by then: until
// the folder is flushed, a power loss can still undo the rename.
const Fault kFaults[] = {
    {SaveStep::Create, EROFS, "create", true},
    {SaveStep::Create, EACCES, "create", true},
    {SaveStep::Write, ENOSPC, "write", true},
    {SaveStep::ShortWrite, ENOSPC, "write", true},
    {SaveStep::Fsync, EIO, "flush", true},
    {SaveStep::Close, EIO, "close", true},
    {SaveStep::Rename, EROFS, "rename", true},
    {SaveStep::OpenFolder, EACCES, "open folder", false},
    {SaveStep::FsyncFolder, EIO, "flush folder", false},
};

TEST(PrefsSaveFailure, EachStepThatFailsKeepsTheOldFileAndReportsIt) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(StepName(fault.step));
        TempDir dir;
        FaultyFileOps ops;
        Prefs prefs(dir.Path(), ops);
        // This save runs before a fault is armed, so there is an old file on disk to compare with.
        ASSERT_TRUE(prefs.SetInt("CoinsCount", 10));
        const std::string before = ReadText(dir / "prefs.json");

        LogCapture log;
        ops.failAt = fault.step;
        ops.error = fault.error;
        EXPECT_FALSE(prefs.SetInt("CoinsCount", 20));
        // Proves that the armed step was really reached; otherwise the save could have failed for
        // some other reason.
        EXPECT_GT(ops.failures, 0);
        EXPECT_EQ(prefs.GetInt("CoinsCount"), 20) << "play goes on with the new value";
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        if (fault.oldFileKept) { EXPECT_EQ(ReadText(dir / "prefs.json"), before); }
        EXPECT_EQ(dir.Listing(), "prefs.json") << "the temporary is removed";

        const auto errors = log.At(spdlog::level::err);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& text = errors[0].text;
        EXPECT_NE(text.find((dir / "prefs.json").string()), std::string::npos) << text;
        EXPECT_NE(text.find(fault.named), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(fault.error)), std::string::npos) << text;

        // Still failing: reported to the caller each time, logged only once.
        EXPECT_FALSE(prefs.SetInt("Phrase_ID", 3));
        EXPECT_EQ(log.At(spdlog::level::err).size(), 1u);

        // Once the disk is back, the same value is saved again rather than skipped as unchanged.
        ops.Heal();
        EXPECT_TRUE(prefs.SetInt("CoinsCount", 20));
        EXPECT_FALSE(prefs.HasUnsavedChanges());
        Prefs reloaded(dir.Path());
        EXPECT_EQ(reloaded.GetInt("CoinsCount"), 20);
        // Phrase_ID was set only while saving failed and not again since, so it is here because a
        // good save writes all the values in memory, not just the one being set.
        EXPECT_EQ(reloaded.GetInt("Phrase_ID"), 3);
    }
}

TEST(AtomicFile, AFailedReplaceNeverLeavesAMixOfOldAndNew) {
    for (const Fault& fault : kFaults) {
        if (!fault.oldFileKept) continue;
        SCOPED_TRACE(StepName(fault.step));
        TempDir dir;
        const auto target = dir / "data.txt";
        ASSERT_TRUE(AtomicFile::Replace(target, "old contents"));
        FaultyFileOps ops;
        ops.failAt = fault.step;
        ops.error = fault.error;
        // Far longer than the 12 bytes of the old contents, so a partly replaced file could not
        // pass for the old one.
        const FileResult result = AtomicFile::Replace(target, std::string(100000, 'n'), ops);
        EXPECT_FALSE(result);
        EXPECT_EQ(ReadText(target), "old contents");
        EXPECT_EQ(dir.Listing(), "data.txt");
    }
}

TEST(AppendFile, AFailedAppendIsCutBackSoTheNextRecordStartsClean) {
    // When Fsync fails the whole record may already be in the file. It is cut all the same,
    // because the caller was told the append failed and may write the record again.
    for (SaveStep step : {SaveStep::ShortWrite, SaveStep::Fsync}) {
        SCOPED_TRACE(StepName(step));
        TempDir dir;
        FaultyFileOps ops;
        AppendFile log(dir / "log.jsonl", ops);
        ASSERT_TRUE(log.Append("first\n"));
        ops.failAt = step;
        EXPECT_FALSE(log.Append("second record that will not fit\n"));
        EXPECT_EQ(ReadText(dir / "log.jsonl"), "first\n");
        ops.Heal();
        ASSERT_TRUE(log.Append("third\n"));
        EXPECT_EQ(ReadText(dir / "log.jsonl"), "first\nthird\n");
    }
}

TEST(AppendFile, ATornTailThatCouldNotBeCutIsCutBeforeTheNextAppend) {
    TempDir dir;
    FaultyFileOps ops;
    AppendFile log(dir / "log.jsonl", ops);
    ASSERT_TRUE(log.Append("first\n"));
    ops.failAt = SaveStep::ShortWrite;
    ops.truncateFails = true;  // the cut-back after the torn write fails as well
    EXPECT_FALSE(log.Append("second\n"));
    // Writing works again but truncateFails is still set, so the next append can be refused only
    // because the torn record is still there.
    ops.failAt = SaveStep::None;
    EXPECT_FALSE(log.Append("third\n")) << "nothing is glued onto a torn record";
    ops.Heal();  // the cut is made first thing on the next append
    // This append first cuts the file back to 6 bytes, the length of the first record with its
    // newline, and then writes. The second and third records are not kept for later: their callers
    // were told they failed.
    ASSERT_TRUE(log.Append("fourth\n"));
    EXPECT_EQ(ReadText(dir / "log.jsonl"), "first\nfourth\n");
}

}  // namespace
}  // namespace jw::storage

/*
 * Checks when preference changes reach the disk: together at the end of a batch, from a writer
 * thread while the caller carries on, at shutdown, and not at all when saving is off. Each test
 * works in its own temporary folder. Where timing matters, Prefs is given file calls whose fsync
 * can be held, so a test can stop a save midway, change more values, open the gate and count the
 * renames. Results are then read back from the folder, as text or through a second Prefs.
 */
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/Prefs.h"

#include "TempDir.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace jw::storage {
namespace {

using testing::ReadText;
using testing::TempDir;

// The real file calls, with every fsync held at a gate until the test opens it: a disk as slow as
// the test wants. It also counts the files put in place.
class GatedFileOps final : public FileOps {
public:
    int Open(const char* path, int flags, mode_t mode) override { return System().Open(path, flags, mode); }
    ssize_t Read(int fd, void* data, size_t size) override { return System().Read(fd, data, size); }
    ssize_t Write(int fd, const void* data, size_t size) override { return System().Write(fd, data, size); }
    int Fsync(int fd) override {
        std::unique_lock lock(_mutex);
        ++_waiting;
        // Wakes AwaitWriterAtGate, which sleeps on the same condition variable as the held fsyncs.
        // That sharing is why notify_all is used: notify_one could wake the wrong waiter.
        _changed.notify_all();
        _changed.wait(lock, [&] { return _open; });
        --_waiting;
        // The lock is still held here, so a SetOpen call made meanwhile waits until the real fsync
        // returns.
        return System().Fsync(fd);
    }
    int Ftruncate(int fd, off_t length) override { return System().Ftruncate(fd, length); }
    int Close(int fd) override { return System().Close(fd); }
    int Rename(const char* from, const char* to) override {
        ++renames;
        return System().Rename(from, to);
    }
    int Unlink(const char* path) override { return System().Unlink(path); }

    void SetOpen(bool open) {
        std::lock_guard lock(_mutex);
        _open = open;
        _changed.notify_all();
    }
    // Blocks until a writer is held at the gate.
    void AwaitWriterAtGate() {
        // Close the gate before calling this. With it open, Fsync raises and lowers _waiting under
        // one hold of the lock, so the count is never seen above zero and this would block for
        // good.
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _waiting > 0; });
    }

    // Atomic because the writer thread adds to it while the test reads it, outside _mutex.
    std::atomic<int> renames{0};

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = true;
    int _waiting = 0;
};

// No writer is passed, so the save has to be finished when the outer batch's scope closes; the
// checks after it do not wait.
TEST(PrefsBatch, ChangesMadeTogetherAreWrittenOnceAndTogether) {
    TempDir dir;
    GatedFileOps ops;
    Prefs prefs(dir.Path(), ops);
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
    // Declared before prefs, so that prefs is destroyed first, while the writer and ops it points
    // to still exist.
    BackgroundWriter writer(BackgroundWriter::Mode::Thread);
    Prefs prefs(dir.Path(), ops, {.writer = &writer});

    ops.SetOpen(false);
    EXPECT_TRUE(prefs.SetInt("CoinsCount", 1));
    ops.AwaitWriterAtGate();  // the first save is stuck in its fsync...
    // Read while the first save is held before its rename, so that save still counts in the
    // difference: one for the value 1, one for the values 2 to 50.
    const int started = ops.renames;
    for (int coins = 2; coins <= 50; ++coins) EXPECT_TRUE(prefs.SetInt("CoinsCount", coins));  // ...and this thread is not
    EXPECT_EQ(prefs.GetInt("CoinsCount"), 50);
    EXPECT_TRUE(prefs.HasUnsavedChanges());

    // The gate opens before Flush, since the held save cannot finish until it does.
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
        BackgroundWriter writer(BackgroundWriter::Mode::Thread);
        Prefs prefs(dir.Path(), ops, {.writer = &writer});
        ops.SetOpen(false);
        prefs.SetInt("a", 1);
        ops.AwaitWriterAtGate();
        prefs.SetInt("a", 2);
        // There is no Flush here: the 2 must reach the disk while the scope destroys prefs and
        // then writer. A gate left shut would hold the first save for ever.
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
    // The false result says the change will not be saved, not that it was refused: the next check
    // reads the new value back.
    EXPECT_FALSE(second.SetInt("a", 2));
    EXPECT_EQ(second.GetInt("a"), 2) << "play goes on in memory";
    EXPECT_TRUE(second.HasUnsavedChanges());
    EXPECT_EQ(ReadText(dir / "prefs.json"), before);
}

}  // namespace
}  // namespace jw::storage

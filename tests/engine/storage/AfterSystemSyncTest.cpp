// The hook after a durable save: the browser build copies its files to lasting storage from it, so
// it must fire once a save is on the disk and never for a save that did not get there.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileOps.h"

namespace jw::storage {
namespace {

int g_calls = 0;
void CountCall() { ++g_calls; }

class AfterSystemSync : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = 0;
        FileOps::SetAfterSystemSync(&CountCall);
    }
    void TearDown() override { FileOps::SetAfterSystemSync(nullptr); }
    testing::TempDir dir;
};

TEST_F(AfterSystemSync, FiresForASaveThatReachedTheDiskAndNotOnceUnhooked) {
    ASSERT_TRUE(AtomicFile::Replace(dir.Path() / "prefs.json", "{}").ok);
    EXPECT_GE(g_calls, 1);

    FileOps::SetAfterSystemSync(nullptr);
    const int before = g_calls;
    ASSERT_TRUE(AtomicFile::Replace(dir.Path() / "prefs.json", "{\"a\":1}").ok);
    EXPECT_EQ(g_calls, before);
}

TEST_F(AfterSystemSync, StaysQuietWhenTheSaveFails) {
    EXPECT_FALSE(AtomicFile::Replace(dir.Path() / "missing-folder" / "prefs.json", "{}").ok);
    EXPECT_EQ(g_calls, 0);
    EXPECT_NE(FileOps::System().Fsync(-1), 0);
    EXPECT_EQ(g_calls, 0);
}

}  // namespace
}  // namespace jw::storage

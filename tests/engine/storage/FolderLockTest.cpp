/*
 * Checks that a folder has one owner at a time: a second lock on the same path is refused while
 * the first lives, and succeeds after its release.
 */
#include "engine/storage/FolderLock.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace jw::storage {
namespace {

using testing::TempDir;

TEST(FolderLock, OneOwnerAtATimeAndTheFolderIsFreeOnceItLetsGo) {
    TempDir dir;
    auto first = std::make_unique<FolderLock>(dir.Path());
    EXPECT_TRUE(first->Owned());
    {
        const FolderLock second(dir.Path());  // another game on the same folder
        EXPECT_FALSE(second.Owned());
    }
    first.reset();
    EXPECT_TRUE(FolderLock(dir.Path()).Owned());
}

}  // namespace
}  // namespace jw::storage

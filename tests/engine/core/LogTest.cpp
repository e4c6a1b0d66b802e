#include "engine/core/Log.h"

#include "../storage/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace jw {
namespace {

TEST(Log, AFifoInPlaceOfTheLogFileLeavesStderrAndNeverHangs) {
    const auto previous = spdlog::default_logger();
    storage::testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "jellyword.log").c_str(), 0644), 0);
    Log::Init(dir.Path(), /*toStderr=*/false);  // opening it for writing would wait for a reader for ever
    spdlog::warn("still logging");
    EXPECT_EQ(spdlog::default_logger()->sinks().size(), 0u);
    spdlog::set_default_logger(previous);
}

}  // namespace
}  // namespace jw

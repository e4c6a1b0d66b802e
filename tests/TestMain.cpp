// The main of every test executable: logging kept to warnings, and a scratch data directory per
// process so tests never touch a player's saved progress.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("jellyword-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    jw::Paths::SetDataDir(dir);
    jw::Log::Init({}, true);
    jw::Log::SetQuiet(true);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

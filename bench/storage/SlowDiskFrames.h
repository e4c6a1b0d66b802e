// The frame time of a game that saves and reports as a player's levels do, on a normal disk and on
// one whose every fsync takes 20 ms longer, with saves inside the frame and on the background writer.
#pragma once

#include <filesystem>

void PrintSlowDiskFrames(const std::filesystem::path& dir);

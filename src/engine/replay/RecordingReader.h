#pragma once
// Reads a replay file into a Recording. The file is untrusted (a player's bug report, a damaged
// disk): every record is checked as it is read, and anything short, unknown or out of range is
// refused with a ReplayFileError naming the byte offset and what was expected there.

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/replay/ByteReader.h"
#include "engine/replay/Recording.h"

namespace jw::replay {

class RecordingReader {
public:
    static Recording Parse(std::span<const std::uint8_t> bytes);
    // Throws ReplayFileError (offset 0) when the file cannot be read at all.
    static Recording ReadFile(const std::filesystem::path& path);
};

}  // namespace jw::replay

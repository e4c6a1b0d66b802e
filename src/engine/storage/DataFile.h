// Reading a data file whole, and setting a damaged one aside under a dated name so that nothing the
// player had is deleted while the game starts afresh.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jw::storage {

class DataFile {
public:
    enum class Status { Ok, Missing, Failed };

    struct ReadResult {
        Status status = Status::Missing;
        std::string contents;
        std::string error;  // set when Failed
    };

    // A file larger than maxBytes is Failed: it cannot be one of ours and would only eat memory.
    static ReadResult Read(const std::filesystem::path& path, size_t maxBytes);

    // Renames `path` to "<name>.<reason>-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... when taken) and returns
    // the new path, or nothing when even the rename failed (the caller logs it and goes on).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason);
};

}  // namespace jw::storage

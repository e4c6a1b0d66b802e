// Reading a data file whole, and setting a damaged one aside under a dated name so that nothing the
// player had is deleted while the game starts afresh.
#pragma once

#include "engine/storage/FileOps.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jw::storage {

class DataFile {
public:
    enum class Status {
        Ok,
        Missing,
        // The disk would not give the bytes (EIO, EACCES...): says nothing about the contents, which may
        // be perfectly good, so the file must be left where it is.
        Unreadable,
        // The thing at the path cannot be one of our files: not a regular file (a folder, a FIFO, a
        // device) or far larger than any we write.
        Broken,
    };

    struct ReadResult {
        Status status = Status::Missing;
        std::string contents;
        std::string error;  // set when Unreadable or Broken
    };

    // Never blocks on what sits at the path: it is opened non-blocking and checked to be a regular
    // file before a byte is read, so a FIFO put in a file's place cannot hang the game.
    static ReadResult Read(const std::filesystem::path& path, size_t maxBytes, FileOps& ops = FileOps::System());

    // Read, tried again a few times a few milliseconds apart while the file is Unreadable, since a
    // read error is often passing (a busy network folder, a disk waking up).
    static ReadResult ReadWithRetry(const std::filesystem::path& path, size_t maxBytes,
                                    FileOps& ops = FileOps::System());

    // "<name>.<reason>-YYYYMMDD-HHMMSS" beside `path` (local time; "-2", "-3"... when taken).
    static std::filesystem::path AsideName(const std::filesystem::path& path, std::string_view reason);

    // Renames `path` to "<name>.<reason>-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... when taken) and returns
    // the new path, or nothing when even the rename failed (the caller logs it and goes on).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason);
};

}  // namespace jw::storage

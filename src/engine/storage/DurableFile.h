// The low-level steps shared by every durable write: write all bytes, flush a folder's entries.
#pragma once

#include "engine/storage/FileOps.h"
#include "engine/storage/FileResult.h"

#include <filesystem>
#include <string_view>

namespace jw::storage {

class DurableFile {
public:
    // Writes every byte, going on after short writes and EINTR; `path` only names the file in errors.
    static FileResult WriteAll(FileOps& ops, int fd, std::string_view data, const std::filesystem::path& path);

    // fsync on the folder itself, so a new or renamed entry survives a power cut.
    static FileResult SyncDirectory(FileOps& ops, const std::filesystem::path& dir);

    // "step 'path': reason" from the current errno.
    static std::string ErrnoMessage(std::string_view step, const std::filesystem::path& path);
};

}  // namespace jw::storage

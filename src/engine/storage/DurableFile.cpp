/*
 * Holds the write, folder flush and error text steps that the storage classes share. They work on
 * a caller's FileOps and report through FileResult, with the reason taken from errno. WriteAll
 * leaves the descriptor open for the caller, while SyncDirectory opens and closes its own.
 */
#include "engine/storage/DurableFile.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace jw::storage {

std::string DurableFile::ErrnoMessage(std::string_view step, const std::filesystem::path& path) {
    // Copied first, because the formatting below may change errno. For the same reason callers
    // must come here straight after the failed call.
    const int err = errno;
    return fmt::format("{} '{}': {}", step, path.string(), std::error_code(err, std::generic_category()).message());
}

FileResult DurableFile::WriteAll(FileOps& ops, int fd, std::string_view data, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ops.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileResult::Fail(ErrnoMessage("write", path));
        }
        if (n == 0) {
            // A write that makes no progress would loop for ever; the disk is as good as full.
            errno = ENOSPC;
            return FileResult::Fail(ErrnoMessage("write", path));
        }
        // A write may take only part of the data: of 10 bytes it may accept 4, and the next round
        // then offers the other 6. Empty data never enters the loop and succeeds.
        done += static_cast<size_t>(n);
    }
    return FileResult::Ok();
}

FileResult DurableFile::SyncDirectory(FileOps& ops, const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which open would reject; "." stands for the same
    // folder.
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    const int fd = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return FileResult::Fail(ErrnoMessage("open folder", folder));
    FileResult result = FileResult::Ok();
    while (ops.Fsync(fd) != 0) {
        if (errno == EINTR) continue;
        result = FileResult::Fail(ErrnoMessage("flush folder", folder));
        break;
    }
    ops.Close(fd);
    return result;
}

}  // namespace jw::storage

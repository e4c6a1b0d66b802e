/*
 * Reads a file into memory under a size limit, and renames a file out of the way under a free
 * name. Read sorts each failure into a Status, and ReadWithRetry acts on that: only Unreadable is
 * worth another try, as the other outcomes are settled by what is at the path. MoveAside gets its
 * new name from AsideName and does not look at the contents.
 */
#include "engine/storage/DataFile.h"

#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include <fmt/format.h>

namespace jw::storage {
namespace {

constexpr int kReadAttempts = 3;
constexpr auto kRetryPause = std::chrono::milliseconds(20);

}  // namespace

DataFile::ReadResult DataFile::Read(const std::filesystem::path& path, size_t maxBytes, FileOps& ops) {
    ReadResult result;
    // Drops a partly read file, so a failed result never carries contents. The error text is built
    // by the caller before the close here can change errno.
    auto fail = [&](Status status, std::string error, int fd) {
        result.status = status;
        result.error = std::move(error);
        result.contents.clear();
        if (fd >= 0) ops.Close(fd);
        return result;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It changes
    // nothing for a regular file, the only kind read on.
    const int fd = ops.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        // The result still has its initial status, Missing, and an empty error: an absent file is
        // not treated as a failure.
        if (errno == ENOENT) return result;
        return fail(Status::Unreadable, DurableFile::ErrnoMessage("open", path), -1);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(Status::Unreadable, DurableFile::ErrnoMessage("stat", path), fd);
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode) ? "a folder" : S_ISFIFO(info.st_mode) ? "a FIFO" : "a special file";
        return fail(Status::Broken, fmt::format("read '{}': {}, expected a regular file", path.string(), kind), fd);
    }
    // Checked before the reserve below, so that an oversized file cannot cause an equally large
    // allocation.
    if (static_cast<size_t>(info.st_size) > maxBytes) {
        return fail(Status::Broken,
                    fmt::format("read '{}': {} bytes, expected at most {}", path.string(), info.st_size, maxBytes), fd);
    }
    result.contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ops.Read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Status::Unreadable, DurableFile::ErrnoMessage("read", path), fd);
        }
        if (n == 0) break;
        result.contents.append(buffer, static_cast<size_t>(n));
        // The size from fstat is only a snapshot, and the file may grow during the loop. With a
        // limit of 100 bytes, exactly 100 pass and 101 fail; contents overshoot the limit by at
        // most one buffer before this stops it.
        if (result.contents.size() > maxBytes) {
            return fail(Status::Broken,
                        fmt::format("read '{}': grew past {} bytes while reading", path.string(), maxBytes), fd);
        }
    }
    ops.Close(fd);
    result.status = Status::Ok;
    return result;
}

DataFile::ReadResult DataFile::ReadWithRetry(const std::filesystem::path& path, size_t maxBytes, FileOps& ops) {
    ReadResult result = Read(path, maxBytes, ops);
    // The read above is the first attempt, so three attempts mean at most two pauses, 40 ms or
    // slightly more on the calling thread.
    for (int attempt = 1; attempt < kReadAttempts && result.status == Status::Unreadable; ++attempt) {
        std::this_thread::sleep_for(kRetryPause);
        result = Read(path, maxBytes, ops);
    }
    return result;
}

std::filesystem::path DataFile::AsideName(const std::filesystem::path& path, std::string_view reason) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = fmt::format("{}.{}-{}", path.filename().string(), reason, stamp);
    std::filesystem::path aside = path.parent_path() / base;
    for (int attempt = 2; attempt < 1000; ++attempt) {
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) break;
        aside = path.parent_path() / fmt::format("{}-{}", base, attempt);
    }
    return aside;
}

std::optional<std::filesystem::path> DataFile::MoveAside(const std::filesystem::path& path, std::string_view reason) {
    const std::filesystem::path aside = AsideName(path, reason);
    std::error_code ec;
    // On POSIX a rename replaces a file already at the new name, which is why AsideName looks for
    // a free one first.
    std::filesystem::rename(path, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

}  // namespace jw::storage

#include "engine/storage/DataFile.h"

#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <fmt/format.h>

namespace jw::storage {

DataFile::ReadResult DataFile::Read(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        result.status = Status::Failed;
        result.error = DurableFile::ErrnoMessage("open", path);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = Status::Failed;
        result.error = fmt::format("read '{}': not a regular file", path.string());
        ::close(fd);
        return result;
    }
    if (static_cast<size_t>(info.st_size) > maxBytes) {
        result.status = Status::Failed;
        result.error = fmt::format("read '{}': {} bytes, expected at most {}", path.string(), info.st_size, maxBytes);
        ::close(fd);
        return result;
    }
    result.contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = Status::Failed;
            result.error = DurableFile::ErrnoMessage("read", path);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.contents.append(buffer, static_cast<size_t>(n));
        if (result.contents.size() > maxBytes) {
            result.status = Status::Failed;
            result.error = fmt::format("read '{}': grew past {} bytes while reading", path.string(), maxBytes);
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.status = Status::Ok;
    return result;
}

std::optional<std::filesystem::path> DataFile::MoveAside(const std::filesystem::path& path, std::string_view reason) {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = fmt::format("{}.{}-{}", path.filename().string(), reason, stamp);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::filesystem::path aside =
            path.parent_path() / (attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

}  // namespace jw::storage

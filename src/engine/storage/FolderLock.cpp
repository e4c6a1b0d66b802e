/*
 * Tries once, without waiting, to lock the folder's file; the open descriptor carries the lock, so
 * the destructor closes it last.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace jw::storage {

FolderLock::FolderLock(const std::filesystem::path& dir) : _path(dir / kFileName) {
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (_fd < 0) {
        spdlog::warn("storage: cannot open the lock file '{}' ({}); going on without it", _path.string(),
                     std::strerror(errno));
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
    // Only a lock held elsewhere clears _owned; other failures leave it true, so the game still
    // saves, just without protection.
    if (errno == EWOULDBLOCK) _owned = false;
    else spdlog::warn("storage: cannot lock '{}' ({}); going on without it", _path.string(), std::strerror(errno));
    ::close(_fd);
    _fd = -1;
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace jw::storage

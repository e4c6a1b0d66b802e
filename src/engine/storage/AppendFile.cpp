/*
 * Appends records through one descriptor, opened when first needed, and keeps the length of the
 * file's good part in _size. Append and Truncate both go through EnsureOpen, which takes that
 * length from the file itself. A record counts only once its write and its fsync have both
 * succeeded. Otherwise the file is cut back to _size, and if that cut fails too, _torn makes the
 * next Append repeat it before writing.
 */
#include "engine/storage/AppendFile.h"

#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <fmt/format.h>

namespace jw::storage {

AppendFile::AppendFile(std::filesystem::path path, FileOps& ops) : _path(std::move(path)), _ops(ops) {}

AppendFile::~AppendFile() { Close(); }

void AppendFile::Close() {
    if (_fd >= 0) _ops.Close(_fd);
    _fd = -1;
}

FileResult AppendFile::EnsureOpen() {
    if (_fd >= 0) return FileResult::Ok();
    std::error_code ec;
    // Asked before the open, because O_CREAT makes the file and a new one could not be told from
    // an old one afterwards.
    const bool existed = std::filesystem::exists(_path, ec);
    // O_NONBLOCK: a FIFO in the file's place fails at once (ENXIO) instead of waiting for a reader.
    const int fd = _ops.Open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return FileResult::Fail(DurableFile::ErrnoMessage("open", _path));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        FileResult failure = FileResult::Fail(DurableFile::ErrnoMessage("stat", _path));
        _ops.Close(fd);
        return failure;
    }
    if (!S_ISREG(info.st_mode)) {
        _ops.Close(fd);
        return FileResult::Fail(fmt::format("open '{}': not a regular file", _path.string()));
    }
    if (!existed) {
        if (FileResult synced = DurableFile::SyncDirectory(_ops, _path.parent_path()); !synced) {
            _ops.Close(fd);
            return synced;
        }
    }
    // Stored only after the checks above, so a failure leaves _fd at -1 and the next call starts
    // over.
    _fd = fd;
    _size = info.st_size;
    return FileResult::Ok();
}

FileResult AppendFile::Truncate(off_t length) {
    if (FileResult opened = EnsureOpen(); !opened) return opened;
    if (_ops.Ftruncate(_fd, length) != 0) return FileResult::Fail(DurableFile::ErrnoMessage("truncate", _path));
    _size = length;
    _torn = false;
    while (_ops.Fsync(_fd) != 0) {
        if (errno != EINTR) return FileResult::Fail(DurableFile::ErrnoMessage("flush", _path));
    }
    return FileResult::Ok();
}

FileResult AppendFile::Append(std::string_view record) {
    if (FileResult opened = EnsureOpen(); !opened) return opened;
    if (_torn) {
        if (FileResult cut = Truncate(_size); !cut) return cut;
    }
    FileResult result = DurableFile::WriteAll(_ops, _fd, record, _path);
    if (result) {
        while (_ops.Fsync(_fd) != 0) {
            if (errno == EINTR) continue;
            result = FileResult::Fail(DurableFile::ErrnoMessage("flush", _path));
            break;
        }
    }
    if (!result) {
        // Whatever part of the record reached the file is taken back off.
        _torn = _ops.Ftruncate(_fd, _size) != 0;
        return result;
    }
    // With 100 bytes on file, a 20-byte record moves _size to 120; had its write stopped after 7
    // bytes, the file would be cut from 107 back to 100.
    _size += static_cast<off_t>(record.size());
    return result;
}

}  // namespace jw::storage

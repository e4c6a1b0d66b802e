// The handful of POSIX file calls a durable save makes, behind one interface so a test can make any
// single step fail the way a full disk or a read-only folder would.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace jw::storage {

// Every operation follows the POSIX convention: -1 (or a negative count) with errno set on failure.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* data, size_t size) = 0;
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Ftruncate(int fd, off_t length) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;

    // The real system calls; shared and stateless.
    static FileOps& System();
    // Called after each fsync of the real system calls that succeeds: the moment a save is on the
    // device's storage. The browser build hooks it to copy its files into the browser's own
    // storage; nothing is hooked on the desktop. nullptr unhooks.
    static void SetAfterSystemSync(void (*hook)());
};

}  // namespace jw::storage

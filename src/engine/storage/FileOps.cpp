#include "engine/storage/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace jw::storage {
namespace {

std::atomic<void (*)()> g_afterSync{nullptr};

class SystemFileOps final : public FileOps {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t Read(int fd, void* data, size_t size) override { return ::read(fd, data, size); }
    ssize_t Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
    int Fsync(int fd) override {
        const int result = ::fsync(fd);
        if (result == 0) {
            if (auto hook = g_afterSync.load()) hook();
        }
        return result;
    }
    int Ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

void FileOps::SetAfterSystemSync(void (*hook)()) { g_afterSync.store(hook); }

FileOps& FileOps::System() {
    // Never destroyed: a file written from another static's destructor (a log, a last save) must not
    // call through an object that static destruction has already taken down.
    static SystemFileOps* const ops = new SystemFileOps;
    return *ops;
}

}  // namespace jw::storage

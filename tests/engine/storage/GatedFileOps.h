// The real file calls, with every fsync held at a gate the test opens and closes: a disk exactly as
// slow as the test wants. It also counts the files put in place.
#pragma once

#include "engine/storage/FileOps.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace jw::storage::testing {

class GatedFileOps final : public FileOps {
public:
    int Open(const char* path, int flags, mode_t mode) override { return System().Open(path, flags, mode); }
    ssize_t Read(int fd, void* data, size_t size) override { return System().Read(fd, data, size); }
    ssize_t Write(int fd, const void* data, size_t size) override { return System().Write(fd, data, size); }
    int Fsync(int fd) override {
        std::unique_lock lock(_mutex);
        ++_waiting;
        _changed.notify_all();
        _changed.wait(lock, [&] { return _open; });
        --_waiting;
        return System().Fsync(fd);
    }
    int Ftruncate(int fd, off_t length) override { return System().Ftruncate(fd, length); }
    int Close(int fd) override { return System().Close(fd); }
    int Rename(const char* from, const char* to) override {
        ++renames;
        return System().Rename(from, to);
    }
    int Unlink(const char* path) override { return System().Unlink(path); }

    void SetOpen(bool open) {
        std::lock_guard lock(_mutex);
        _open = open;
        _changed.notify_all();
    }
    // Blocks until a writer is held at the gate.
    void AwaitWriterAtGate() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _waiting > 0; });
    }

    std::atomic<int> renames{0};

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = true;
    int _waiting = 0;
};

}  // namespace jw::storage::testing

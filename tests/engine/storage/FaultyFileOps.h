// Real file calls with one chosen step made to fail the way a full disk or a read-only folder would.
#pragma once

#include "engine/storage/FileOps.h"

#include <fcntl.h>

#include <cerrno>
#include <set>
#include <string>

namespace jw::storage::testing {

enum class SaveStep {
    None,
    Create,
    Write,
    ShortWrite,
    Fsync,
    Close,
    Rename,
    OpenFolder,
    FsyncFolder,
    Truncate,
    OpenRead,
    Read
};

inline const char* StepName(SaveStep step) {
    switch (step) {
        case SaveStep::None:
            return "none";
        case SaveStep::Create:
            return "create";
        case SaveStep::Write:
            return "write";
        case SaveStep::ShortWrite:
            return "short write";
        case SaveStep::Fsync:
            return "fsync";
        case SaveStep::Close:
            return "close";
        case SaveStep::Rename:
            return "rename";
        case SaveStep::OpenFolder:
            return "open folder";
        case SaveStep::FsyncFolder:
            return "fsync folder";
        case SaveStep::Truncate:
            return "truncate";
        case SaveStep::OpenRead:
            return "open to read";
        case SaveStep::Read:
            return "read";
    }
    return "?";
}

class FaultyFileOps final : public FileOps {
public:
    SaveStep failAt = SaveStep::None;
    int error = ENOSPC;
    bool truncateFails = false;  // on top of failAt: the cut-back after a failed append fails too
    int failures = 0;            // how many calls were made to fail
    int failLimit = -1;          // heal by itself after this many failures; -1 never
    std::string onlyPath;        // when set, opens of other paths never fail (their reads neither)

    int Open(const char* path, int flags, mode_t mode) override {
        const bool folder = (flags & O_DIRECTORY) != 0;
        const bool reading = !folder && (flags & O_ACCMODE) == O_RDONLY;
        const bool chosen = onlyPath.empty() || onlyPath == path;
        if (chosen && Fails(folder ? SaveStep::OpenFolder : reading ? SaveStep::OpenRead : SaveStep::Create)) return -1;
        const int fd = System().Open(path, flags, mode);
        if (fd >= 0 && folder) _folders.insert(fd);
        if (fd >= 0 && reading && chosen) _chosenReads.insert(fd);
        return fd;
    }
    ssize_t Read(int fd, void* data, size_t size) override {
        if (_chosenReads.count(fd) && Fails(SaveStep::Read)) return -1;
        return System().Read(fd, data, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (failAt == SaveStep::ShortWrite) {
            // Half goes through, then the disk is full: the file holds a torn prefix.
            if (_shortWritten) return Fail(-1);
            _shortWritten = true;
            return System().Write(fd, data, size / 2 > 0 ? size / 2 : 1);
        }
        if (Fails(SaveStep::Write)) return -1;
        return System().Write(fd, data, size);
    }
    int Fsync(int fd) override {
        if (Fails(_folders.count(fd) ? SaveStep::FsyncFolder : SaveStep::Fsync)) return -1;
        return System().Fsync(fd);
    }
    int Ftruncate(int fd, off_t length) override {
        if (truncateFails) return Fail(-1);
        if (Fails(SaveStep::Truncate)) return -1;
        return System().Ftruncate(fd, length);
    }
    int Close(int fd) override {
        _folders.erase(fd);
        _chosenReads.erase(fd);
        if (failAt == SaveStep::Close) {
            // A failing close still releases the descriptor, as on Linux.
            System().Close(fd);
            return Fail(-1);
        }
        return System().Close(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (Fails(SaveStep::Rename)) return -1;
        return System().Rename(from, to);
    }
    int Unlink(const char* path) override { return System().Unlink(path); }

    void Heal() {
        failAt = SaveStep::None;
        truncateFails = false;
        _shortWritten = false;
    }

private:
    bool Fails(SaveStep step) {
        if (failAt != step) return false;
        if (failLimit >= 0 && failures >= failLimit) return false;
        Fail(-1);
        return true;
    }
    int Fail(int result) {
        ++failures;
        errno = error;
        return result;
    }

    std::set<int> _folders;
    std::set<int> _chosenReads;
    bool _shortWritten = false;
};

}  // namespace jw::storage::testing

/*
 * Writes new contents under a temporary name, renames that over the target, and clears away
 * temporaries whose writer is gone. The name ties the two halves together: TemporaryFor builds it
 * from the target's name, the pid and a counter, and TemporaryOwner reads the pid back for
 * IsTemporaryOf and RemoveStaleTemporaries. A change to the format in one has to be made in the
 * other.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace jw::storage {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

// Gives each temporary of this process its own number; atomic, so that concurrent calls draw
// different ones.
std::atomic<unsigned> gTempCounter{0};

std::filesystem::path TemporaryFor(const std::filesystem::path& target) {
    return target.parent_path() /
           fmt::format("{}{}{}-{}", target.filename().string(), kTempMarker, ::getpid(), gTempCounter++);
}

// The pid inside "name.tmp-<pid>-<n>", or 0 when the name does not have that shape.
pid_t TemporaryOwner(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + std::string(kTempMarker);
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    const auto [end, ec] = std::from_chars(first, last, pid);
    // For the target "a.sav", "a.sav.tmp-812-3" gives 812, as the number stops at a '-'.
    // "a.sav.tmp-812" ends with its digits and "a.sav.tmp-x-3" has none, so both give 0. What
    // follows that '-' is not checked.
    if (ec != std::errc() || end == first || end == last || *end != '-' || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

}  // namespace

FileResult AtomicFile::Replace(const std::filesystem::path& target, std::string_view contents, FileOps& ops) {
    const std::filesystem::path temp = TemporaryFor(target);
    const int fd = ops.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return FileResult::Fail(DurableFile::ErrnoMessage("create", temp));

    // `open` is false once close has been called, even if it failed, because the descriptor must
    // not be closed twice. Callers build the failure message first, since the cleanup calls here
    // can change errno.
    auto abandon = [&](FileResult failure, bool open) {
        if (open) ops.Close(fd);
        ops.Unlink(temp.c_str());
        return failure;
    };

    if (FileResult written = DurableFile::WriteAll(ops, fd, contents, temp); !written) return abandon(written, true);
    while (ops.Fsync(fd) != 0) {
        if (errno != EINTR) return abandon(FileResult::Fail(DurableFile::ErrnoMessage("flush", temp)), true);
    }
    // close can report a deferred write error (NFS, some FUSE folders); the file is not to be trusted then.
    if (ops.Close(fd) != 0) return abandon(FileResult::Fail(DurableFile::ErrnoMessage("close", temp)), false);
    if (ops.Rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = DurableFile::ErrnoMessage("rename", temp);
        return abandon(FileResult::Fail(fmt::format("{} (onto '{}')", why, target.string())), false);
    }
    return DurableFile::SyncDirectory(ops, target.parent_path());
}

bool AtomicFile::IsTemporaryOf(const std::filesystem::path& file, const std::filesystem::path& target) {
    return file.parent_path() == target.parent_path() &&
           TemporaryOwner(file.filename().string(), target.filename().string()) != 0;
}

void AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& target) {
    std::error_code ec;
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return;
    const std::string targetName = target.filename().string();
    for (const auto& entry : it) {
        const pid_t owner = TemporaryOwner(entry.path().filename().string(), targetName);
        // Besides skipping unrelated files, this keeps 0 away from kill, which would take it as
        // the caller's whole process group.
        if (owner == 0) continue;
        // kill(pid, 0) only asks whether the process exists; EPERM still means it does.
        const bool alive = owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM);
        // This process's own pid counts as not alive, since an earlier run may have had the same
        // one. So this must not run while a Replace of the same target is under way here.
        if (alive) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) {
            spdlog::debug("storage: removed '{}', left by an interrupted save", entry.path().string());
        }
    }
}

}  // namespace jw::storage

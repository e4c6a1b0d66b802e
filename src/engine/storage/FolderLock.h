// One game at a time on a data folder: an advisory lock (flock) on a lock file inside it, held for
// the life of the object and let go by the kernel if the process dies, so a crash never leaves the
// folder locked.
#pragma once

#include <filesystem>
#include <string_view>

namespace jw::storage {

class FolderLock {
public:
    static constexpr std::string_view kFileName = "jellyword.lock";

    explicit FolderLock(const std::filesystem::path& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False only when another process holds the folder. A folder where no lock file can be made
    // (read-only, say) is not held by anyone else, so this is true and the saves themselves fail.
    bool Owned() const { return _owned; }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    int _fd = -1;
    bool _owned = true;
};

}  // namespace jw::storage

// Replaces a whole file so that a crash at any moment leaves either the old or the new contents on disk,
// never a mixture, and the new contents are on the disk (not just in the page cache) when it returns.
#pragma once

#include "engine/storage/FileOps.h"
#include "engine/storage/FileResult.h"

#include <filesystem>
#include <string_view>

namespace jw::storage {

class AtomicFile {
public:
    // In order: a temporary file beside the target (same folder, so the rename stays on one file
    // system), write, fsync, close, rename over the target, fsync the folder. A failure before the
    // rename removes the temporary and leaves the target untouched. A failure of the last step means
    // the new contents are in place but may not survive a power cut; it is reported all the same.
    static FileResult Replace(const std::filesystem::path& target, std::string_view contents,
                              FileOps& ops = FileOps::System());

    // Removes temporaries of `target` left by a writer that was killed mid-save. A temporary carries
    // its writer's pid, so one that belongs to a live process (another instance saving right now) stays.
    static void RemoveStaleTemporaries(const std::filesystem::path& target);

    // True when `file` is one of the temporaries Replace makes for `target`.
    static bool IsTemporaryOf(const std::filesystem::path& file, const std::filesystem::path& target);
};

}  // namespace jw::storage

// A file that only grows by whole records: each Append is written and fsynced before it returns, and a
// failed one is cut back off, so the file never keeps half a record that the next one would glue onto.
#pragma once

#include "engine/storage/FileOps.h"
#include "engine/storage/FileResult.h"

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace jw::storage {

class AppendFile {
public:
    explicit AppendFile(std::filesystem::path path, FileOps& ops = FileOps::System());
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens on first use; a file it creates also has its folder entry flushed.
    FileResult Append(std::string_view record);

    // Cuts the file to `length` bytes (a torn last record found when reading it back) and flushes.
    FileResult Truncate(off_t length);

    // Closes the descriptor; the next Append opens the file again (after it was replaced, say).
    void Close();

    const std::filesystem::path& Path() const { return _path; }

private:
    FileResult EnsureOpen();

    std::filesystem::path _path;
    FileOps& _ops;
    int _fd = -1;
    off_t _size = 0;
    bool _torn = false;  // a failed append could not be cut back; retried before the next one
};

}  // namespace jw::storage

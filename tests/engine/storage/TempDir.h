// A fresh folder per test under the system temp folder, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace jw::storage::testing {

// Owns the folder from construction to destruction. Copying is deleted because the first copy
// destroyed would remove the folder under the other.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The pid separates test processes that run at once and the counter separates folders
        // within one process: the third folder of process 412 is jw-storage-412-2.
        _path = std::filesystem::temp_directory_path() /
                ("jw-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A killed run leaves its folder behind, and a later process may get the same pid.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    // Names of the entries in the folder, sorted, for "what is left on disk" checks.
    std::string Listing() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path)) names.insert(e.path().filename().string());
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }

private:
    std::filesystem::path _path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace jw::storage::testing

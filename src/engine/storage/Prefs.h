// The game's persistent settings: named 32-bit integers in one human-readable JSON file in the data
// folder. Read once at start; every change rewrites the file atomically before the call returns.
#pragma once

#include "engine/storage/FileOps.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace jw::storage {

class Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    // Loads <dataDir>/prefs.json. A damaged file is moved aside with a dated name and a warning, and the
    // store starts empty; the constructor never throws for anything the disk holds.
    explicit Prefs(const std::filesystem::path& dataDir, FileOps& ops = FileOps::System());

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    bool HasKey(std::string_view key) const;

    // Each change is saved before it returns; true when the file on disk now holds it. When the save
    // fails (full disk, read-only or vanished folder) the old file stays as it was, one error is logged,
    // and the change is still kept in memory so the game plays on with it; the next save that succeeds
    // writes it too. A key that is not valid UTF-8 cannot be stored in the file and is refused (false,
    // nothing changes).
    bool SetInt(std::string_view key, std::int32_t value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Every stored value, by key (a replay's starting state).
    const std::map<std::string, std::int32_t, std::less<>>& Values() const { return _values; }

    // True while memory holds changes that the file does not.
    bool HasUnsavedChanges() const { return _dirty; }
    const std::filesystem::path& FilePath() const { return _path; }

    // The engine's store, opened in Paths::DataDir() on first use unless one was installed.
    static Prefs& Instance();
    static void SetInstance(std::unique_ptr<Prefs> prefs);

private:
    void Load();
    bool Save();

    std::filesystem::path _path;
    FileOps& _ops;
    std::map<std::string, std::int32_t, std::less<>> _values;
    bool _dirty = false;
    bool _failing = false;  // a failing streak is logged once, when it starts
};

}  // namespace jw::storage

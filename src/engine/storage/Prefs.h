// The game's persistent settings: named 32-bit integers in one human-readable JSON file in the data
// folder. Read once at start; a change is in memory at once and on the disk soon after: at once in
// synchronous mode, within the writer's next job when a BackgroundWriter is given.
#pragma once

#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileOps.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace jw::storage {

struct PrefsOptions {
    // Saves run here, off the caller's thread; null saves inside each change (tests, single-threaded ports).
    BackgroundWriter* writer = nullptr;
    // False for a game that does not own its data folder (another instance holds it): values are read
    // and changed in memory, never written.
    bool saving = true;
};

class Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    // A copy of the file as it was at the last start that read it whole and clean.
    static constexpr std::string_view kLastGoodFileName = "prefs.json.last-good";

    // Loads <dataDir>/prefs.json; the constructor never throws for anything the disk holds.
    //  - A damaged file (not JSON, not an object, nested absurdly deep, not a regular file) is set aside
    //    under a dated name and the last good copy takes its place; without one, play starts from defaults.
    //  - A file the disk will not give (EIO, EACCES) is tried again, then left exactly where it is: play
    //    goes on from the last good copy, and changes are saved onto the file once it reads again.
    explicit Prefs(const std::filesystem::path& dataDir, FileOps& ops = FileOps::System(), PrefsOptions options = {});
    // Waits for its saves still queued on the writer.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    bool HasKey(std::string_view key) const;

    // Each change is kept in memory and saved. Synchronous: true when the file on disk now holds it.
    // With a writer: true once the save is queued (its outcome is logged; HasUnsavedChanges tells).
    // When a save fails (full disk, read-only or vanished folder) the old file stays as it was, one
    // error is logged, and play goes on with the change; the next save that succeeds writes it too.
    // A key that is not valid UTF-8 cannot be stored in the file and is refused (false, nothing changes).
    bool SetInt(std::string_view key, std::int32_t value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Changes made while a Batch is alive are saved together, in one atomic write when the last open
    // Batch ends, so a kill never leaves half of them on disk (a level index and its shown number).
    class Batch {
    public:
        explicit Batch(Prefs& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& _prefs;
    };

    // Returns once every change so far is on the disk, or has failed to get there (quit, going to the
    // background).
    void Flush();

    // Every stored value, by key (a replay's starting state).
    const std::map<std::string, std::int32_t, std::less<>>& StoredValues() const { return _values; }

    // True while memory holds changes that the file does not.
    bool HasUnsavedChanges() const { return _savedGeneration.load() != _generation; }
    const std::filesystem::path& FilePath() const { return _path; }

    // The engine's store, opened in Paths::DataDir() on first use unless one was installed.
    static Prefs& Instance();
    static void SetInstance(std::unique_ptr<Prefs> prefs);

private:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    // What this run changed, kept while the file itself could not be read, so that those changes
    // alone are laid onto the file once it reads again.
    struct Journal {
        bool cleared = false;
        std::map<std::string, std::optional<std::int32_t>, std::less<>> changes;
    };
    struct Snapshot {
        std::uint64_t generation = 0;
        std::string text;                // the whole file to write
        std::optional<Journal> journal;  // set while the file is unreadable: merge onto it instead
    };

    void Load();
    void RestoreLastGood(const std::string& why, const std::string* damaged);
    bool Save();
    bool Commit();
    bool Write(const Snapshot& snapshot);  // on the writer's thread, or inside Commit
    void Record(std::string_view key, std::optional<std::int32_t> value);

    std::filesystem::path _path;
    std::filesystem::path _lastGoodPath;
    FileOps& _ops;
    PrefsOptions _options;
    Values _values;
    std::optional<Journal> _journal;                 // set while the file could not be read at start
    std::uint64_t _generation = 0;                   // changes made; the main thread's
    std::atomic<std::uint64_t> _savedGeneration{0};  // the newest change the file holds
    int _batchDepth = 0;
    bool _batchChanged = false;
    bool _failing = false;  // a failing streak is logged once, when it starts (the writer's)
};

}  // namespace jw::storage

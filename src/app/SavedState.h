#pragma once
// What the game keeps on disk, set up and taken down in one place and in a fixed order: the data
// folder's lock, the background writer, then Prefs and Analytics on it. Teardown runs the other
// way round when this object ends, inside main(), while every static (the system's file calls, the
// log) is still alive; nothing is left for static destruction to get in the wrong order.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/analytics/CollectorSettings.h"

namespace jw::storage {
class BackgroundWriter;
class FolderLock;
}  // namespace jw::storage

namespace jw::app {

class SavedState {
public:
    // `collector`, when given, is where this session's analytics go instead of analytics.json's.
    explicit SavedState(const std::filesystem::path& dataDir,
                        std::optional<analytics::CollectorSettings> collector = std::nullopt);
    ~SavedState();
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    // Waits until every save and report so far is on the disk (going to the background).
    void Flush();
    // False when another game holds the data folder: this one plays without saving.
    bool Saving() const { return _saving; }

private:
    std::unique_ptr<storage::FolderLock> _lock;
    std::unique_ptr<storage::BackgroundWriter> _writer;
    bool _saving = true;
};

}  // namespace jw::app

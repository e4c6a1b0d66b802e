#include "app/SavedState.h"

#include "engine/analytics/Analytics.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/Prefs.h"

#include <spdlog/spdlog.h>

namespace jw::app {
namespace {

// The browser build has no threads: there a save is written where it is made, and the page copies
// it to the browser's storage after the frame.
#ifdef __EMSCRIPTEN__
constexpr auto kWriterMode = storage::BackgroundWriter::Mode::Synchronous;
#else
constexpr auto kWriterMode = storage::BackgroundWriter::Mode::Thread;
#endif

}  // namespace

SavedState::SavedState(const std::filesystem::path& dataDir, std::optional<analytics::CollectorSettings> collector)
    : _lock(std::make_unique<storage::FolderLock>(dataDir)),
      _writer(std::make_unique<storage::BackgroundWriter>(kWriterMode)) {
    _saving = _lock->Owned();
    if (!_saving) {
        spdlog::error(
            "another Jellyword is already running on the data folder '{}' (it holds '{}'); this one plays "
            "without saving any progress. Close the other one to play with saved progress.",
            dataDir.string(), _lock->Path().string());
    }
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(
        dataDir, storage::FileOps::System(), storage::PrefsOptions{.writer = _writer.get(), .saving = _saving}));
    analytics::AnalyticsOptions options;
    options.dataDir = dataDir;
    options.writer = _writer.get();
    options.collector = std::move(collector);
    analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(std::move(options)));
}

SavedState::~SavedState() {
    // Analytics first (its quit flush may still be writing), then Prefs; each waits for its own
    // jobs; then the writer runs anything left and stops; the lock goes last.
    analytics::Analytics::SetInstance(nullptr);
    storage::Prefs::SetInstance(nullptr);
    _writer.reset();
    _lock.reset();
}

void SavedState::Flush() {
    analytics::Analytics::Instance().Flush();
    _writer->Flush();
}

}  // namespace jw::app

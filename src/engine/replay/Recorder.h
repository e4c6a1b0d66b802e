#pragma once
// Records the session as it is played: every call into the input module, each frame's time step,
// the screen's size, pause changes and the state hashes, with a checkpoint whenever a scene loads.
// Two destinations take the frames: a file given with --record, appended and handed to the system
// at the end of every frame (so a crash keeps every finished frame), and the always-on crash ring.
// When the error boundary catches an error, the ring is written out at the end of that frame.
//
// The frame's record is made at the very end of the frame's AfterLateUpdate phase. Input fed
// while frame N runs (a bot answers after LateUpdate) belongs to frame N + 1, as it does for the
// input module, so it waits for the next record.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/replay/CrashRing.h"
#include "engine/replay/Recording.h"
#include "engine/replay/RecordingStream.h"

namespace jw::replay {

// The frame phase order at which both the recorder and the replayer hash: after everything else.
constexpr int kHashOrder = 1 << 30;

class Recorder final : public EngineService {
public:
    struct Options {
        std::filesystem::path file;  // --record; empty = none
        int fileHashEvery = 1;
        std::filesystem::path crashFolder;  // where crash files go; empty = no crash ring
        double crashKeepSeconds = 120.0;
        bool catchSignals = true;
        // How many crash files one run writes at most, and how far apart in play seconds.
        int maxCrashFiles = 5;
        double crashFileSpacing = 30.0;
    };

    explicit Recorder(Engine& engine) : _engine(engine) {}
    ~Recorder() override;
    static Recorder& Get() { return Engine::Get().Service<Recorder>(); }

    // Starts recording from now; the scene index or path name the scene about to be opened. False (with a
    // logged error) when the file cannot be opened; the crash ring still runs then.
    bool Start(const SessionInfo& info, const Options& options, int sceneIndex, const std::string& scenePath);
    // The state the next stretch starts from, as it is now.
    Checkpoint TakeCheckpoint(int sceneIndex, const std::string& scenePath) const;
    void NotePause(bool paused) { _pendingPause = paused; }
    // Ends the file with the final hashes (a clean exit) and closes it.
    void Finish();

    bool recording() const { return _fd >= 0; }
    const std::vector<std::filesystem::path>& crashFiles() const { return _crashFiles; }
    const CrashRing* crashRing() const { return _ring.get(); }
    std::uint64_t framesRecorded() const { return _frames; }
    // Wall-clock seconds spent making records (hashes, encoding, writing) since Start.
    double secondsSpent() const { return _secondsSpent; }

    // The last lines of the log, for crash files.
    static std::string LogTail();

private:
    void EndFrame();
    void OnSceneLoad(int buildIndex);
    void OnError(const std::string& line);
    static void ErrorObserver(const std::string& line);
    void WriteFile(const std::vector<std::uint8_t>& bytes);
    void WriteCrashFile();

    Engine& _engine;
    Options _options;
    SessionInfo _info;
    int _systemId = 0;
    int _fd = -1;
    std::unique_ptr<RecordingStream> _fileStream;
    std::unique_ptr<CrashRing> _ring;
    std::vector<std::pair<std::uint64_t, input::InputEvent>> _pending;  // tagged with the frame count when fed
    std::vector<std::pair<std::uint64_t, Command>> _pendingCommands;    // tagged with the frame they ran in
    std::optional<bool> _pendingPause;
    glm::ivec2 _screen{0, 0};
    std::uint64_t _frames = 0;
    double _playTime = 0.0;
    double _secondsSpent = 0.0;
    std::vector<ErrorNote> _errors;
    bool _errorThisFrame = false;
    double _lastCrashFile = -1e300;
    std::vector<std::filesystem::path> _crashFiles;
    std::vector<std::uint64_t> _lastHashes;
    std::uint64_t _lastHashFrame = 0;
    std::vector<std::uint8_t> _scratch;
};

}  // namespace jw::replay

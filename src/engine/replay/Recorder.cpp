/*
 * Gathers input, commands, pause and screen changes and state hashes into one record per frame,
 * and sends it to up to two outputs: the recording file and the in-memory crash ring. Start hooks
 * up the listeners and gives both outputs an opening checkpoint; from then on EndFrame adds the
 * records and OnSceneLoad a fresh checkpoint before a load. A caught error only sets a flag, which
 * EndFrame acts on. Finish writes the closing hashes, while the destructor merely closes the file.
 */
#include "engine/replay/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/ErrorBoundary.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/replay/Commands.h"
#include "engine/replay/RecordingWriter.h"
#include "engine/replay/StateHash.h"
#include "engine/storage/Prefs.h"

namespace jw::replay {
namespace {

// The error observer is a static function with no object of its own, so it reaches the recorder
// through this pointer.
Recorder* g_recorder = nullptr;
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> g_logTail;

}  // namespace

Recorder::~Recorder() {
    if (_systemId) _engine.RemoveSystem(_systemId);
    // Only the recorder that started last clears the observer, so an older one going away does not
    // cut off its successor.
    if (g_recorder == this) {
        SetCaughtErrorObserver(nullptr);
        g_recorder = nullptr;
    }
    // The scenes (and their load listener) are gone before the services; the input module,
    // made before this service, is still here.
    if (auto* in = _engine.FindService<input::Input>()) in->SetListener({});
    if (auto* commands = _engine.FindService<Commands>()) commands->SetListener({});
    if (_fd >= 0) ::close(_fd);
}

std::string Recorder::LogTail() {
    if (!g_logTail) return {};
    std::string text;
    for (const std::string& line : g_logTail->last_formatted()) text += line;
    return text;
}

Checkpoint Recorder::TakeCheckpoint(int sceneIndex, const std::string& scenePath) const {
    Checkpoint c;
    const Time::State& t = _engine.time();
    c.frame = t.frameCount;
    for (const auto& [key, value] : storage::Prefs::Instance().StoredValues()) c.storedValues.emplace_back(key, value);
    std::ostringstream random;
    random << _engine.random();
    c.random = random.str();
    c.timeScale = t.timeScale;
    c.fixedDeltaTime = t.fixedDeltaTime;
    c.time = t.time;
    c.unscaledTime = t.unscaledTime;
    c.fixedAccumulator = t.fixedAccumulator;
    c.screen = input::Screen::Get().size();
    c.sceneIndex = sceneIndex;
    c.scenePath = scenePath;
    return c;
}

bool Recorder::Start(const SessionInfo& info, const Options& options, int sceneIndex, const std::string& scenePath) {
    _options = options;
    _info = info;
    _info.parts = StateHash::Get().PartNames();
    // An interval of zero or less becomes 1. The header and the file stream both take this value,
    // so they agree.
    _info.hashEvery = std::max(1, options.fileHashEvery);
    g_recorder = this;
    SetCaughtErrorObserver(&Recorder::ErrorObserver);
    // The sink outlives the recorder, so a later Start reuses it; adding another would store the
    // log twice.
    if (!g_logTail) {
        g_logTail = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(200);
        g_logTail->set_pattern("[%H:%M:%S.%e] [%l] %v");
        spdlog::default_logger()->sinks().push_back(g_logTail);
    }
    // Each event is stamped with the frame count at its arrival, from which EndFrame decides which
    // record it belongs to.
    input::Input::Get().SetListener(
        [this](const input::InputEvent& e) { _pending.emplace_back(_engine.time().frameCount, e); });
    Commands::Get().SetListener(
        [this](const Command& c) { _pendingCommands.emplace_back(_engine.time().frameCount, c); });
    _engine.scenes().SetBeforeLoad([this](int index) { OnSceneLoad(index); });
    if (!_systemId)
        _systemId =
            _engine.AddSystem(FramePhase::AfterLateUpdate, kHashOrder, "replay recorder", [this] { EndFrame(); });
    _screen = input::Screen::Get().size();

    // One checkpoint serves both outputs, so the file and the ring start from the same state.
    const Checkpoint start = TakeCheckpoint(sceneIndex, scenePath);
    if (!options.crashFolder.empty()) {
        CrashRing::Prune(options.crashFolder, 20);
        SessionInfo ringInfo = _info;
        // The ring hashes at its own interval, and its header has to state that one rather than
        // the file's.
        ringInfo.hashEvery = 60;
        _ring = std::make_unique<CrashRing>(CrashRing::Options{options.crashFolder, options.crashKeepSeconds, 60},
                                            ringInfo);
        _ring->BeginStretch(start, 0.0);
        if (options.catchSignals) _ring->InstallSignalHandlers();
    }
    // Recording to the ring alone, or to nothing, counts as success.
    if (options.file.empty()) return true;
    _fd = ::open(options.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    // The listeners and the ring stay in place after this failure; only the file is missing.
    if (_fd < 0) {
        spdlog::error("--record '{}': cannot open it for writing: {}", options.file.string(), std::strerror(errno));
        return false;
    }
    _fileStream = std::make_unique<RecordingStream>(_info.hashEvery);
    _scratch.clear();
    RecordingWriter::Magic(_scratch);
    RecordingWriter::Info(_scratch, _info);
    _fileStream->Checkpoint(_scratch, start);
    WriteFile(_scratch);
    spdlog::info("recording to '{}'", options.file.string());
    // WriteFile resets the descriptor when it fails, so this tells whether the opening bytes were
    // written.
    return _fd >= 0;
}

void Recorder::WriteFile(const std::vector<std::uint8_t>& bytes) {
    if (_fd < 0) return;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            spdlog::error("--record '{}': writing failed ({}); the recording stops here", _options.file.string(),
                          std::strerror(errno));
            ::close(_fd);
            // The other methods test for a negative descriptor, so the file gets nothing more
            // while the ring and the game carry on.
            _fd = -1;
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void Recorder::EndFrame() {
    const auto began = std::chrono::steady_clock::now();
    const Time::State& t = _engine.time();
    const std::uint64_t frame = t.frameCount;
    FrameRecord f;
    f.deltaTime = t.unscaledDeltaTime;
    // What was fed before this frame ran; what came in during it waits for the next record.
    std::size_t taken = 0;
    while (taken < _pending.size() && _pending[taken].first < frame) f.input.push_back(_pending[taken++].second);
    // Events queue in arrival order, so those taken form a prefix: with stamps 9, 9 and 10 at
    // frame 10, two go into this record and the third waits.
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(taken));
    // Commands ran inside this frame, before this record is made (or, late, in the last one).
    for (auto& [ranIn, command] : _pendingCommands) f.commands.push_back(std::move(command));
    _pendingCommands.clear();
    f.paused = _pendingPause;
    _pendingPause.reset();
    // The size goes into a record only when it differs from the last one seen.
    if (const glm::ivec2 screen = input::Screen::Get().size(); screen != _screen) {
        f.screen = screen;
        _screen = screen;
    }
    const bool fileDue = _fileStream && _fd >= 0 && _fileStream->HashesDue(frame);
    const bool ringDue = _ring && _ring->HashesDue(frame);
    std::vector<std::uint64_t> hashes;
    // Computed once if either output is due, since their intervals can differ; an output that is
    // not due gets an empty list.
    if (fileDue || ringDue) hashes = StateHash::Get().Compute();
    if (_fileStream && _fd >= 0) {
        _scratch.clear();
        _fileStream->Frame(_scratch, f, fileDue ? hashes : std::vector<std::uint64_t>{});
        WriteFile(_scratch);
    }
    if (_ring) _ring->AddFrame(f, ringDue ? hashes : std::vector<std::uint64_t>{}, frame, _playTime);
    // Kept for Finish, because the last frame of a session need not be one that was hashed.
    if (!hashes.empty()) {
        _lastHashes = hashes;
        _lastHashFrame = frame;
    }
    ++_frames;
    // Summing unscaled steps means slow motion does not distort the ring's window or the spacing
    // of crash files.
    _playTime += f.deltaTime;
    _secondsSpent += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Done after AddFrame, so the crash file includes the record of this frame, and after the
    // timing, so _secondsSpent leaves out the cost of writing it.
    if (_errorThisFrame) {
        _errorThisFrame = false;
        WriteCrashFile();
    }
}

void Recorder::OnSceneLoad(int buildIndex) {
    const auto began = std::chrono::steady_clock::now();
    const auto& list = _engine.scenes().buildList();
    // An index outside the build list is recorded with an empty path.
    const std::string path = buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < list.size()
                                 ? list[static_cast<std::size_t>(buildIndex)]
                                 : std::string();
    const Checkpoint c = TakeCheckpoint(buildIndex, path);
    if (_fileStream && _fd >= 0) {
        _scratch.clear();
        _fileStream->Checkpoint(_scratch, c);
        WriteFile(_scratch);
    }
    if (_ring) _ring->BeginStretch(c, _playTime);
    _secondsSpent += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void Recorder::ErrorObserver(const std::string& line) {
    try {
        if (g_recorder) g_recorder->OnError(line);
    } catch (...) {
        // The boundary is reporting an error already; a failure to note it changes nothing there.
    }
}

void Recorder::OnError(const std::string& line) {
    _errors.push_back({_engine.time().frameCount, line});
    // Keeps the newest 64 errors, so one that repeats every frame cannot grow the list without
    // end.
    if (_errors.size() > 64) _errors.erase(_errors.begin());
    // Writing the file right here would leave out the current frame, whose record EndFrame has yet
    // to add.
    _errorThisFrame = true;
}

void Recorder::WriteCrashFile() {
    if (!_ring || static_cast<int>(_crashFiles.size()) >= _options.maxCrashFiles) return;
    // An error that comes too soon gets no file of its own, but it stays in _errors and goes into
    // the next file written, unless newer ones push it out.
    if (_playTime - _lastCrashFile < _options.crashFileSpacing) return;
    // Set before the attempt, so a failed write also waits out the spacing; only successful ones
    // count towards maxCrashFiles.
    _lastCrashFile = _playTime;
    std::string error;
    if (const auto path = _ring->Write(_errors, LogTail(), &error)) {
        _crashFiles.push_back(*path);
        spdlog::warn("the input that led to this error is in '{}' (jellyword --replay '{}' plays it again)",
                     path->string(), path->string());
    } else {
        spdlog::warn("could not keep the input that led to this error: {}", error);
    }
}

void Recorder::Finish() {
    // Makes a second call, or a call after a failed write, do nothing.
    if (_fd < 0) return;
    // With no hashes computed there is nothing to compare at the end, and the end record is left
    // out.
    if (!_lastHashes.empty()) {
        _scratch.clear();
        RecordingWriter::End(_scratch, {_lastHashFrame, _lastHashes});
        WriteFile(_scratch);
    }
    ::close(_fd);
    _fd = -1;
}

}  // namespace jw::replay

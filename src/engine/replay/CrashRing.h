#pragma once
// The always-on memory of the last two minutes of play, kept as the bytes of a replay file: the
// session info, then stretches that each start at a checkpoint (a scene load, or the start), the
// oldest dropped once the one after it lies two minutes back. When the error boundary catches an
// error the recorder writes it out with the log; when the process dies of a signal the handler
// writes the same bytes with plain open/write calls and no allocation.
//
// The signal path is best effort in one respect: a signal that arrives on another thread while
// the main thread is growing a stretch's buffer may see the buffer as it was before that frame
// (the previous buffer is kept alive until the next growth, so it never reads freed memory within
// one growth). A fault on the main thread itself always writes what the last frame left.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/Recording.h"
#include "engine/replay/RecordingStream.h"

namespace jw::replay {

class CrashRing {
public:
    struct Options {
        std::filesystem::path folder;  // where crash files go (made when one is written)
        double keepSeconds = 120.0;
        int hashEvery = 60;
    };

    CrashRing(Options options, const SessionInfo& info);
    ~CrashRing();
    CrashRing(const CrashRing&) = delete;
    CrashRing& operator=(const CrashRing&) = delete;

    // `now`: seconds of play so far (the sum of recorded time steps).
    void BeginStretch(const Checkpoint& checkpoint, double now);
    bool HashesDue(std::uint64_t frame) const { return _stream.HashesDue(frame); }
    void AddFrame(const FrameRecord& frame, const std::vector<std::uint64_t>& hashes, std::uint64_t frameNumber,
                  double now);

    // The ring as a replay file, with the errors and the log; the file's path, or nullopt with
    // `error` set.
    std::optional<std::filesystem::path> Write(const std::vector<ErrorNote>& errors, std::string_view log,
                                               std::string* error) const;
    // The bytes Write would put in the file, without the errors and the log.
    std::vector<std::uint8_t> Bytes() const;

    // Keeps the newest `keep` crash files in the folder and removes the older ones, so the folder
    // does not grow with every crash for ever.
    static void Prune(const std::filesystem::path& folder, std::size_t keep);

    // Fatal signals (segmentation fault, bus error, illegal instruction, arithmetic fault, abort,
    // termination) write the ring to a file named now, then go on to whatever handled them before.
    void InstallSignalHandlers();
    const std::string& signalFilePath() const { return _signalPath; }

private:
    static constexpr int kMaxStretches = 16;
    struct Stretch {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> retired;  // the buffer before the last growth (see above)
        double start = 0.0;
        std::atomic<const std::uint8_t*> data{nullptr};
        std::atomic<std::size_t> size{0};
    };
    static void OnSignal(int signal);
    void WriteFromSignal(int signal) const;
    void Append(Stretch& s, const std::vector<std::uint8_t>& bytes);
    Stretch& At(int i) { return _stretches[(_first.load() + i) % kMaxStretches]; }
    const Stretch& At(int i) const { return _stretches[(_first.load() + i) % kMaxStretches]; }

    Options _options;
    std::vector<std::uint8_t> _head;  // magic and session info
    RecordingStream _stream;
    Stretch _stretches[kMaxStretches];
    std::atomic<int> _first{0};
    std::atomic<int> _count{0};
    std::atomic<std::uint64_t> _lastFrame{0};
    std::string _signalPath;
    std::string _signalMessage;
    bool _handlersInstalled = false;
    std::vector<std::uint8_t> _scratch;
};

}  // namespace jw::replay

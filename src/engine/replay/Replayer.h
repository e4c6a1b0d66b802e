#pragma once
// Plays a recording back: restores the state its first stretch starts from (stored values, the
// random generator, the clock, the screen), opens that stretch's scene, and then before each frame
// feeds the frame's recorded input and hands out its time step. At the end of every frame where
// the recording has hashes it compares each state part; the first part that differs, and the
// frame, is the replay's finding. Errors the recording noted are checked for again.
//
// The caller drives the frames (the app loop, or a test): BeforeFrame, then Engine::Frame with
// the time step it returned, until Done.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/replay/Recording.h"

namespace jw::replay {

class Replayer final : public EngineService {
public:
    struct Mismatch {
        std::uint64_t frame = 0;
        std::string part;
        std::uint32_t recorded = 0;
        std::uint32_t replayed = 0;
    };

    explicit Replayer(Engine& engine) : _engine(engine) {}
    ~Replayer() override;
    static Replayer& Get() { return Engine::Get().Service<Replayer>(); }

    // The warnings a recording raises before it is played (another build, parts it lacks).
    static std::vector<std::string> Warnings(const Recording& recording, const std::string& buildVersion,
                                             const std::vector<std::string>& parts);
    // Restores the first stretch's state and opens its scene. Throws std::runtime_error when
    // that scene cannot be opened. A recording comes from anywhere (a player's bug report), so a
    // scene outside the build list must be a file under the content folder, named without "..";
    // `anyScenePath` lifts that for tests that make their scenes in a scratch folder.
    void Begin(Recording recording, std::ostream& out, int printEvery, bool anyScenePath = false);
    bool Done() const { return _next >= _frames.size() || _mismatch.has_value(); }
    std::size_t frameCount() const { return _frames.size(); }
    // Feeds the next frame's input; returns its time step.
    float BeforeFrame();

    const std::optional<Mismatch>& mismatch() const { return _mismatch; }
    std::uint64_t lastFrame() const { return _lastFrame; }
    std::uint64_t finalHash() const { return _finalHash; }
    // Prints the end state and the verdict; the process exit code (0 = the replay matched).
    int Finish();

private:
    void AfterFrame();
    static void ErrorObserver(const std::string& line);

    Engine& _engine;
    Recording _recording;
    std::vector<const FrameRecord*> _frames;
    std::size_t _next = 0;
    int _systemId = 0;
    int _commandSystemId = 0;
    std::ostream* _out = nullptr;
    int _printEvery = 600;
    std::vector<int> _fileIndexOfPart;                    // this build's part i is the file's part j, or -1
    std::vector<std::optional<std::uint32_t>> _recorded;  // by the file's part index
    std::optional<Mismatch> _mismatch;
    std::vector<std::uint64_t> _hashes;
    std::uint64_t _lastFrame = 0;
    std::uint64_t _finalHash = 0;
    std::vector<ErrorNote> _caught;
    bool _screenSet = false;
};

}  // namespace jw::replay

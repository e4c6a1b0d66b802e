/*
 * Runs a recording through the engine again and finds the first frame whose state differs from it.
 * Begin restores the starting state and registers two systems after LateUpdate. Each BeforeFrame
 * then takes one record and advances _next, so both systems read the current record as
 * _frames[_next - 1]. A difference found in AfterFrame is kept in _mismatch, which ends the run
 * through Done and decides the result of Finish. Begin has to come before the other steps, since
 * they use the tables and the output stream it sets.
 */
#include "engine/replay/Replayer.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/ErrorBoundary.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/replay/Commands.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/StateHash.h"
#include "engine/storage/Prefs.h"

namespace jw::replay {
namespace {

// The error observer is a static function with no context argument, so it reaches the running
// instance through this pointer.
Replayer* g_replayer = nullptr;

}  // namespace

// Both systems capture `this`, so they have to leave the engine before the object does. An id of 0
// means Begin did not get as far as adding that system.
Replayer::~Replayer() {
    if (_systemId) _engine.RemoveSystem(_systemId);
    if (_commandSystemId) _engine.RemoveSystem(_commandSystemId);
    // A later Replayer may have taken the observer over, so it is cleared just by the instance
    // that still holds it.
    if (g_replayer == this) {
        SetCaughtErrorObserver(nullptr);
        g_replayer = nullptr;
    }
}

std::vector<std::string> Replayer::Warnings(const Recording& r, const std::string& buildVersion,
                                            const std::vector<std::string>& parts) {
    std::vector<std::string> out;
    if (r.info.buildVersion != buildVersion)
        out.push_back(
            fmt::format("the recording was made by build '{}', this is build '{}': the game may have changed "
                        "since, and a difference in the state may come from that",
                        r.info.buildVersion, buildVersion));
    std::vector<std::string> unknown;
    // A command is listed once however many frames run it, in the order of first use.
    for (const Stretch& s : r.stretches)
        for (const FrameRecord& f : s.frames)
            for (const Command& c : f.commands)
                if (!Commands::Get().Has(c.name) && std::find(unknown.begin(), unknown.end(), c.name) == unknown.end())
                    unknown.push_back(c.name);
    for (const std::string& name : unknown)
        out.push_back(fmt::format("the recording runs a command '{}' that this build does not have", name));
    for (const std::string& p : r.info.parts)
        if (std::find(parts.begin(), parts.end(), p) == parts.end())
            out.push_back(fmt::format("the recording hashes a state part '{}' that this build does not have", p));
    return out;
}

// Call it once per object, because _frames and _fileIndexOfPart are appended to and not cleared. A
// missing checkpoint or refused scene path throws before engine state changes; a scene index out
// of range throws after the systems are added, and the destructor then removes them.
void Replayer::Begin(Recording recording, std::ostream& out, int printEvery, bool anyScenePath) {
    if (recording.stretches.empty()) throw std::runtime_error("the recording has no checkpoint to start from");
    if (const std::string& scenePath = recording.stretches.front().start.scenePath;
        recording.stretches.front().start.sceneIndex < 0 && !scenePath.empty() && !anyScenePath) {
        const std::filesystem::path path(scenePath);
        // Whole path components are compared: "levels/../x" is refused, "levels/a..b" is not.
        const bool inContent =
            path.is_relative() && std::none_of(path.begin(), path.end(), [](const auto& p) { return p == ".."; });
        if (!inContent)
            throw std::runtime_error(fmt::format(
                "the recording starts in the scene file '{}', which is not under the content folder", scenePath));
    }
    _recording = std::move(recording);
    _out = &out;
    // At least 1, because AfterFrame divides by it.
    _printEvery = std::max(1, printEvery);
    // These pointers lead into _recording, so they are taken after the move and its stretches must
    // stay unchanged from here on.
    for (const Stretch& s : _recording.stretches)
        for (const FrameRecord& f : s.frames) _frames.push_back(&f);

    // Maps this build's parts to the file's by name. With parts {a, b, c} here and {c, a} in the
    // file the table is {1, -1, 0}. AfterFrame indexes it by position in _hashes, so parts must
    // not be added later.
    const std::vector<std::string> parts = StateHash::Get().PartNames();
    for (const std::string& p : parts) {
        const auto it = std::find(_recording.info.parts.begin(), _recording.info.parts.end(), p);
        _fileIndexOfPart.push_back(
            it == _recording.info.parts.end() ? -1 : static_cast<int>(it - _recording.info.parts.begin()));
    }
    _recorded.assign(_recording.info.parts.size(), std::nullopt);

    // The state outside the scene, as the first stretch found it; then its scene.
    const Checkpoint& start = _recording.stretches.front().start;
    auto& prefs = storage::Prefs::Instance();
    // Cleared first, so a key the recording does not hold cannot carry over from an earlier
    // session.
    prefs.DeleteAll();
    for (const auto& [key, value] : start.storedValues) prefs.SetInt(key, value);
    std::istringstream random(start.random);
    random >> _engine.random();
    Time::State& t = _engine.time();
    t.frameCount = start.frame;
    t.timeScale = start.timeScale;
    t.fixedDeltaTime = start.fixedDeltaTime;
    t.time = start.time;
    t.unscaledTime = start.unscaledTime;
    t.fixedAccumulator = start.fixedAccumulator;
    input::Screen::Get().SetSize(start.screen.x, start.screen.y);
    _lastFrame = start.frame;

    // Installed before the scene opens, so errors caught while it loads are noted too.
    g_replayer = this;
    SetCaughtErrorObserver(&Replayer::ErrorObserver);
    _systemId = _engine.AddSystem(FramePhase::AfterLateUpdate, kHashOrder, "replay check", [this] { AfterFrame(); });
    // The tools' commands, where they ran them: after LateUpdate, before the frame's hash.
    _commandSystemId = _engine.AddSystem(FramePhase::AfterLateUpdate, kCommandOrder, "replay commands", [this] {
        // _next is 0 until the first BeforeFrame. It also stays on the last record after the end,
        // so an extra engine frame would run that record's commands again.
        if (_next == 0 || _next > _frames.size()) return;
        for (const Command& c : _frames[_next - 1]->commands) Commands::Get().Run(c);
    });

    // The scene opens last, so code that runs during loading already sees the restored stored
    // values, random generator, clock and screen.
    SceneManager& scenes = _engine.scenes();
    if (start.sceneIndex >= 0) {
        if (start.sceneIndex >= scenes.sceneCountInBuildSettings())
            throw std::runtime_error(fmt::format("the recording starts in scene {}, and this build has {} scenes",
                                                 start.sceneIndex, scenes.sceneCountInBuildSettings()));
        scenes.LoadSceneNow(start.sceneIndex);
    } else if (!start.scenePath.empty()) {
        scenes.LoadScenePathNow(start.scenePath);
    } else {
        scenes.SetActiveScene(scenes.CreateScene("empty"));
    }
}

float Replayer::BeforeFrame() {
    if (Done()) return 0.0f;
    const FrameRecord& f = *_frames[_next++];
    if (!_screenSet) {
        // The platform sets the screen when its window opens; the recorded size wins.
        const glm::ivec2 s = _recording.stretches.front().start.screen;
        input::Screen::Get().SetSize(s.x, s.y);
        _screenSet = true;
    }
    // Applied after the starting size, so a resize recorded on the first frame wins.
    if (f.screen) input::Screen::Get().SetSize(f.screen->x, f.screen->y);
    input::Input& in = input::Input::Get();
    for (const input::InputEvent& e : f.input) in.Apply(e);
    return f.deltaTime;
}

// With hashes every 10 frames and prints every 600, frame 20 is compared silently, frame 600 is
// compared and printed, and frame 605 returns early.
void Replayer::AfterFrame() {
    if (_next == 0 || _next > _frames.size()) return;
    const FrameRecord& f = *_frames[_next - 1];
    const std::uint64_t frame = _engine.time().frameCount;
    _lastFrame = frame;
    const bool due = frame % static_cast<std::uint64_t>(_recording.info.hashEvery) == 0;
    const bool print = frame % static_cast<std::uint64_t>(_printEvery) == 0;
    // The last frame is hashed even when neither is due, because Finish compares _hashes with the
    // recorded end state.
    if (!due && !print && _next < _frames.size()) return;
    _hashes = StateHash::Get().Compute();
    _finalHash = StateHash::Combine(_hashes);
    if (print) *_out << fmt::format("replay: frame {} state {:016x}\n", frame, _finalHash);
    if (!due || _mismatch) return;
    // The record packs hashes just for the parts whose bit is set. Mask 0b101 with {A, B} gives A
    // to part 0 and B to part 2, while part 1 keeps its earlier value and is compared with that.
    std::size_t k = 0;
    for (std::size_t j = 0; j < _recorded.size(); ++j)
        if (f.hashMask & (1u << j)) _recorded[j] = f.hashes.at(k++);
    const std::vector<std::string> names = StateHash::Get().PartNames();
    for (std::size_t i = 0; i < _hashes.size(); ++i) {
        const int j = _fileIndexOfPart[i];
        if (j < 0 || !_recorded[static_cast<std::size_t>(j)]) continue;
        // Frame records hold 32 bits of each hash, so the computed one is cut to match. The end
        // state is compared in all 64.
        const auto mine = static_cast<std::uint32_t>(_hashes[i]);
        if (mine != *_recorded[static_cast<std::size_t>(j)]) {
            _mismatch = Mismatch{frame, names[i], *_recorded[static_cast<std::size_t>(j)], mine};
            _engine.RequestQuit();  // nothing after this frame can be compared
            return;
        }
    }
}

void Replayer::ErrorObserver(const std::string& line) {
    // Noting an error may itself throw, for instance when memory runs out, and that must not
    // escape into the code reporting the first one.
    try {
        if (g_replayer) g_replayer->_caught.push_back({g_replayer->_engine.time().frameCount, line});
    } catch (...) {}
}

int Replayer::Finish() {
    std::ostream& out = *_out;
    const std::vector<std::string> names = StateHash::Get().PartNames();
    // Empty when no frame was hashed, as with a checkpoint that has no frames after it.
    if (_hashes.empty()) _hashes = StateHash::Get().Compute();
    _finalHash = StateHash::Combine(_hashes);
    int code = 0;
    if (_mismatch) {
        out << fmt::format("replay: DIFFERS at frame {}: the state part '{}' hashes {:08x}, the recording has {:08x}\n",
                           _mismatch->frame, _mismatch->part, _mismatch->replayed, _mismatch->recorded);
        code = 1;
    } else {
        out << fmt::format("replay: end at frame {} ({} frames) state {:016x}\n", _lastFrame, _frames.size(),
                           _finalHash);
        for (std::size_t i = 0; i < names.size(); ++i)
            out << fmt::format("replay:   {:<10} {:016x}\n", names[i], _hashes[i]);
        // The recorded end state applies only if the replay stopped on the same frame.
        if (const auto& end = _recording.end; end && end->frame == _lastFrame) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                const int j = _fileIndexOfPart[i];
                if (j >= 0 && end->hashes.at(static_cast<std::size_t>(j)) != _hashes[i]) {
                    out << fmt::format("replay: DIFFERS at the end (frame {}): the state part '{}'\n", _lastFrame,
                                       names[i]);
                    code = 1;
                }
            }
        }
        if (code == 0) out << "replay: the state matches the recording at every hashed frame\n";
    }
    for (const ErrorNote& e : _recording.errors) {
        // An error counts as repeated only with the same frame and exactly the same message.
        const bool again = std::any_of(_caught.begin(), _caught.end(), [&](const ErrorNote& c) {
            return c.frame == e.frame && c.message == e.message;
        });
        if (e.frame > _lastFrame) continue;  // a death by signal after the last whole frame
        out << fmt::format("replay: the error of frame {} {}: {}\n", e.frame,
                           again ? "came again" : "did NOT come again", e.message);
        // After a mismatch the run was cut short and the code is already 1, so a missing error
        // adds nothing.
        if (!again && !_mismatch) code = 1;
    }
    out.flush();
    return code;
}

}  // namespace jw::replay

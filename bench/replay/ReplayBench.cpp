// Record and replay's figures, headless on one thread, one key=value line each. The bot plays the
// drag-and-drop levels from the menu through the pointer for ten minutes of game time (36,000
// frames at 60 a second), once without the recorder and once with it writing a --record file
// (every part hashed every frame) and keeping the crash ring (hashed every second):
//   frame_us                   the mean frame without the recorder
//   frame_us_recording         the mean frame with it (the two runs play the same game)
//   record_us_per_frame        the recorder's own time per frame (hashing, encoding, writing)
//   record_pct_of_frame        that as a share of the mean frame without it
//   record_pct_of_60hz_frame   and as a share of a 60 Hz frame's 16.7 ms
//   ring_only_us_per_frame     the always-on part alone (the crash ring, no file): its time per
//   ring_only_pct_of_frame     frame, and that as a share of the mean frame
//   file_bytes_10min           the --record file after ten minutes of play
//   ring_bytes                 what the crash ring holds at the end (its last two minutes)

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/replay/Recorder.h"
#include "game/bot/Autoplay.h"

using namespace jw;
namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 36000;

struct Session {
    double seconds = 0.0;
    double recorderSeconds = 0.0;
    std::uintmax_t fileBytes = 0;
    std::size_t ringBytes = 0;
    int levels = 0;
};

enum class Mode { Plain, RingOnly, Record };

Session Play(const fs::path& dir, Mode mode) {
    const bool record = mode != Mode::Plain;
    Session s;
    std::ostringstream lines;  // the bot's, kept until the engine has gone
    bench::HeadlessGame headless(dir);
    Engine& engine = headless.engine();
    game::Autoplay::Install(engine, {.firstLevel = 1, .lastLevel = 1000, .out = &lines, .quitWhenDone = false});
    const fs::path file = dir / "session.jwreplay";
    replay::Recorder* recorder = nullptr;
    if (record) {
        recorder = &engine.Service<replay::Recorder>();
        replay::Recorder::Options o;
        if (mode == Mode::Record) o.file = file;
        o.crashFolder = dir / "replays";
        o.catchSignals = false;
        recorder->Start({.buildVersion = "bench"}, o, 0, "");
    }
    engine.scenes().LoadSceneNow(0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) engine.Frame(1.0f / 60.0f);
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (recorder) {
        s.recorderSeconds = recorder->secondsSpent();
        s.ringBytes = recorder->crashRing()->Bytes().size();
        recorder->Finish();
        if (mode == Mode::Record) s.fileBytes = fs::file_size(file);
    }
    s.levels = static_cast<int>(engine.Service<game::Autoplay>().results().size());
    return s;
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "jellyword-bench-replay";
    Log::Init({}, true);
    Log::SetQuiet(true);
    const Session plain = Play(dir / "plain", Mode::Plain);
    const Session ring = Play(dir / "ring", Mode::RingOnly);
    const Session recorded = Play(dir / "recorded", Mode::Record);
    const double frameUs = plain.seconds / kFrames * 1e6;
    const double recordUs = recorded.recorderSeconds / kFrames * 1e6;
    std::printf("levels_played=%d\n", recorded.levels);
    std::printf("frame_us=%.1f\n", frameUs);
    std::printf("frame_us_recording=%.1f\n", recorded.seconds / kFrames * 1e6);
    std::printf("record_us_per_frame=%.2f\n", recordUs);
    std::printf("record_pct_of_frame=%.2f\n", recordUs / frameUs * 100.0);
    std::printf("record_pct_of_60hz_frame=%.3f\n", recordUs / (1e6 / 60.0) * 100.0);
    const double ringUs = ring.recorderSeconds / kFrames * 1e6;
    std::printf("ring_only_us_per_frame=%.2f\n", ringUs);
    std::printf("ring_only_pct_of_frame=%.2f\n", ringUs / frameUs * 100.0);
    std::printf("file_bytes_10min=%ju\n", recorded.fileBytes);
    std::printf("ring_bytes=%zu\n", recorded.ringBytes);
    fs::remove_all(dir);
    return 0;
}

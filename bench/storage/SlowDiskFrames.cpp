/*
 * Plays one scripted session four times: on the system's file calls and on slowed ones, each with
 * the writer in synchronous and then in thread mode. Play builds the writer, Prefs and Analytics
 * for a run and hands the same FileOps and writer to both, so saves and reports meet the same
 * disk. It paces the frames, times the work in them and returns a Run. PrintSlowDiskFrames
 * finishes all four runs before it prints their figures and the slow-to-normal ratio for each
 * mode.
 */
#include "SlowDiskFrames.h"

#include "engine/analytics/Analytics.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/Prefs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr auto kSlowFsync = std::chrono::milliseconds(20);
constexpr int kLevels = 8;
constexpr int kFramesPerLevel = 40;

// The system's file calls, every fsync 20 ms slower: an SD card, a busy laptop disk.
class SlowFileOps final : public jw::storage::FileOps {
public:
    int Open(const char* path, int flags, mode_t mode) override { return System().Open(path, flags, mode); }
    ssize_t Read(int fd, void* data, size_t size) override { return System().Read(fd, data, size); }
    ssize_t Write(int fd, const void* data, size_t size) override { return System().Write(fd, data, size); }
    // The wait happens on the calling thread and comes on top of the real fsync, so whichever
    // thread syncs pays for it: the frame loop or the writer's own.
    int Fsync(int fd) override {
        std::this_thread::sleep_for(kSlowFsync);
        return System().Fsync(fd);
    }
    int Ftruncate(int fd, off_t length) override { return System().Ftruncate(fd, length); }
    int Close(int fd) override { return System().Close(fd); }
    int Rename(const char* from, const char* to) override { return System().Rename(from, to); }
    int Unlink(const char* path) override { return System().Unlink(path); }
};

struct Run {
    // Only the work between the start and end of a frame counts, not the sleep until the next one.
    double maxFrameMs = 0;
    int framesOver16 = 0;
    double maxDurableMs = 0;  // from a win's save to the file holding it
};

// Levels of 40 frames at 60 Hz: a start report, a win at frame 20 (level index and number saved
// together, coins, a finish report), a flush at the end, the analytics update every frame.
Run Play(const std::filesystem::path& dir, jw::storage::FileOps& ops, bool writerThread) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Declared before prefs and analytics, which are given its address, so it is destroyed after
    // both of them.
    jw::storage::BackgroundWriter writer(writerThread ? jw::storage::BackgroundWriter::Mode::Thread
                                                      : jw::storage::BackgroundWriter::Mode::Synchronous);
    jw::storage::Prefs prefs(dir, ops, {.writer = &writer});
    jw::analytics::AnalyticsOptions options;
    options.dataDir = dir;
    options.fileOps = &ops;
    options.writer = &writer;
    jw::analytics::Analytics analytics(options);

    Run run;
    std::vector<double> frames;
    Clock::time_point winAt{};
    bool waitingForDisk = false;
    auto nextFrame = Clock::now();
    for (int level = 0; level < kLevels; ++level) {
        for (int f = 0; f < kFramesPerLevel; ++f) {
            const auto start = Clock::now();
            if (f == 0) analytics.Report("level_start", jw::analytics::EventParams().Set("level_number", level + 1));
            if (f == 20) {
                {
                    // The inner scope ends the batch before CoinsCount is set, so the coins are a
                    // separate save. At level 0 the pair is 1 and 2.
                    jw::storage::Prefs::Batch together(prefs);
                    prefs.SetInt("Level ID_1", level + 1);
                    prefs.SetInt("Global Level ID_1", level + 2);
                }
                prefs.SetInt("CoinsCount", 10 * level);
                analytics.Report("level_finish",
                                 jw::analytics::EventParams().Set("level_number", level + 1).Set("result", "win"));
                // The clock starts at the top of the frame, so the durable time includes the
                // frame's own work before and after the save.
                winAt = start;
                waitingForDisk = true;
            }
            if (f == kFramesPerLevel - 1) analytics.Flush();
            analytics.Update();
            const auto end = Clock::now();
            const double ms = Ms(end - start).count();
            run.maxFrameMs = std::max(run.maxFrameMs, ms);
            run.framesOver16 += ms > 16.7;
            // Looked at once a frame, so a save that lands between frames is seen at the end of
            // the next one, and the figure can be up to about a frame too high. Clearing the flag
            // counts a win once.
            if (waitingForDisk && !prefs.HasUnsavedChanges()) {
                run.maxDurableMs = std::max(run.maxDurableMs, Ms(end - winAt).count());
                waitingForDisk = false;
            }
            // The deadline moves by a fixed step instead of being taken from the current time, so
            // small sleep errors do not add up.
            nextFrame += kFrame;
            std::this_thread::sleep_until(nextFrame);
            // A frame that takes 25 ms keeps the schedule, and the next is due at 33.3 ms. One
            // that takes 50 ms is past that point, so the schedule restarts from now.
            if (Clock::now() > nextFrame + kFrame)
                nextFrame = Clock::now();  // a long frame does not make the next ones short
        }
    }
    // These last flushes come after the loop, so they add nothing to the figures in run.
    analytics.FlushOnQuit();
    prefs.Flush();
    return run;
}

void Print(const char* name, const Run& run) {
    std::printf("%s_frame_max_ms=%.2f\n", name, run.maxFrameMs);
    std::printf("%s_frames_over_16ms=%d\n", name, run.framesOver16);
    std::printf("%s_win_durable_max_ms=%.1f\n", name, run.maxDurableMs);
}

}  // namespace

void PrintSlowDiskFrames(const std::filesystem::path& dir) {
    SlowFileOps slow;
    auto& normal = jw::storage::FileOps::System();
    const Run inFrameNormal = Play(dir / "a", normal, false);
    const Run inFrameSlow = Play(dir / "b", slow, false);
    const Run writerNormal = Play(dir / "c", normal, true);
    const Run writerSlow = Play(dir / "d", slow, true);
    std::printf("frames_played=%d\n", kLevels * kFramesPerLevel);
    Print("in_frame_normal_disk", inFrameNormal);
    Print("in_frame_slow_disk", inFrameSlow);
    Print("writer_normal_disk", writerNormal);
    Print("writer_slow_disk", writerSlow);
    // The figure that matters: how much a slow disk stretches the worst frame, with and without the writer.
    std::printf("in_frame_slow_to_normal_frame_max_ratio=%.2f\n",
                inFrameSlow.maxFrameMs / std::max(inFrameNormal.maxFrameMs, 1e-3));
    // The floor of 0.001 ms keeps the division away from zero.
    std::printf("writer_slow_to_normal_frame_max_ratio=%.2f\n",
                writerSlow.maxFrameMs / std::max(writerNormal.maxFrameMs, 1e-3));
}

// Figures of the shipped drag-and-drop scene, headless on one solver thread (--threads N for more),
// one key=value line each:
//   startup      from main() to the end of the first frame the player can act in (the start
//                screen's button live): engine, letter assets, scene, level and its first letter
//   frame        the whole frame (soft bodies, rigid bodies, contacts, game logic, UI events,
//                tweens; headless, so no skinning and no drawing) with N letters in the arena,
//                while they settle, once they rest, and while one more lands on them
//   peak_memory  the process's largest resident size over the run
//
// Letters are put straight into the arena through the spawner, each grade once (and then only
// 'Z' and '9', whose pairs have no next letter), so no merge changes their number.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <vector>

#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySolver.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

using namespace jw;
using bench::HeadlessGame;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<int> Grades(int count) {
    std::vector<int> grades;
    for (int g = 0; g < 24 && static_cast<int>(grades.size()) < count; ++g) grades.push_back(g);
    for (int g = 100; g < 109 && static_cast<int>(grades.size()) < count; ++g) grades.push_back(g);
    for (int i = 0; static_cast<int>(grades.size()) < count; ++i) grades.push_back(i % 2 ? 25 : 109);
    return grades;
}

// How many of the letters put in are asleep in their solver now: a resting pile that stays awake
// shows here first.
int Sleeping(const std::vector<Ref<game::JellyLetter>>& letters) {
    int asleep = 0;
    for (const auto& ref : letters) {
        const game::JellyLetter* letter = ref.Get();
        const auto* actor = letter ? letter->GetComponent<softbody::SoftBodyActor>() : nullptr;
        const softbody::SoftBodySolver* solver = actor ? actor->solver() : nullptr;
        if (solver && solver->solver().Asleep(actor->actorId())) ++asleep;
    }
    return asleep;
}

struct Stats {
    double median = 0, p95 = 0, mean = 0;
};

Stats Measure(Engine& engine, int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto a = Clock::now();
        engine.Frame(kFrame);
        ms.push_back(Ms(a, Clock::now()));
    }
    Stats s;
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    return s;
}

void FrameCase(Engine& engine, int index, int count) {
    engine.scenes().LoadScene(index);
    engine.Frame(kFrame);  // the load happens at the end of this frame
    Scene& scene = engine.scenes().activeScene();
    for (int i = 0; i < 30 && !HeadlessGame::PlayButtonLive(scene); ++i) engine.Frame(kFrame);
    auto* switcher = scene.FindObjectOfType<game::ScreenSwithcer>();
    auto* spawner = scene.FindObjectOfType<game::LetterSpawner>();
    if (!switcher || !spawner) {
        std::printf("frame letters=%d error=no_scene\n", count);
        return;
    }
    switcher->ShowGameScreen();
    engine.Frame(kFrame);

    // Rows of six across the arena's floor, each row a little higher and shifted by a quarter.
    const std::vector<int> grades = Grades(count);
    std::vector<Ref<game::JellyLetter>> placed;
    for (int i = 0; i < count; ++i) {
        const int column = i % 6, row = i / 6;
        const glm::vec3 at{-2.5f + static_cast<float>(column) + (row % 2 ? 0.2f : -0.2f),
                           0.7f + 1.1f * static_cast<float>(row), 0.0f};
        placed.emplace_back(
            spawner->SpawnJellyLetter(grades[static_cast<std::size_t>(i)], at, glm::quat(1, 0, 0, 0), false));
    }
    const Stats settling = Measure(engine, 180);
    engine.Frame(kFrame);
    for (int i = 0; i < 240; ++i) engine.Frame(kFrame);
    const Stats resting = Measure(engine, 300);
    const int sleeping = Sleeping(placed);

    // One more letter dropped onto the resting arena, as a throw in play does: the two seconds
    // while it lands and what it touches wakes and settles again.
    spawner->SpawnJellyLetter(grades.front(), {0.3f, 0.7f + 1.1f * static_cast<float>(count / 6 + 1), 0.0f},
                              glm::quat(1, 0, 0, 0), false);
    const Stats landing = Measure(engine, 120);

    int inArena = 0;  // of those put in: none fell out over a wall
    for (const auto& ref : placed)
        if (const auto* l = ref.Get();
            l && l->transform().position().y > -1.0f && std::abs(l->transform().position().x) < 3.5f)
            ++inArena;
    std::printf("frame letters=%d state=settling ms=%.2f p95=%.2f mean=%.2f\n", count, settling.median, settling.p95,
                settling.mean);
    std::printf("frame letters=%d state=resting ms=%.2f p95=%.2f mean=%.2f in_arena=%d sleeping=%d\n", count,
                resting.median, resting.p95, resting.mean, inArena, sleeping);
    std::printf("frame letters=%d state=landing ms=%.2f p95=%.2f mean=%.2f\n", count, landing.median, landing.p95,
                landing.mean);
}

}  // namespace

int main(int argc, char** argv) {
    // --threads N: the solver's worker threads (default 1, as the game runs headless).
    int threads = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--threads") == 0) threads = std::clamp(std::atoi(argv[i + 1]), 1, 16);
    const auto start = Clock::now();
    Log::Init({}, true);
    Log::SetQuiet(true);
    {
        HeadlessGame headless(std::filesystem::temp_directory_path() / "jellyword-game-bench", threads);
        Engine& engine = headless.engine();
        const int index = headless.SceneIndex("scenes/drop.json");
        if (index < 0) {
            std::printf("error=no_drop_scene\n");
            return 1;
        }
        engine.scenes().LoadSceneNow(index);
        int frames = 0;
        do {
            engine.Frame(kFrame);
            ++frames;
        } while (!HeadlessGame::PlayButtonLive(engine.scenes().activeScene()) && frames < 600);
        std::printf("startup ms=%.0f frames=%d threads=%d\n", Ms(start, Clock::now()), frames, threads);

        for (int count : {10, 20, 40}) FrameCase(engine, index, count);
    }
    std::printf("peak_memory mb=%.0f\n", PeakMb());
    return 0;
}

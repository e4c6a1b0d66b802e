// The always-on crash ring: an error the boundary catches leaves a replay file of the input that
// led to it, and playing that file throws the same error at the same frame; a death by signal
// leaves one too, written from the signal handler.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/EngineSetup.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/RecordingReader.h"
#include "engine/replay/Replayer.h"
#include "engine/storage/Prefs.h"

namespace jw::replay {
namespace {

namespace fs = std::filesystem;

// Throws in the frame after T goes down, as a bug in a game component would.
class ThrowOnKey final : public Component {
    JW_COMPONENT(ThrowOnKey)

public:
    // The key counts as going down in a single frame only, so holding T throws once and leaves one
    // error, not one a frame.
    void Update() override {
        if (input::Input::Get().GetKeyDown(input::Key::T)) throw std::runtime_error("the test's deliberate fault");
    }
};

// Each test starts from an emptied folder with a scene of one faulty object in it.
class CrashRingTest : public ::testing::Test {
protected:
    // The fields below are already initialised when this body runs. Clearing the folder matters
    // because the tests count files in it and look them up by name.
    CrashRingTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(scene) << R"({"objects": [{"name": "Faulty", "components": [{"type": "ThrowOnKey"}]}]})";
    }
    // A fresh engine with the game installed, on its own stored values.
    std::unique_ptr<Engine> NewEngine(const std::string& data) {
        // Set before the engine is built, so whatever is read during setup comes from this folder.
        // A separate folder for the recorded and the replayed run keeps values stored by one from
        // changing the other.
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir / data));
        auto engine = std::make_unique<Engine>();
        engine->SetRenderingEnabled(false);
        app::InstallEngine(*engine, {.audio = false});
        // The scene file names this type, so it has to be registered before that scene is loaded.
        engine->registry().Register<ThrowOnKey>();
        return engine;
    }
    // The recorded session: some pointer play, then T, then a little more.
    void Play(Engine& engine, int framesBeforeKey, int framesAfter) {
        // The pointer is somewhere new every frame, so each frame before the key has input to
        // record.
        auto& in = input::Input::Get();
        for (int i = 0; i < framesBeforeKey; ++i) {
            in.MouseMoved({10.0f + static_cast<float>(i), 20.0f + 0.5f * static_cast<float>(i)});
            engine.Frame(1.0f / 60.0f);
        }
        // Pressed between two frames, so the next one sees it: after 40 frames, the throw comes in
        // frame 41. The key is never released.
        in.KeyChanged(input::Key::T, true);
        for (int i = 0; i < framesAfter; ++i) engine.Frame(1.0f / 60.0f);
    }
    // No recording file is set, only the crash folder. Signal catching is off so that the test
    // process keeps its own handlers; the signal test turns it on in a child process.
    Recorder::Options RingOnly() const {
        Recorder::Options o;
        o.crashFolder = dir / "replays";
        o.catchSignals = false;
        return o;
    }

    // Must stay above the scene path, which is built from it, as fields are initialised in the
    // order they are declared.
    const fs::path dir = Paths::DataDir() / "crash-ring";
    const fs::path scene = dir / "faulty.json";
};

TEST_F(CrashRingTest, AnErrorTheBoundaryCatchesLeavesAReplayThatThrowsItAgain) {
    fs::path file;
    {
        auto engine = NewEngine("recorded");
        Recorder& recorder = engine->Service<Recorder>();
        // Started before the load, so the ring has the scene's beginning and a replay can start
        // from it.
        recorder.Start({}, RingOnly(), -1, scene.string());
        engine->scenes().LoadScenePathNow(scene.string());
        Play(*engine, 40, 10);
        ASSERT_EQ(recorder.crashFiles().size(), 1u) << "one error, one file";
        // Taken out of the block because the recorder goes with its engine at the closing brace.
        // That engine is gone before the replaying one is built.
        file = recorder.crashFiles().front();
    }
    EXPECT_EQ(file.parent_path(), dir / "replays");
    const Recording r = RecordingReader::ReadFile(file);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].frame, 41u) << "the frame after the key went down";
    EXPECT_NE(r.errors[0].message.find("ThrowOnKey on 'Faulty': the test's deliberate fault"), std::string::npos);
    EXPECT_NE(r.log.find("the test's deliberate fault"), std::string::npos) << "the log goes with it";

    auto engine = NewEngine("replayed");
    Replayer& replayer = engine->Service<Replayer>();
    std::ostringstream out;
    // The scene lies in the test's data folder and not under the content folder, so without this
    // flag the replay would be refused.
    replayer.Begin(r, out, 600, /*anyScenePath=*/true);
    // The counter belongs to the process and already includes the recorded run's error, so only
    // the difference says what the replay threw.
    const std::size_t caughtBefore = CaughtErrorCount();
    while (!replayer.Done()) {
        // The step comes from the replayer and goes to the engine unchanged, one call before each
        // frame.
        const float dt = replayer.BeforeFrame();
        engine->Frame(dt);
    }
    EXPECT_EQ(replayer.Finish(), 0) << out.str();
    EXPECT_EQ(CaughtErrorCount() - caughtBefore, 1u);
    EXPECT_NE(out.str().find("the error of frame 41 came again"), std::string::npos) << out.str();
}

TEST_F(CrashRingTest, TheRingKeepsOnlyWhatTheReplayNeedsOfTheLastTwoMinutes) {
    auto engine = NewEngine("ring");
    Recorder::Options o = RingOnly();
    // One second in place of the usual window, so a few hundred frames are enough to push old
    // input out.
    o.crashKeepSeconds = 1.0;
    Recorder& recorder = engine->Service<Recorder>();
    recorder.Start({}, o, -1, scene.string());
    engine->scenes().LoadScenePathNow(scene.string());
    // Three stretches (a scene load starts each) of two seconds: the first lies wholly outside the
    // last second once the third begins, the second does not.
    for (int stretch = 0; stretch < 3; ++stretch) {
        // The step works out as 1/60, so 120 frames make two seconds.
        for (int i = 0; i < 120; ++i) engine->Frame(0.5f / 60.0f * 2.0f);
        if (stretch < 2) {
            engine->scenes().SetBuildList({scene.string()});
            // The load is only requested here and happens at the end of the frame that follows,
            // which makes each of the first two stretches 121 frames long.
            engine->scenes().LoadScene(0);
            engine->Frame(1.0f / 60.0f);
        }
    }
    const Recording r = RecordingReader::Parse(recorder.crashRing()->Bytes());
    ASSERT_EQ(r.stretches.size(), 2u);
    EXPECT_EQ(r.stretches.front().start.frame, 121u) << "the second stretch, from the load at the end of frame 121";
    std::size_t frames = 0;
    for (const Stretch& s : r.stretches) frames += s.frames.size();
    // The run has 121 + 121 + 120 = 362 frames. The ring starts after frame 121 and holds the
    // other 241, so the sum reaches 362 only if no frame between was lost.
    EXPECT_EQ(r.stretches.front().start.frame + frames, engine->time().frameCount) << "up to the last frame";
}

TEST_F(CrashRingTest, TheFolderKeepsOnlyTheNewestCrashFiles) {
    const fs::path folder = dir / "many";
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 25; ++i) {
        const fs::path f = folder / ("crash-" + std::to_string(100 + i) + ".jwreplay");
        std::ofstream(f) << i;
        // Dated explicitly, since files written in one quick loop could have equal times. File 100
        // is 60 minutes old and file 124 is 36, so keeping 20 of the 25 drops 100 to 104.
        fs::last_write_time(f, now - std::chrono::minutes(60 - i));
    }
    std::ofstream(folder / "notes.txt") << "not a crash file";
    CrashRing::Prune(folder, 20);
    EXPECT_FALSE(fs::exists(folder / "crash-104.jwreplay"));
    EXPECT_TRUE(fs::exists(folder / "crash-105.jwreplay"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    // Twenty crash files and the note, which neither counts towards the limit nor gets removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 21);
}

TEST_F(CrashRingTest, AReplayThatStartsInASceneOutsideTheContentFolderIsRefused) {
    auto engine = NewEngine("hostile");
    // An absolute path, one that climbs out at once, and one that enters a folder first and then
    // climbs past the root.
    for (const std::string path : {"/etc/passwd", "../../secret.json", "scenes/../../x.json"}) {
        Recording r;
        r.stretches.push_back({});
        r.stretches[0].start.scenePath = path;
        std::ostringstream out;
        Replayer replayer(*engine);
        try {
            replayer.Begin(r, out, 600);
            // Reached only if Begin didn't throw.
            ADD_FAILURE() << path << " was opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("not under the content folder"), std::string::npos) << e.what();
        }
    }
}

TEST_F(CrashRingTest, ADeathBySignalWritesTheRingFromTheHandler) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this process's data folder
    const fs::path folder = dir / "replays";
    // The block runs in a child process, so its engine and recorder never exist in this one, and
    // only the files it wrote can be checked afterwards. The last argument is matched against the
    // child's stderr.
    EXPECT_EXIT(
        {
            auto engine = NewEngine("signal");
            Recorder::Options o = RingOnly();
            o.catchSignals = true;
            engine->Service<Recorder>().Start({}, o, -1, scene.string());
            engine->scenes().LoadScenePathNow(scene.string());
            for (int i = 0; i < 25; ++i) {
                input::Input::Get().MouseMoved({1.0f * static_cast<float>(i), 2.0f});
                engine->Frame(1.0f / 60.0f);
            }
            std::raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "died of a signal; the last two minutes of input are in");
    fs::path file;
    // Found by its ending, as the rest of the name is not known here.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().string().ends_with("-signal.jwreplay")) file = entry.path();
    ASSERT_FALSE(file.empty());
    const Recording r = RecordingReader::ReadFile(file);
    ASSERT_EQ(r.stretches.size(), 1u);
    EXPECT_EQ(r.stretches[0].frames.size(), 25u);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].message, "died of signal " + std::to_string(SIGABRT));
    // The signal is raised after frame 25 has finished, so the error carries the number of the
    // last completed frame.
    EXPECT_EQ(r.errors[0].frame, 25u);
}

}  // namespace
}  // namespace jw::replay

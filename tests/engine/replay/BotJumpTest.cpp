// The bot's jump past a lost level is not a player's move, so it goes into a recording as a
// command; the replay runs it at the same point of the same frame and plays on to the same state.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/Screen.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/RecordingReader.h"
#include "engine/replay/Replayer.h"
#include "engine/storage/Prefs.h"
#include "game/bot/Autoplay.h"

namespace jw::replay {
namespace {

namespace fs = std::filesystem;

// The game on its own stored values and analytics folder; the analytics service is the test's and
// goes with the test, before the process's static objects do.
std::unique_ptr<Engine> NewEngine(const fs::path& data) {
    fs::remove_all(data);
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(data));
    analytics::AnalyticsOptions analyticsOptions;
    analyticsOptions.dataDir = data;
    analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(analyticsOptions));
    auto engine = std::make_unique<Engine>();
    engine->SetRenderingEnabled(false);
    app::InstallEngine(*engine, {.audio = false});
    input::Screen::Get().SetSize(540, 960);
    return engine;
}

TEST(BotJump, ALostLevelsJumpIsRecordedAndReplayedWhereTheBotMadeItFromAnyStretch) {
    const fs::path dir = Paths::DataDir() / "bot-jump";
    const fs::path file = dir / "lost.jwreplay";
    fs::create_directories(dir);
    std::ostringstream lines;
    {
        auto engine = NewEngine(dir / "recorded");
        Recorder& recorder = engine->Service<Recorder>();
        Recorder::Options o;
        o.file = file;
        recorder.Start({}, o, 0, "");
        engine->scenes().LoadSceneNow(0);
        // Two seconds a level: every level is given up as lost, and the bot jumps to the next.
        game::Autoplay& bot = game::Autoplay::Install(
            *engine, {.firstLevel = 1, .lastLevel = 3, .out = &lines, .quitWhenDone = false, .levelTimeLimit = 2.0f});
        for (int i = 0; i < 60 * 60 && !bot.done(); ++i) engine->Frame(1.0f / 60.0f);
        ASSERT_TRUE(bot.done()) << lines.str();
        recorder.Finish();
    }
    EXPECT_NE(lines.str().find("level 2"), std::string::npos) << lines.str();
    EXPECT_NE(lines.str().find("lost"), std::string::npos) << lines.str();
    const Recording r = RecordingReader::ReadFile(file);
    int jumps = 0;
    for (const Stretch& s : r.stretches)
        for (const FrameRecord& f : s.frames)
            for (const Command& c : f.commands) jumps += c.name == game::Autoplay::kLevelJump ? 1 : 0;
    EXPECT_EQ(jumps, 2) << "after the first and the second level";

    // The whole session, and the part of it from the last scene load on, as a crash file holds it
    // when the session is older than its window: both play back to the recorded state.
    Recording tail = r;
    ASSERT_GE(tail.stretches.size(), 3u) << "the menu, level 1, and a stretch per jump";
    tail.stretches.erase(tail.stretches.begin(), tail.stretches.end() - 1);
    const Recording* const plays[] = {&r, &tail};
    for (const Recording* played : plays) {
        auto engine = NewEngine(dir / "replayed");
        Replayer& replayer = engine->Service<Replayer>();
        std::ostringstream out;
        replayer.Begin(*played, out, 600);
        while (!replayer.Done()) {
            const float dt = replayer.BeforeFrame();
            engine->Frame(dt);
        }
        EXPECT_EQ(replayer.Finish(), 0) << out.str();
        EXPECT_NE(out.str().find("the state matches the recording at every hashed frame"), std::string::npos)
            << out.str();
    }
    analytics::Analytics::SetInstance(nullptr);
}

}  // namespace
}  // namespace jw::replay

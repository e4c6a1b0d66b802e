// Sessions the bot plays through the pointer, recorded by the game itself with --record and played
// back with --replay: each mechanic's first three levels come back to the same state at every
// frame, in this build and in the other one (release against sanitizer) when it is there; and a
// recording with one input changed is caught at the very frame the change takes effect.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/core/Paths.h"
#include "engine/replay/RecordingReader.h"
#include "engine/replay/RecordingWriter.h"

namespace jw::replay {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
};

Outcome Shell(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// "replay: end at frame N (M frames) state H", the replay's last word on the state.
std::string EndLine(const std::string& out) {
    std::smatch m;
    if (std::regex_search(out, m, std::regex("replay: end at frame [0-9]+ \\([0-9]+ frames\\) state [0-9a-f]+")))
        return m.str();
    return "";
}

Outcome Record(const fs::path& game, const std::string& mechanic, const std::string& levels, const fs::path& file) {
    const fs::path data = file.parent_path() / (file.stem().string() + "-data");
    fs::remove_all(data);
    return Shell(Quote(game) + " --headless --autoplay --mechanic " + mechanic + " --levels " + levels +
                 " --seed 3 --data-dir " + Quote(data) + " --record " + Quote(file));
}

Outcome Replay(const fs::path& game, const fs::path& file) {
    return Shell(Quote(game) + " --headless --replay " + Quote(file));
}

fs::path Scratch(const std::string& name) {
    const fs::path dir = Paths::DataDir() / "replay-sessions";
    fs::create_directories(dir);
    return dir / name;
}

class BotSession : public ::testing::TestWithParam<const char*> {};

// The verdict is read from what the replay prints rather than from its exit status alone: a fault
// at exit that has nothing to do with the replay (static teardown order in the sanitizer build)
// would otherwise hide it.
bool Matched(const Outcome& replayed) {
    return replayed.out.find("the state matches the recording at every hashed frame") != std::string::npos &&
           replayed.out.find("DIFFERS") == std::string::npos;
}

TEST_P(BotSession, ReplaysToTheSameStateAtEveryFrame) {
    const fs::path file = Scratch(std::string(GetParam()) + ".jwreplay");
    const Outcome recorded = Record(JW_GAME_BINARY, GetParam(), "1-3", file);
    ASSERT_NE(recorded.out.find(" of 3\n"), std::string::npos) << recorded.out;

    const Outcome replayed = Replay(JW_GAME_BINARY, file);
    EXPECT_TRUE(Matched(replayed)) << replayed.out;
    EXPECT_NE(replayed.out.find("the state matches the recording at every hashed frame"), std::string::npos)
        << replayed.out;
    EXPECT_EQ(replayed.out.find("warning"), std::string::npos) << "same build: " << replayed.out;
    const Recording r = RecordingReader::ReadFile(file);
    EXPECT_EQ(r.info.hashEvery, 1);
    ASSERT_TRUE(r.end);
    EXPECT_GT(r.stretches.size(), 1u) << "the menu, then the mechanic's scene";
}

// The other build of the same sources: the sanitizer build beside a release one and the other way
// round. Both must agree with each other's recordings to the bit.
TEST_P(BotSession, TheOtherBuildReplaysItToTheSameState) {
    const fs::path other = JW_OTHER_GAME_BINARY;
    if (!fs::exists(other)) GTEST_SKIP() << "no other build at " << other;
    const std::string version = Shell(Quote(JW_GAME_BINARY) + " --version").out;
    const std::string otherVersion = Shell(Quote(other) + " --version").out;
    if (otherVersion != version)
        GTEST_SKIP() << "the other build is of other sources: " << otherVersion << " (this is " << version << ")";
    const fs::path mine = Scratch(std::string(GetParam()) + "-mine.jwreplay");
    const fs::path theirs = Scratch(std::string(GetParam()) + "-theirs.jwreplay");
    ASSERT_NE(Record(JW_GAME_BINARY, GetParam(), "1-3", mine).out.find(" of 3\n"), std::string::npos);
    ASSERT_NE(Record(other, GetParam(), "1-3", theirs).out.find(" of 3\n"), std::string::npos);
    const Outcome mineThere = Replay(other, mine);
    const Outcome theirsHere = Replay(JW_GAME_BINARY, theirs);
    EXPECT_TRUE(Matched(mineThere)) << mineThere.out;
    EXPECT_TRUE(Matched(theirsHere)) << theirsHere.out;
    EXPECT_NE(EndLine(mineThere.out), "");
    EXPECT_EQ(EndLine(mineThere.out), EndLine(theirsHere.out)) << "the two builds played the same game";
}

INSTANTIATE_TEST_SUITE_P(Mechanics, BotSession, ::testing::Values("drop", "sling", "launcher", "tap"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST(ChangedInput, TheReplayNamesTheFrameWhereTheStateFirstDiffersAndThePart) {
    const fs::path file = Scratch("changed.jwreplay");
    ASSERT_NE(Record(JW_GAME_BINARY, "drop", "1-1", file).out.find(" of 1\n"), std::string::npos);
    Recording r = RecordingReader::ReadFile(file);

    // The first pointer move while the button is held: a letter being slid sideways.
    bool held = false;
    std::uint64_t changedFrame = 0;
    for (Stretch& s : r.stretches) {
        for (std::size_t i = 0; i < s.frames.size() && !changedFrame; ++i) {
            for (input::InputEvent& e : s.frames[i].input) {
                if (e.kind == input::InputEvent::Kind::MouseButton) held = e.down;
                if (held && e.kind == input::InputEvent::Kind::MouseMoved && s.start.sceneIndex != 0) {
                    e.position.x += 30.0f;
                    changedFrame = s.start.frame + i + 1;
                    break;
                }
            }
        }
        if (changedFrame) break;
    }
    ASSERT_NE(changedFrame, 0u) << "the bot never slid a letter";
    const fs::path changed = Scratch("changed-edit.jwreplay");
    const auto bytes = RecordingWriter::Encode(r);
    std::ofstream(changed, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const Outcome replayed = Replay(JW_GAME_BINARY, changed);
    EXPECT_NE(replayed.code, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("DIFFERS at frame " + std::to_string(changedFrame) + ": the state part 'letters'"),
              std::string::npos)
        << replayed.out;
}

TEST(DamagedReplay, IsRefusedWithTheOffsetAndNoCrash) {
    const fs::path file = Scratch("damaged.jwreplay");
    Record(JW_GAME_BINARY, "drop", "1-1", file);
    ASSERT_TRUE(fs::exists(file));
    const auto size = fs::file_size(file);
    fs::resize_file(file, size - 3);
    const Outcome replayed = Replay(JW_GAME_BINARY, file);
    EXPECT_EQ(replayed.code, 65) << replayed.out;
    EXPECT_NE(replayed.out.find("--replay '" + file.string() + "': at byte "), std::string::npos) << replayed.out;
}

}  // namespace
}  // namespace jw::replay

/*
 * Starts Prefs on a prefs.json that cannot be read, on one that is damaged, and on one with no
 * good copy to fall back on. MakeHistory gives the file and its copy different values for b, 3 and
 * 2, so a single GetInt tells which of the two was loaded. FaultyFileOps injects the read errors,
 * LogCapture collects the warnings, and a second Prefs on the same folder shows what reached the
 * disk. JsonDepth::Within, which limits nesting, is tested by itself at the end.
 */
#include "engine/storage/JsonDepth.h"
#include "engine/storage/Prefs.h"

#include "FaultyFileOps.h"
#include "LogCapture.h"
#include "TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace jw::storage {
namespace {

using testing::FaultyFileOps;
using testing::LogCapture;
using testing::ReadText;
using testing::SaveStep;
using testing::TempDir;
using testing::WriteText;

// A data folder whose prefs.json was read whole once (so a last good copy of {a:1, b:2} sits beside
// it) and then saved again with newer progress, {a:1, b:3, c:4}.
void MakeHistory(const TempDir& dir) {
    {
        Prefs prefs(dir.Path());
        ASSERT_TRUE(prefs.SetInt("a", 1));
        ASSERT_TRUE(prefs.SetInt("b", 2));
    }
    // The scope above found no file to load, so the copy appears only with this second start. The
    // write below goes round Prefs, which leaves the copy at b = 2 while the file moves on to b =
    // 3.
    Prefs(dir.Path()).GetInt("a");  // a clean load keeps the copy
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.json.last-good"));
    WriteText(dir / "prefs.json", R"({"a": 1, "b": 3, "c": 4})");
}

// Names given to set-aside files contain "corrupt", so finding that word in the listing is enough.
bool AnythingSetAside(const TempDir& dir) { return dir.Listing().find("corrupt") != std::string::npos; }

TEST(PrefsRecovery, AFileTheDiskWillNotGiveIsLeftAloneAndLaterChangesAreLaidOntoIt) {
    // Neither error says anything about the contents: the file may be whole, so it must be neither
    // moved aside nor replaced by the older copy.
    const std::pair<SaveStep, int> faults[] = {{SaveStep::OpenRead, EACCES}, {SaveStep::Read, EIO}};
    for (const auto& [step, error] : faults) {
        SCOPED_TRACE(StepName(step));
        TempDir dir;
        MakeHistory(dir);
        const std::string newest = ReadText(dir / "prefs.json");

        FaultyFileOps ops;
        ops.failAt = step;
        ops.error = error;
        // Limits the fault to prefs.json itself; the last good copy beside it has to stay readable
        // for b to come back as 2.
        ops.onlyPath = (dir / "prefs.json").string();
        LogCapture log;
        {
            Prefs prefs(dir.Path(), ops);
            EXPECT_GE(ops.failures, 2) << "the read is tried again before giving up";
            EXPECT_EQ(prefs.GetInt("b"), 2) << "play goes on from the last good copy";
            const auto warnings = log.At(spdlog::level::warn);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].text.find((dir / "prefs.json").string()), std::string::npos) << warnings[0].text;
            EXPECT_NE(warnings[0].text.find(std::strerror(error)), std::string::npos) << warnings[0].text;

            // While it still cannot be read nothing is written over it.
            EXPECT_FALSE(prefs.SetInt("d", 5));
            EXPECT_EQ(ReadText(dir / "prefs.json"), newest);
            EXPECT_FALSE(AnythingSetAside(dir)) << dir.Listing();

            // Once it reads again, only this run's changes go onto what it holds.
            ops.Heal();
            // The file holds a=1, b=3, c=4. This save adds e=6 and also d=5, which was refused
            // earlier but stayed in memory, and the delete then drops a. The b=2 taken from the
            // copy was not set in this run, so it must not overwrite the 3.
            EXPECT_TRUE(prefs.SetInt("e", 6));
            EXPECT_TRUE(prefs.DeleteKey("a"));
        }
        const Prefs reloaded(dir.Path());
        EXPECT_FALSE(reloaded.HasKey("a"));
        EXPECT_EQ(reloaded.GetInt("b"), 3) << "the file's own progress is kept";
        EXPECT_EQ(reloaded.GetInt("c"), 4);
        EXPECT_EQ(reloaded.GetInt("d"), 5);
        EXPECT_EQ(reloaded.GetInt("e"), 6);
    }
}

TEST(PrefsRecovery, AReadErrorThatPassesIsNotNoticed) {
    TempDir dir;
    MakeHistory(dir);
    FaultyFileOps ops;
    ops.failAt = SaveStep::Read;
    ops.error = EIO;
    // Only the first read fails, so the retry gets through. Seeing b as 3 below proves that the
    // file was used and not the copy.
    ops.failLimit = 1;
    LogCapture log;
    Prefs prefs(dir.Path(), ops);
    EXPECT_EQ(ops.failures, 1);
    EXPECT_EQ(prefs.GetInt("b"), 3);
    EXPECT_TRUE(log.At(spdlog::level::warn).empty());
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool bytesKept;  // the damaged contents are kept, whole, under the aside name
};

TEST(PrefsRecovery, ADamagedFileGivesWayToTheLastGoodCopy) {
    // The brackets balance, so this is valid JSON and its depth is the only thing wrong with it.
    const std::string deep = R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const Damage cases[] = {
        {"one bad byte",
         [](const auto& p) {
             WriteText(p, R"({"a": 1, "b": 3, "c": 4)"
                          "\x01");
         },
         true},
        {"nested 100000 deep", [&](const auto& p) { WriteText(p, deep); }, true},
        {"a FIFO",
         [](const auto& p) {
             // mkfifo fails if the name already exists, so the file from MakeHistory has to go
             // first.
             std::filesystem::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
         },
         false},
        {"a folder",
         [](const auto& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         false},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeHistory(dir);
        c.make(dir / "prefs.json");
        std::string damaged;
        // Opening a FIFO for reading blocks until something opens it for writing, and a folder has
        // no bytes to compare, so only plain files are read here.
        if (c.bytesKept) damaged = ReadText(dir / "prefs.json");
        LogCapture log;
        {
            Prefs prefs(dir.Path());
            EXPECT_EQ(prefs.GetInt("a"), 1);
            EXPECT_EQ(prefs.GetInt("b"), 2) << "the copy kept at the last clean start";
            const auto warnings = log.At(spdlog::level::warn);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].text.find("prefs.json.last-good"), std::string::npos) << warnings[0].text;
        }
        // The damaged thing is set aside, not deleted, and the restored values are the file now.
        std::filesystem::path aside;
        // The folder also holds the restored prefs.json and the last good copy, so the aside entry
        // is picked by its prefix.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) aside = e.path();
        ASSERT_FALSE(aside.empty()) << dir.Listing();
        if (c.bytesKept) { EXPECT_EQ(ReadText(aside), damaged); }
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "prefs.json"));
        EXPECT_EQ(Prefs(dir.Path()).GetInt("b"), 2);
    }
}

TEST(PrefsRecovery, WithoutAGoodCopyADeepFileStillOnlyCostsItsValues) {
    TempDir dir;
    WriteText(dir / "prefs.json", std::string(100000, '[') + std::string(100000, ']'));
    const Prefs prefs(dir.Path());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(AnythingSetAside(dir));
    // With nothing to restore, loading does not write a new file in place of the one it moved.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
}

TEST(JsonDepth, CountsBracketsOutsideStringsOnly) {
    // The limit is inclusive: the first text opens an object, an array and an object, so it fits 3
    // and fails 2. The fourth opens six brackets but returns to depth 0 half way, so it fits 3 as
    // well.
    const std::tuple<std::string, int, bool> cases[] = {
        {R"({"a": [1, {"b": 2}]})", 3, true},
        {R"({"a": [1, {"b": 2}]})", 2, false},
        {R"({"[[[[": "{{{{\"[[[["})", 1, true},  // brackets inside keys and values, an escaped quote
        {"[[[]]][[[]]]", 3, true},               // depth, not a count of brackets
        {"", 0, true},
    };
    for (const auto& [text, limit, within] : cases) EXPECT_EQ(JsonDepth::Within(text, limit), within) << text;
}

}  // namespace
}  // namespace jw::storage

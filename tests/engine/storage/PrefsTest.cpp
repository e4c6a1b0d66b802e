/*
 * Exercises Prefs on real folders: round trips, unusual and refused keys, damaged files, leftover
 * temporaries, a folder that vanishes and the shared instance. Most tests change values through
 * one Prefs, or write prefs.json by hand, and then open another Prefs on the same folder, so a
 * pass depends on what reached the disk and not on memory. Tests that look for warnings from
 * loading create their LogCapture before the Prefs, because the constructor already loads and
 * logs.
 */
#include "engine/storage/Prefs.h"

#include "engine/core/Paths.h"

#include "FaultyFileOps.h"
#include "LogCapture.h"
#include "TempDir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace jw::storage {
namespace {

using testing::LogCapture;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

TEST(Prefs, ValuesSurviveARestartAndDeletesToo) {
    TempDir dir;
    {
        Prefs prefs(dir.Path());
        EXPECT_FALSE(prefs.HasKey("CoinsCount"));
        EXPECT_EQ(prefs.GetInt("CoinsCount", 7), 7);
        EXPECT_TRUE(prefs.SetInt("CoinsCount", 120));
        EXPECT_TRUE(prefs.SetInt("Level ID_1", 0));
        // Both ends of the 32-bit range have to survive being written as text and range-checked on
        // the way back.
        EXPECT_TRUE(prefs.SetInt("min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(prefs.SetInt("max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_TRUE(prefs.SetInt("gone", 5));
        EXPECT_TRUE(prefs.DeleteKey("gone"));
        // Deleting a key that does not exist counts as success, since the wanted state already
        // holds.
        EXPECT_TRUE(prefs.DeleteKey("never there"));
    }
    {
        Prefs prefs(dir.Path());
        EXPECT_EQ(prefs.GetInt("CoinsCount"), 120);
        EXPECT_TRUE(prefs.HasKey("Level ID_1"));
        EXPECT_EQ(prefs.GetInt("Level ID_1", 9), 0) << "a stored 0 is not the default";
        EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<std::int32_t>::max());
        EXPECT_FALSE(prefs.HasKey("gone"));
        EXPECT_TRUE(prefs.DeleteAll());
    }
    Prefs prefs(dir.Path());
    EXPECT_FALSE(prefs.HasKey("CoinsCount"));
    // DeleteAll leaves a prefs.json in place instead of removing it. The last-good file comes from
    // the clean loads of the reopened stores.
    EXPECT_EQ(dir.Listing(), "prefs.json prefs.json.last-good") << "no temporaries are left behind";
    // The file stays readable by a person: a plain JSON object.
    EXPECT_TRUE(nlohmann::json::parse(ReadText(dir / "prefs.json")).is_object());
}

TEST(Prefs, AnyTextIsAKey) {
    // The key with a nul inside passes its length, 8 + 1 + 3 = 12, because a string built from the
    // bare literal would end at the nul.
    const std::vector<std::string> keys = {
        "",
        "Global Level ID_1",
        "with \"quotes\" and 'apostrophes'",
        "back\\slash and /slash",
        "line\nbreak\r\nand\ttab",
        "control \x01\x1f chars",
        "Уровень_1 — 等级 🍓",
        "} , \"injected\": 1 {",
        std::string("embedded\0nul", 12),
        std::string(5000, 'k'),
    };
    TempDir dir;
    {
        Prefs prefs(dir.Path());
        // Every key gets its own number, so two keys that ran together in the file would show up
        // as a wrong value.
        for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(prefs.SetInt(keys[i], int(i) + 1)) << i;
    }
    Prefs prefs(dir.Path());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(prefs.GetInt(keys[i], -1), int(i) + 1) << "key #" << i;
    // One key is shaped like JSON; if its quotes were written unescaped, it would end its own
    // string early and could add a field named injected.
    EXPECT_FALSE(prefs.HasKey("injected"));
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "prefs.json")).size(), keys.size());
}

TEST(Prefs, RefusesKeysThatAreNotUtf8) {
    TempDir dir;
    LogCapture log;
    Prefs prefs(dir.Path());
    ASSERT_TRUE(prefs.SetInt("good", 1));
    // In order: a byte that UTF-8 does not use, a three-byte character missing its last byte, a
    // slash spelled in two bytes instead of one, and a surrogate half, U+D800, which UTF-8 may not
    // encode.
    for (const std::string bad : {"\xff", "cut \xe2\x82", "overlong \xc0\xaf", "surrogate \xed\xa0\x80"}) {
        EXPECT_FALSE(prefs.SetInt(bad, 2)) << bad;
        EXPECT_FALSE(prefs.HasKey(bad));
    }
    // A refused key does not enter memory, so there is nothing left to save. This differs from a
    // failed save, where the value stays and is pending.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // One error for each of the four refused sets: refusals are logged every time, unlike failing
    // saves, which are logged once per streak.
    EXPECT_EQ(log.At(spdlog::level::err).size(), 4u);
    EXPECT_EQ(Prefs(dir.Path()).GetInt("good"), 1);
}

struct DamagedFile {
    const char* name;
    std::string contents;
};

TEST(Prefs, ADamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
    // The array and the number are valid JSON but not objects, so they count as damage too. The
    // binary case passes its length because it starts with a nul.
    const std::vector<DamagedFile> cases = {
        {"cut short", "{\n  \"CoinsCount\": 120,\n  \"Level I"},
        {"empty", ""},
        {"binary", std::string("\x00\x13\xff\xfe{", 5)},
        {"an array", "[1, 2, 3]"},
        {"a number", "42"},
        {"trailing rubbish", "{\"a\": 1} }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteText(dir / "prefs.json", c.contents);
        LogCapture log;
        Prefs prefs(dir.Path());
        EXPECT_FALSE(prefs.HasKey("CoinsCount"));
        EXPECT_EQ(prefs.GetInt("CoinsCount", 3), 3);

        // The damaged file is kept, whole, under a dated name, and the warning names it.
        std::filesystem::path aside;
        // The damaged file was moved and nothing has been saved yet, so the folder holds one entry
        // and the loop ends on it.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) aside = e.path();
        const std::string name = aside.filename().string();
        ASSERT_EQ(name.rfind("prefs.json.corrupt-", 0), 0u) << dir.Listing();
        // The date and time differ on each run, so only the length of the name is compared with a
        // sample.
        EXPECT_EQ(name.size(), std::string("prefs.json.corrupt-20261223-051500").size()) << name;
        EXPECT_EQ(ReadText(aside), c.contents);
        const auto warnings = log.At(spdlog::level::warn);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].text.find(aside.string()), std::string::npos) << warnings[0].text;

        EXPECT_TRUE(prefs.SetInt("CoinsCount", 5));
        EXPECT_EQ(Prefs(dir.Path()).GetInt("CoinsCount"), 5);
    }
}

TEST(Prefs, FieldsThatAreNotIntegersAreDroppedAndTheRestKept) {
    TempDir dir;
    // Besides the string and the list, half has a fraction and big is above 2147483647, so four
    // fields go and two stay.
    const std::string original =
        R"({"CoinsCount": 120, "name": "x", "half": 3.5, "big": 99999999999, "neg": -4, "list": [1]})";
    WriteText(dir / "prefs.json", original);
    LogCapture log;
    Prefs prefs(dir.Path());
    EXPECT_EQ(prefs.GetInt("CoinsCount"), 120);
    EXPECT_EQ(prefs.GetInt("neg"), -4);
    for (const char* dropped : {"name", "half", "big", "list"}) {
        EXPECT_FALSE(prefs.HasKey(dropped)) << dropped;
        bool named = false;
        // There may be a warning for each field, so all of them are searched for one that holds
        // both the name and the reason.
        for (const auto& w : log.At(spdlog::level::warn))
            named |= w.text.find(std::string("'") + dropped + "'") != std::string::npos &&
                     w.text.find("expected a 32-bit integer") != std::string::npos;
        EXPECT_TRUE(named) << "a warning names field " << dropped;
    }
    // The original is kept aside; the live file holds the good values only.
    int asideCount = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            ++asideCount;
            EXPECT_EQ(ReadText(e.path()), original);
        }
    }
    // Four fields are dropped, yet the original is set aside just once.
    EXPECT_EQ(asideCount, 1);
    Prefs reloaded(dir.Path());
    EXPECT_EQ(reloaded.GetInt("CoinsCount"), 120);
    EXPECT_FALSE(reloaded.HasKey("name"));
}

TEST(Prefs, TemporariesOfAKilledWriterAreRemovedAndALiveOnesKept) {
    TempDir dir;
    const pid_t dead = fork();
    // Leaves with _exit so that the child does not run the exit handlers or flush the output
    // buffers it inherited from the test process.
    if (dead == 0) _exit(0);
    // Until it is waited for, a finished child remains as a zombie and its pid still exists; after
    // this the pid belongs to no process, barring reuse.
    waitpid(dead, nullptr, 0);
    const std::string deadTemp = "prefs.json.tmp-" + std::to_string(dead) + "-3";
    // The parent of the test process serves as a live writer, since it is normally still running.
    const std::string liveTemp = "prefs.json.tmp-" + std::to_string(getppid()) + "-0";
    WriteText(dir / deadTemp, "{\"half");
    WriteText(dir / liveTemp, "{}");
    WriteText(dir / "prefs.json.tmp-notapid", "x");
    WriteText(dir / "prefs.json", "{\"a\": 1}");
    Prefs prefs(dir.Path());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    // The listing is sorted: last-good comes before tmp, and a pid's digits come before the
    // letters of notapid. That last file names no process to check, so it is left alone.
    EXPECT_EQ(dir.Listing(), "prefs.json prefs.json.last-good " + liveTemp + " prefs.json.tmp-notapid");
}

TEST(Prefs, AVanishedFolderFailsTheSaveButPlayGoesOn) {
    TempDir dir;
    const auto folder = dir / "data";
    Prefs prefs(folder);
    ASSERT_TRUE(prefs.SetInt("a", 1));
    // The folder did not exist before this Prefs used it, but a save does not bring back one that
    // vanishes later; the test has to create it again below.
    std::filesystem::remove_all(folder);

    LogCapture log;
    EXPECT_FALSE(prefs.SetInt("a", 2));
    EXPECT_FALSE(prefs.SetInt("b", 3));
    EXPECT_EQ(prefs.GetInt("a"), 2);
    EXPECT_EQ(prefs.GetInt("b"), 3);
    const auto errors = log.At(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u) << "a failing streak is logged once";
    EXPECT_NE(errors[0].text.find((folder / "prefs.json").string()), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find("No such file or directory"), std::string::npos) << errors[0].text;

    std::filesystem::create_directories(folder);
    EXPECT_TRUE(prefs.SetInt("c", 4));
    Prefs reloaded(folder);
    EXPECT_EQ(reloaded.GetInt("a"), 2) << "values kept in memory are written by the next good save";
    EXPECT_EQ(reloaded.GetInt("b"), 3);
    EXPECT_EQ(reloaded.GetInt("c"), 4);
}

TEST(Prefs, TheEngineStoreLivesInTheDataFolderUntilAnotherIsInstalled) {
    // Drops any store installed earlier, so that the next Instance call falls back to the one in
    // the data folder.
    Prefs::SetInstance(nullptr);
    EXPECT_EQ(Prefs::Instance().FilePath(), Paths::DataDir() / "prefs.json");
    EXPECT_TRUE(Prefs::Instance().SetInt("is_sound_on", 0));
    TempDir dir;
    Prefs::SetInstance(std::make_unique<Prefs>(dir.Path()));
    EXPECT_FALSE(Prefs::Instance().HasKey("is_sound_on"));
    EXPECT_EQ(Prefs::Instance().FilePath(), dir / "prefs.json");
    // Takes the installed store down before dir is destroyed, so the shared instance does not
    // outlive its folder.
    Prefs::SetInstance(nullptr);
}

}  // namespace
}  // namespace jw::storage

// The level checker on small level files with one fault each, and on the shipped levels, which
// must all pass.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/EngineSetup.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "game/levels/checker/LevelChecker.h"

namespace jw::game {
namespace {

// Level builds the JSON text of a small level, Write puts it in a folder the constructor has
// emptied, and LevelChecker reads it back through an engine that has neither rendering nor audio.
// CheckFile gives the row of one file, while Run goes over a folder, prints a table and returns a
// status. The fault test uses both on the same files, so its final count depends on the folder
// holding nothing but what that test wrote.
class LevelCheckerTest : public testing::Test {
protected:
    LevelCheckerTest() {
        _engine.SetRenderingEnabled(false);
        app::InstallEngine(_engine, {.audio = false});
        _dir = Paths::DataDir() / "levels-under-test";
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto file = _dir / (name + ".json");
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the checker opens the path.
        std::ofstream(file) << text;
        return file;
    }
    // The arguments are pasted into the JSON unescaped, so a quote or backslash in them would
    // break the file. extraChildren follows the Goal object inside the children array and must
    // therefore begin with a comma.
    static std::string Level(const std::string& goal, int moves, const std::string& sequence,
                             const std::string& extraChildren = "") {
        return R"({"object": {"name": "Level", "components": [{"type": "Level"},
            {"type": "LevelSettings", "fields": {"_goalWord": ")" + goal + R"(", "_moveCount": )" + std::to_string(moves) +
               R"(, "_spawnSequence": ")" + sequence + R"("}}],
            "children": [{"name": "Goal", "components": [{"type": "LevelGoalText",
                "fields": {"_letterTemplate": "asset:template/drop/cell"}}]})" + extraChildren + "]}}";
    }

    Engine _engine;
    std::filesystem::path _dir;
};

TEST_F(LevelCheckerTest, AGoodLevelGetsItsFewestThrowsAndSlack) {
    LevelChecker checker(_engine);
    const LevelChecker::Row row = checker.CheckFile(Write("good", Level("go", 6, "F N")));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(row.errors.empty()) << row.errors.front();
    EXPECT_EQ(row.goalWord, "go");
    // F, N, F, N makes the pairs for G and O in four throws, so the space in the sequence is not a
    // throw, and 6 moves leave a slack of 2.
    EXPECT_EQ(row.fewestThrows, 4);
    EXPECT_EQ(row.Slack(), 2);
}

TEST_F(LevelCheckerTest, EachFaultIsNamedWithItsFileAndField) {
    const std::string placedBox = R"(, {"name": "Odd", "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"_mesh": "asset:mesh/box"}}, {"type": "JellyLetter"}]})";
    // The expected text is only a part of the report, so further errors in the same file do not
    // fail a case. Positions count from zero: the '-' of "C-T" is at 1.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"hyphen", Level("C-T", 8, "BS"), "field '_goalWord': expected letters A-Z or digits 0-9, got '-' at 1"},
        {"no-sequence", Level("GO", 8, ""), "field '_spawnSequence': expected at least one letter"},
        {"one-move", Level("GO", 1, "FN"), "field '_moveCount': expected at least 2 moves, got 1"},
        {"odd-sequence", Level("GO", 8, "F?N"), "field '_spawnSequence': expected letters A-Z or digits 0-9, got '?' at 1"},
        {"no-a", Level("CAT", 12, "BS"), "'A' cannot be opened at all"},
        {"too-few-moves", Level("GO", 3, "FN"), "field '_moveCount': the word needs at least 4 throws, the level gives 3"},
        {"not-a-letter", Level("B", 8, "A", placedBox), "object 'Level/Odd', component 'JellyLetter': expected the mesh of a letter template"},
        {"broken-json", "{\"object\": {\"name\": ", "broken-json.json"},
    };
    LevelChecker checker(_engine);
    for (const Case& c : cases) {
        const LevelChecker::Row row = checker.CheckFile(Write(c.name, c.text));
        std::string all;
        for (const std::string& e : row.errors) all += e + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << " reported:\n" << all;
        EXPECT_NE(all.find(std::string(c.name) + ".json"), std::string::npos) << c.name << ": the file is named";
    }

    std::ostringstream table;
    // Run sees the eight files the loop has just written, one per case; a new case changes both
    // numbers in the expected summary.
    EXPECT_NE(LevelChecker::Run(_dir.string(), table), 0);
    EXPECT_NE(table.str().find("8 levels checked, 8 with errors"), std::string::npos) << table.str();
}

TEST_F(LevelCheckerTest, EveryShippedLevelPasses) {
    std::ostringstream table;
    const int status = LevelChecker::Run((Paths::ContentDir() / "templates" / "levels").string(), table);
    EXPECT_EQ(status, 0) << table.str();
    LevelChecker checker(_engine);
    const auto rows = checker.Check((Paths::ContentDir() / "templates" / "levels" / "drop").string());
    // Without a lower bound, an empty or misplaced folder would pass the loop below with no level
    // checked.
    EXPECT_GE(rows.size(), 20u);
    for (const auto& row : rows) EXPECT_TRUE(row.errors.empty() && row.fewestThrows) << row.file;
}

}  // namespace
}  // namespace jw::game

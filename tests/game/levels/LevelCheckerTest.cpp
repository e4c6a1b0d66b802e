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
#include "game/puzzle/Mechanic.h"

namespace jw::game {
namespace {

// Writes small level files to an emptied folder and reads the rows that the checker makes of them.
// CheckFile judges one file, Check a folder, and Run also prints a table and returns a status,
// zero for a folder that passes. The curve and word rules work on rows alone, so those are built
// by hand. Errors are collected in a row as text, and the tests search them for the file, object
// and field they must name.
class LevelCheckerTest : public testing::Test {
protected:
    LevelCheckerTest() {
        _engine.SetRenderingEnabled(false);
        app::InstallEngine(_engine, {.audio = false});
        _dir = Paths::DataDir() / "levels-under-test";
        // A file left by another test or an earlier run would be counted by Run, which takes the
        // whole folder.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto file = _dir / (name + ".json");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the checker opens the file.
        std::ofstream(file) << text;
        return file;
    }
    // Pastes the values into the text unescaped, so the goal word and the sequence must hold no
    // quote or backslash. extraChildren follows the goal object directly and has to begin with a
    // comma.
    static std::string Level(const std::string& goal, int moves, const std::string& sequence,
                             const std::string& extraChildren = "") {
        return R"({"object": {"name": "Level", "components": [{"type": "Level"},
            {"type": "LevelSettings", "fields": {"_goalWord": ")" +
               goal + R"(", "_moveCount": )" + std::to_string(moves) + R"(, "_spawnSequence": ")" + sequence + R"("}}],
            "children": [{"name": "Goal", "components": [{"type": "LevelGoalText",
                "fields": {"_letterTemplate": "asset:template/drop/cell"}}]})" +
               extraChildren + "]}}";
    }

    Engine _engine;
    std::filesystem::path _dir;
};

TEST_F(LevelCheckerTest, AGoodLevelGetsItsFewestThrowsAndSlack) {
    LevelChecker checker(_engine);
    // Two equal letters merge into the next one, so G takes two F and O takes two N: 4 throws,
    // which leaves 6 - 4 = 2 spare. The space in the sequence is allowed.
    const LevelChecker::Row row = checker.CheckFile(Write("good", Level("go", 6, "F N")));
    // The message is streamed only when the check fails, so front() is not reached with an empty
    // list.
    EXPECT_TRUE(row.errors.empty()) << row.errors.front();
    EXPECT_EQ(row.goalWord, "go");
    EXPECT_EQ(row.fewestThrows, 4);
    EXPECT_EQ(row.Slack(), 2);
}

TEST_F(LevelCheckerTest, EachFaultIsNamedWithItsFileAndField) {
    const std::string placedBox = R"(, {"name": "Odd", "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"_mesh": "asset:mesh/box"}}, {"type": "JellyLetter"}]})";
    // Positions count from 0, so the '-' of "C-T" is at 1. CAT fails with B and S because they
    // make C and T, but no merge makes an A, the first letter. GO with F and N needs 2 + 2 = 4
    // throws, one more than the 3 given.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"hyphen", Level("C-T", 8, "BS"), "field '_goalWord': expected letters A-Z or digits 0-9, got '-' at 1"},
        {"no-sequence", Level("GO", 8, ""), "field '_spawnSequence': expected at least one letter"},
        {"one-move", Level("GO", 1, "FN"), "field '_moveCount': expected at least 2 moves, got 1"},
        {"odd-sequence", Level("GO", 8, "F?N"),
         "field '_spawnSequence': expected letters A-Z or digits 0-9, got '?' at 1"},
        {"no-a", Level("CAT", 12, "BS"), "'A' cannot be opened at all"},
        {"too-few-moves", Level("GO", 3, "FN"),
         "field '_moveCount': the word needs at least 4 throws, the level gives 3"},
        {"not-a-letter", Level("B", 8, "A", placedBox),
         "object 'Level/Odd', component 'JellyLetter': expected the mesh of a letter template"},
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
    EXPECT_NE(LevelChecker::Run(_dir.string(), table), 0);
    EXPECT_NE(table.str().find("8 levels checked, 8 with errors"), std::string::npos) << table.str();
}

// An ice cube holding an A at x, with the collider a cube's intact look has.
std::string IceAt(float x) {
    std::ifstream in(Paths::ContentDir() / "templates" / "letters" / "A.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string letter = text.str();
    // Takes the value of "object" out of the template: {"object": {X}} becomes {X}} here and {X}
    // after the next cut. This works only while "object" is the file's last member.
    letter = letter.substr(letter.find('{', letter.find("\"object\"")));
    letter = letter.substr(0, letter.rfind('}'));  // the file's own closing brace
    // The paths name the cube's own children from the root, so the cube has to stay directly under
    // Level and be called Ice.
    return R"(, {"name": "Ice", "transform": {"position": [)" + std::to_string(x) + R"(, 0.75, 0]},
        "components": [{"type": "IceCube", "fields": {"_unbroken": "Level/Ice/Unbroken", "_broken": "Level/Ice/Broken"}}],
        "children": [{"name": "Unbroken", "tag": "breakable", "transform": {"scale": [1.4, 1.4, 0.8]},
                      "components": [{"type": "BoxCollider"}]},
                     {"name": "Broken"}, )" +
           letter + "]}";
}

TEST_F(LevelCheckerTest, IceCountsOnlyWhereAMergeCanReachIt) {
    // The A of "AC" lies in the ice; two B make the C with a merge, which frees the A only when
    // the cube stands within its reach of the floor where letters meet.
    LevelChecker checker(_engine);
    const LevelChecker::Row near = checker.CheckFile(Write("ice-near", Level("AC", 6, "B", IceAt(1.5f))));
    EXPECT_TRUE(near.errors.empty()) << near.errors.front();
    EXPECT_EQ(near.fewestThrows, 2);
    const LevelChecker::Row far = checker.CheckFile(Write("ice-far", Level("AC", 6, "B", IceAt(40.0f))));
    std::string all;
    for (const std::string& e : far.errors) all += e + "\n";
    EXPECT_NE(
        all.find("object 'Level/Ice', component 'IceCube': the cube stands where no merge and no throw can break it"),
        std::string::npos)
        << all;
    // No number of throws frees the A, so there is no count at all rather than a large one.
    EXPECT_EQ(far.fewestThrows, std::nullopt);
}

TEST(LevelCurve, AMechanicsListForgivesEnoughAndBreathesAfterAHardLevel) {
    // Rows as Check makes them: one mechanic's list by position, what each forgives, how hard.
    auto row = [](int position, int forgiven, double difficulty, std::string word = "") {
        LevelChecker::Row r;
        r.file = "l" + std::to_string(position) + ".json";
        r.mechanic = "sling";
        r.position = position;
        r.forgiven = forgiven;
        r.difficulty = difficulty;
        r.word = word.empty() ? r.file : word;
        return r;
    };
    // After level 5 one forgiven throw is enough, but the level after such a hard one must forgive
    // more and play easier: 3 forgiven at difficulty 5 after 1 at 9 passes, 2 at 8 does not, nor
    // does 4 at 7 after 1 at 6.
    struct Case {
        const char* what;
        std::vector<LevelChecker::Row> rows;
        std::vector<std::string> faulty;  // the files with an error, in order
        std::string expected;             // part of the first error
    } cases[] = {
        {"a fair curve", {row(1, 3, 4), row(2, 4, 3), row(6, 1, 9), row(7, 3, 5), row(8, 2, 6)}, {}, ""},
        {"a gentle level that forgives too little",
         {row(1, 3, 4), row(4, 2, 5)},
         {"l4.json"},
         "level 4 of sling forgives 2 wasted throws; the first 5 of a mechanic forgive at least 3"},
        {"a level that forgives nothing", {row(9, 0, 10)}, {"l9.json"}, "forgives no wasted throw"},
        {"no breather after a hard level", {row(6, 1, 9), row(7, 2, 8)}, {"l7.json"}, "must be a breather"},
        {"a breather must also play easier", {row(6, 1, 6), row(7, 4, 7)}, {"l7.json"}, "play easier"},
        {"two mechanics' lists are apart",
         {row(6, 1, 9),
          [&] {
              // In one list this level would break the breather rule, coming right after sling's
              // level 6 with the same figures.
              auto r = row(7, 1, 9);
              r.mechanic = "tap";
              return r;
          }()},
         {},
         ""},
    };
    // Not const, because CheckCurve writes its errors into the rows.
    for (Case& c : cases) {
        LevelChecker::CheckCurve(c.rows);
        std::vector<std::string> faulty;
        std::string first;
        for (const auto& r : c.rows)
            if (!r.errors.empty()) {
                faulty.push_back(r.file);
                if (first.empty()) first = r.errors.front();
            }
        EXPECT_EQ(faulty, c.faulty) << c.what << ": " << first;
        EXPECT_NE(first.find(c.expected), std::string::npos) << c.what << ": " << first;
    }

    // Only the later of two equal words gets the error, and it names the file that had the word
    // first.
    std::vector<LevelChecker::Row> words{row(1, 3, 4, "CAT"), row(2, 3, 4, "DOG"), row(3, 3, 4, "CAT")};
    LevelChecker::CheckWordsUsedOnce(words);
    EXPECT_TRUE(words[0].errors.empty() && words[1].errors.empty());
    ASSERT_EQ(words[2].errors.size(), 1u);
    EXPECT_NE(words[2].errors[0].find("'CAT' is already the goal word of l1.json"), std::string::npos)
        << words[2].errors[0];
}

TEST_F(LevelCheckerTest, EveryShippedLevelPasses) {
    std::ostringstream table;
    const int status = LevelChecker::Run((Paths::ContentDir() / "templates" / "levels").string(), table);
    EXPECT_EQ(status, 0) << table.str();
    LevelChecker checker(_engine);
    const auto rows = checker.Check((Paths::ContentDir() / MechanicLevelFolder(Mechanic::Drop)).string());
    EXPECT_GE(rows.size(), 25u);
    for (const auto& row : rows) EXPECT_TRUE(row.errors.empty() && row.fewestThrows && row.position > 0) << row.file;
}

}  // namespace
}  // namespace jw::game

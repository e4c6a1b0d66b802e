#pragma once
// `jellyword --check-levels [DIR]`: reads every level template and prints one row per file (goal
// word, moves, spawn sequence, the fewest throws that open the word, the slack left) with every
// fault found in it. A level that cannot be won, or that the level manager would refuse, is an
// error; the exit status says whether there was any.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace jw {
class Engine;
class Scene;
}

namespace jw::game {

class LetterSpawner;

class LevelChecker {
public:
    struct Row {
        std::string file;
        std::string goalWord;
        int moveCount = 0;
        std::string spawnSequence;
        std::optional<int> fewestThrows;
        std::vector<std::string> errors;
        std::optional<int> Slack() const {
            return fewestThrows ? std::optional<int>(moveCount - *fewestThrows) : std::nullopt;
        }
    };

    // Needs an installed engine with the game's component types. `dir` is a folder (searched
    // below for *.json) or one file; empty means every level under content/templates/levels.
    // Letter templates come from the first scene of the build list that has a spawner, else from
    // content/templates/letters.
    explicit LevelChecker(Engine& engine);
    ~LevelChecker();

    std::vector<Row> Check(const std::string& dir);
    Row CheckFile(const std::filesystem::path& file);

    static void PrintTable(const std::vector<Row>& rows, std::ostream& out);
    // Check, print, and the exit status: 0 when every level passed, 1 on any error.
    static int Run(const std::string& dir, std::ostream& out);

private:
    const LetterSpawner* Spawner();

    Engine& _engine;
    Scene* _scratch = nullptr;  // dormant: what is loaded here never wakes
    const LetterSpawner* _spawner = nullptr;
    bool _spawnerSought = false;
    std::string _spawnerSource;
};

}  // namespace jw::game

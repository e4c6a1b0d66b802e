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
class GameObject;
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
    // A level is checked against the letter templates of the scene whose level manager lists it,
    // else of the first scene of the build list that has a spawner, else content/templates/letters.
    explicit LevelChecker(Engine& engine);
    ~LevelChecker();

    std::vector<Row> Check(const std::string& dir);
    Row CheckFile(const std::filesystem::path& file);

    static void PrintTable(const std::vector<Row>& rows, std::ostream& out);
    // Check, print, and the exit status: 0 when every level passed, 1 on any error.
    static int Run(const std::string& dir, std::ostream& out);

private:
    // A scene of the build list, loaded dormant (nothing in it wakes): its spawner and the roots
    // of the level templates its level manager lists.
    struct Stage {
        Scene* scene = nullptr;
        const LetterSpawner* spawner = nullptr;
        std::vector<const GameObject*> levels;
    };
    void LoadStages();
    const LetterSpawner* SpawnerFor(const GameObject* levelRoot);

    Engine& _engine;
    std::vector<Stage> _stages;
    bool _loaded = false;
};

}  // namespace jw::game

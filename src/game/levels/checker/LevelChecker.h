#pragma once
// `jellyword --check-levels [DIR]`: reads every level template and prints one row per file (goal
// word, moves, spawn sequence, the fewest throws that open the word, the slack left, how many
// wasted throws it forgives, its longest chain of merges, its decoys and a difficulty figure) with
// every fault found in it. A level that cannot be won, or that the level manager would refuse, is
// an error, and so is a goal word used twice, and a mechanic's list whose curve is unfair: its
// first five levels must forgive at least three wasted throws, every level at least one, and a
// hard level (one that forgives a single wasted throw) must be followed by a breather that
// forgives at least three and plays easier. The exit status says whether there was any error.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/puzzle/Mechanic.h"

namespace jw {
class Engine;
class GameObject;
class Scene;
}  // namespace jw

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
        std::optional<int> forgiven;  // wasted throws the level still wins through
        int chain = 0;                // the most merges a goal character needs
        std::string decoys;           // sequence characters the word never needs
        std::optional<double> difficulty;
        std::string mechanic;  // the scene whose level list holds it ("drop", ...), if any
        int position = 0;      // 1 for the first level of that list; 0 when in no list
        std::string word;      // the goal word as play sees it (upper case, no spaces)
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

    // The rules a mechanic's list of levels follows, in its play order (a level's `position`).
    static constexpr int kGentleLevels = 5;      // the first ones, which forgive at least
    static constexpr int kGentleForgiven = 3;    // this many wasted throws
    static constexpr int kLeastForgiven = 1;     // every level; a level at this is a hard one
    static constexpr int kBreatherForgiven = 3;  // the level after a hard one

    // The rules across rows, which Check applies to what it found: each mechanic's curve, by the
    // rows' mechanic and position, and every goal word used once.
    static void CheckCurve(std::vector<Row>& rows);
    static void CheckWordsUsedOnce(std::vector<Row>& rows);

    static void PrintTable(const std::vector<Row>& rows, std::ostream& out);
    // Check, print, and the exit status: 0 when every level passed, 1 on any error.
    static int Run(const std::string& dir, std::ostream& out);

private:
    // A scene of the build list, loaded dormant (nothing in it wakes): its spawner and the roots
    // of the level templates its level manager lists.
    // Where letters can meet in the arena: the top of its floor, in world space.
    struct Zone {
        bool known = false;
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    struct Stage {
        Scene* scene = nullptr;
        const LetterSpawner* spawner = nullptr;
        std::vector<const GameObject*> levels;
        std::string name;
        Mechanic mechanic = Mechanic::None;
        Zone zone;
    };
    void LoadStages();
    // The stage whose list holds the level, else the first stage (or none at all); `position`
    // gets the level's place in that list, from 1, or 0.
    const Stage* StageFor(const GameObject* levelRoot, int& position);

    Engine& _engine;
    std::vector<Stage> _stages;
    bool _loaded = false;
};

}  // namespace jw::game

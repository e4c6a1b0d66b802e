#pragma once
// A small mechanic scene for the level flow, built from files a test writes: the services, a
// spawner with the game's letter templates and a scripted mover, the four screens with their
// controls, the win phrase, the alphabet panel and a level manager with the test's levels. The
// engine is the player's (same component types, same frame), headless, on a data directory the
// test chooses, so a second FlowScene on the same directory is the app started again.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/mechanics/LetterMover.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"

namespace jw::game::test {

struct LevelSpec {
    std::string name;  // the template is levels/flow/<name>
    std::string goalWord;
    int moveCount = 10;
    std::string spawnSequence = "A";
    // Letters placed in the level's arena beforehand, one per character.
    std::string placed;
};

struct FlowOptions {
    std::vector<LevelSpec> levels;
    std::vector<std::string> phrases{"JELLY IS SWEET"};
    Mechanic mechanics = Mechanic::Drop;
    // Characters whose letter template the spawner's list leaves out.
    std::string withoutTemplates;
    // A level placed in the scene itself (testing mode), instead of the list.
    std::optional<LevelSpec> testingLevel;
};

class FlowScene {
public:
    FlowScene(const std::filesystem::path& dataDir, const FlowOptions& options);
    ~FlowScene();
    FlowScene(const FlowScene&) = delete;
    FlowScene& operator=(const FlowScene&) = delete;

    Engine& engine() { return *_engine; }
    Scene& scene() { return *_scene; }
    LevelManager& manager() const;
    ScreenSwithcer& switcher() const;
    LetterSpawner& spawner() const;
    LetterMover& mover() const;
    LevelGoalText& goal() const;  // the current level's

    GameObject& Find(const std::string& path) const;
    bool Active(const std::string& path) const { return Find(path).activeInHierarchy(); }
    std::string Title() const;

    void Run(float seconds, float dt = 0.02f);
    // Presses a button the way a click does.
    void Click(const std::string& path);
    // A release as every mechanic ends it: aiming ends, the mover lets go, the spawner counts.
    void Release();
    // Offers `c` to the goal word the way a merged letter does, with a flight.
    void Offer(char16_t c);
    void OfferWholeWord();

    // The names of the analytics events reported so far, with "level_finish" as "level_finish:<result>".
    std::vector<std::string> Events() const;

private:
    std::unique_ptr<Engine> _engine;
    Scene* _scene = nullptr;
    std::filesystem::path _dataDir;
};

}  // namespace jw::game::test

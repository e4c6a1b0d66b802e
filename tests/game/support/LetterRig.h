#pragma once
// A small mechanic scene for the letter tests, written as a scene file and loaded the way the game
// loads its own: the services, a floor on the landing layer, the spawner with the game's letter
// templates, its spawn point, solver, contact handler and move label, the test mover, a screen
// switcher, the alphabet panel and one level (settings, goal word, whatever the test places in
// it). The engine runs headless on the real solver and physics.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "TestMover.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/haptics/HapticPresets.h"
#include "engine/softbody/SoftBodySolver.h"
#include "game/levels/Level.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/puzzle/JellyCollisionHandler.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"

namespace jw::game::test {

struct RigOptions {
    Mechanic mechanics = Mechanic::Drop;
    std::string goalWord = "QUIZ";
    int moveCount = 10;
    std::string spawnSequence = "A";
    float spawnDelay = 1.0f;
    bool showThrowingLetter = false;
    glm::vec3 gravity{0.0f, -20.0f, 0.0f};
    // Template slots of the spawner: 110 holds every grade up to '9'; 26 ends at 'Z'.
    int templateSlots = 110;
    // Extra children of the level object (pre-placed letters, obstacles).
    std::vector<nlohmann::json> levelChildren;
};

class LetterRig {
public:
    explicit LetterRig(const RigOptions& options = {});
    ~LetterRig();
    LetterRig(const LetterRig&) = delete;
    LetterRig& operator=(const LetterRig&) = delete;

    // The JSON of a letter object as its template has it, renamed and placed.
    static nlohmann::json LetterObject(char character, const std::string& name, glm::vec3 position);
    // A breakable obstacle of `type` (Box, Glass, IceCube): an intact look with a box collider
    // tagged "breakable", a broken look with `pieces` pieces, and inside an ice cube an optional
    // frozen letter.
    static nlohmann::json Obstacle(const std::string& type, const std::string& name, glm::vec3 position, int pieces = 3,
                                   char frozenLetter = 0);

    Engine& engine() { return *_engine; }
    Scene& scene() { return *_scene; }
    LetterSpawner& spawner() const;
    TestMover& mover() const;
    JellyCollisionHandler& handler() const;
    softbody::SoftBodySolver& solver() const;
    LevelGoalText& goal() const;
    ScreenSwithcer& switcher() const;
    Level& level() const;
    GameObject& Find(const std::string& path) const;

    // Level.Init with the spawner, as the level manager does after cloning a level.
    void StartLevel();
    void Run(float seconds, float dt = 0.02f);
    // A soft letter of that character made by the spawner (as a merge makes one), at `position`.
    JellyLetter& Spawn(char character, glm::vec3 position);
    // Pointer presses through the press area's road: down, frames with the pointer at x, up.
    void Press(float x = 100.0f);
    void MovePointer(float x);
    void ReleasePress();
    // The letters of the spawner's list that are still alive, and the live letters in the scene.
    std::vector<JellyLetter*> Spawned() const;
    std::vector<JellyLetter*> LettersInScene() const;
    std::string MoveLabel() const;

    // The feedback the letters gave: whether a named sound is playing, how many times each haptic
    // preset was played, and the camera shake last asked for (power, duration).
    bool Playing(const std::string& sound) const;
    int HapticCount(haptics::HapticPreset preset) const;
    glm::vec2 LastShake() const;
    void ClearFeedback();

private:
    std::unique_ptr<Engine> _engine;
    Scene* _scene = nullptr;
};

}  // namespace jw::game::test

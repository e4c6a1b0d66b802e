#pragma once
// `jellyword --autoplay`: a player made of code. It reads the scene the way a player reads the
// screen (which panel is up, which letter is in hand, where the letters lie) and answers only with
// the pointer, through the input module: on the menu it picks a mechanic, then it presses the start
// and continue buttons and hands each letter to the mechanic's thrower. It plays a range of levels
// once each, prints one line per level and a summary, and ends the run.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/bot/PointerScript.h"
#include "game/bot/Thrower.h"

namespace jw {
class Scene;
}

namespace jw::game {

class JellyLetter;
class LetterMover;
class LetterSpawner;
class LevelManager;
class ScreenSwithcer;

class Autoplay final : public EngineService {
public:
    struct Options {
        int firstLevel = 1;  // level numbers as the player sees them, 1 = the first of the list
        int lastLevel = 20;
        std::ostream* out = nullptr;  // the per-level lines; none: standard output
        bool quitWhenDone = true;
        float levelTimeLimit = 300.0f;  // game seconds before a level that goes nowhere counts as lost
        bool trace = false;             // also a line per throw: the letter, where it goes, what lay in the arena
        std::string scene = "scenes/drop.json";  // the mechanic's scene, picked on the menu
    };
    struct Result {
        int level = 0;
        std::string goalWord;
        bool won = false;
        int throws = 0;
        float seconds = 0.0f;
    };

    explicit Autoplay(Engine& engine);
    ~Autoplay() override;

    // "A-B" with 1 <= A <= B; false otherwise.
    static bool ParseLevels(const std::string& text, int& first, int& last);
    // Starts playing from the next frame on; call before or after the first scene opens.
    static Autoplay& Install(Engine& engine, const Options& options);
    // The scene file of a mechanic by its command-line name (drop, sling, launcher, tap); empty for
    // another name.
    static std::string SceneOfMechanic(const std::string& name);
    // The command line's way in: `levels` as given to --levels ("A-B"; empty plays 1 to 20) and the
    // mechanic's name (empty: drag-and-drop), and whether to trace each throw. A range or a name
    // that does not parse installs nothing and says why on standard error.
    static bool InstallFromFlags(Engine& engine, const std::string& levels, const std::string& mechanic = {},
                                 bool trace = false);

    // The command that moves the stored progress to a level and starts its scene again (the jump
    // past a lost level); registered on every engine the game runs on, so replays have it.
    static constexpr const char* kLevelJump = "level-jump";
    static void RegisterCommands(Engine& engine);

    const std::vector<Result>& results() const { return _results; }
    int wins() const;
    bool done() const { return _done; }

private:
    struct View;
    void Tick();
    void Play(const View& v);
    void Finish(const View& v, bool won);
    void JumpTo(jw::Scene& scene, Mechanic mechanic, int levelIndex, int levelNumber);
    void ClickButtonUnder(const GameObject& root);
    std::ostream& out() const;

    Engine& _engine;
    Options _options;
    int _systemId = 0;
    bool _installed = false;
    bool _done = false;
    PointerScript _script;
    std::vector<Result> _results;

    // The attempt in progress.
    ObjectId _level;
    bool _inLevel = false;
    int _levelNumber = 0;
    std::string _goalWord;
    int _throws = 0;
    double _levelStart = 0.0;
    double _resultAt = -1.0;
    double _lastRelease = -1e9;
    bool _throwing = false;  // a throw's script is still going out
    // The hand for the mechanic being played, kept across its levels: it may learn as it goes.
    std::unique_ptr<Thrower> _thrower;
    Mechanic _throwerMechanics = Mechanic::None;
    bool _aligned = false;  // the stored progress points at the first level of the range
};

}  // namespace jw::game

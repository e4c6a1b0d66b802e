#pragma once
// The game as a bench plays it: a fresh data folder of the bench's own (emptied first) with Prefs
// and Analytics on it, then the player's engine on that folder, headless and silent, on a phone's
// 540 x 960 screen. Taken down the other way round: the engine quits and goes, then Analytics.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"

namespace jw {
class Scene;
}

namespace jw::bench {

class HeadlessGame {
public:
    // solverThreads: the soft-body solver's worker threads (the game picks one when headless).
    explicit HeadlessGame(const std::filesystem::path& dataDir, int solverThreads = 1);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return *_engine; }
    // The build index of a scene as the build list names it ("scenes/drop.json"), or -1.
    int SceneIndex(std::string_view path) const;
    // Whether the start screen's Play button takes a press: the first frame the player can act in.
    static bool PlayButtonLive(Scene& scene);

private:
    std::unique_ptr<Engine> _engine;
};

}  // namespace jw::bench

#pragma once
// Plugs every engine module and the game into one engine: component types for scene files, asset
// providers, per-frame systems. The app, the tests that play real scenes and the benches all start
// from here, so they run the same engine the player does.

namespace jw {
class Engine;
}

namespace jw::app {

struct EngineSetupOptions {
    bool audio = true;      // false: silent, without asking for a device (headless runs, benches)
    int solverThreads = 1;  // the soft-body solver's worker threads
};

void InstallEngine(Engine& engine, const EngineSetupOptions& options = {});

}  // namespace jw::app

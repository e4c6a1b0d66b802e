#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/analytics/CollectorSettings.h"

namespace jw::app {

struct Options {
    int scene = -1;         // build index; -1 = the first scene
    std::string sceneFile;  // a scene file under content/ instead (tests, the showcase)
    int level = -1;         // level index to start at (testing)
    std::string dataDir;    // overrides the per-user data folder
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    unsigned seed = 1;
    int threads = 0;  // the solver's worker threads; 0 = as the machine suggests
    bool autoplay = false;
    std::string levels;                  // "A-B" for the bot
    std::string mechanic;                // the bot's mechanic by name; empty = drag-and-drop
    bool botTrace = false;               // the bot prints a line per throw
    std::optional<glm::ivec4> safeArea;  // x, y, w, h in pixels
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::optional<std::string> checkLevels;                 // a folder, or "" for the shipped levels
    std::string record;                                     // write the session's input to this replay file
    std::string replay;                                     // play this replay file back instead of a player
    int hashEvery = 600;                                    // a replay prints the state hash every this many frames
    std::optional<analytics::CollectorSettings> collector;  // this session's collector, instead of analytics.json's
    bool version = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;                  // empty on success
    std::vector<std::string> warnings;  // flags that parse but do nothing as given
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace jw::app

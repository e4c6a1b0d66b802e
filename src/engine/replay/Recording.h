#pragma once
// A recorded session as data: what it was started with, the state each stretch of it starts from,
// and every frame's input, time step and state hashes. The file holds the same things as a stream
// of records (RecordingWriter, RecordingReader); a recording made with --record is one stretch from
// the start, a crash file is the last stretches the game kept in memory.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/replay/Commands.h"

namespace jw::replay {

// Written once, at the head of the file.
struct SessionInfo {
    std::string buildVersion;
    std::uint32_t seed = 1;
    int sceneIndex = -1;    // as given with --scene; -1 = none given
    std::string sceneFile;  // as given with --scene-file
    int level = -1;         // as given with --level
    glm::ivec2 window{540, 960};
    std::optional<glm::ivec4> safeArea;  // as given with --safe-area
    int hashEvery = 1;                   // frames between state hashes (1 = every frame)
    std::vector<std::string> parts;      // the state parts the hashes cover, in hash order
};

// Everything outside the scene that a stretch of play starts from: taken when a scene loads (and
// at the start), so that a replay can load that scene and go on from there.
struct Checkpoint {
    std::uint64_t frame = 0;  // the last frame before the stretch; its first frame is frame + 1
    std::vector<std::pair<std::string, std::int32_t>> storedValues;
    std::string random;  // the generator's state, in the standard text form
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedAccumulator = 0.0;
    glm::ivec2 screen{540, 960};
    int sceneIndex = -1;    // the build index of the scene that loads, -1 = by path
    std::string scenePath;  // empty = an empty scene
};

struct FrameRecord {
    float deltaTime = 0.0f;
    std::vector<input::InputEvent> input;  // fed before the frame, in order
    std::optional<glm::ivec2> screen;      // the screen's new size, set before the frame
    std::optional<bool> paused;            // the app went to the background (true) or came back
    std::vector<Command> commands;         // run during the frame, after LateUpdate
    // The state parts whose 32-bit hash changed since the last one written, by bit in `parts`
    // order, with their values in the same order. Only on frames where hashes are due.
    std::uint32_t hashMask = 0;
    std::vector<std::uint32_t> hashes;
};

struct Stretch {
    Checkpoint start;
    std::vector<FrameRecord> frames;
};

// An error the game caught, in the frame it was caught.
struct ErrorNote {
    std::uint64_t frame = 0;
    std::string message;
};

struct FinalState {
    std::uint64_t frame = 0;
    std::vector<std::uint64_t> hashes;  // full hashes, one per part
};

struct Recording {
    SessionInfo info;
    std::vector<Stretch> stretches;
    std::vector<ErrorNote> errors;
    std::string log;
    std::optional<FinalState> end;
};

}  // namespace jw::replay

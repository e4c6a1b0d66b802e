#pragma once
// Encodes a recording's records into bytes, one record at a time, so a recorder can append each
// frame to its file as it ends. Keeps the deltas the format needs (the last time step and pointer
// position) and restarts them at every checkpoint.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/replay/Recording.h"

namespace jw::replay {

class RecordingWriter {
public:
    using Bytes = std::vector<std::uint8_t>;

    static void Magic(Bytes& out);
    static void Info(Bytes& out, const SessionInfo& info);
    void Checkpoint(Bytes& out, const replay::Checkpoint& checkpoint);
    void Frame(Bytes& out, const FrameRecord& frame);
    static void Error(Bytes& out, const ErrorNote& note);
    static void Log(Bytes& out, std::string_view text);
    static void End(Bytes& out, const FinalState& end);
    // A whole recording as one file's bytes (tools and tests that edit a recording).
    static Bytes Encode(const Recording& recording);

private:
    void Position(Bytes& out, glm::vec2 p, bool raw);

    float _deltaTime = 0.0f;
    glm::vec2 _position{0.0f};
};

}  // namespace jw::replay

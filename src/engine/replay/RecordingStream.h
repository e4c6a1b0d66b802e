#pragma once
// One destination's view of the recording: its own hash cadence and its own memory of the hashes
// it last wrote, so each frame carries only the parts that changed. The recorder hands every
// destination (the --record file, the crash ring) the same frames; each turns them into bytes.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/replay/Recording.h"
#include "engine/replay/RecordingWriter.h"

namespace jw::replay {

class RecordingStream {
public:
    explicit RecordingStream(int hashEvery) : _hashEvery(hashEvery < 1 ? 1 : hashEvery) {}

    int hashEvery() const { return _hashEvery; }
    bool HashesDue(std::uint64_t frame) const { return frame % static_cast<std::uint64_t>(_hashEvery) == 0; }

    void Checkpoint(RecordingWriter::Bytes& out, const replay::Checkpoint& c);
    // `hashes`: every part's full hash when they are due this frame, else empty.
    void Frame(RecordingWriter::Bytes& out, FrameRecord frame, const std::vector<std::uint64_t>& hashes);

private:
    int _hashEvery;
    RecordingWriter _writer;
    std::vector<std::optional<std::uint32_t>> _written;
};

}  // namespace jw::replay

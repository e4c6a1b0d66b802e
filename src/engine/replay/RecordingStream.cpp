/*
 * Strips each frame down to the state hashes that changed since this stream last wrote them, then
 * hands it to the writer.
 */
#include "engine/replay/RecordingStream.h"

namespace jw::replay {

void RecordingStream::Checkpoint(RecordingWriter::Bytes& out, const replay::Checkpoint& c) {
    // A stretch stands alone: its first hashes are all written again.
    _written.clear();
    _writer.Checkpoint(out, c);
}

void RecordingStream::Frame(RecordingWriter::Bytes& out, FrameRecord frame, const std::vector<std::uint64_t>& hashes) {
    frame.hashMask = 0;
    frame.hashes.clear();
    if (_written.size() < hashes.size()) _written.resize(hashes.size());
    // Stored low words {7, 9} against new {7, 4} give mask 2 and one hash, 4. An empty list leaves
    // the mask 0.
    for (std::size_t i = 0; i < hashes.size() && i < 32; ++i) {
        const auto h = static_cast<std::uint32_t>(hashes[i]);
        if (_written[i] == h) continue;
        _written[i] = h;
        frame.hashMask |= 1u << i;
        frame.hashes.push_back(h);
    }
    _writer.Frame(out, frame);
}

}  // namespace jw::replay

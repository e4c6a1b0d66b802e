/*
 * Turns a recording into the bytes that RecordingReader takes apart, appending each record to the
 * caller's buffer. Encode writes a whole Recording; a live stream calls Checkpoint and Frame as
 * play goes on. The last time step and pointer position carry over between frames, so a stretch's
 * frames must go through one writer, in order, after its Checkpoint.
 */
#include "engine/replay/RecordingWriter.h"

#include <bit>
#include <cmath>

#include "engine/replay/ByteWriter.h"
#include "engine/replay/RecordingFormat.h"

namespace jw::replay {
namespace {

using Kind = input::InputEvent::Kind;

bool HasPosition(Kind k) {
    return k == Kind::MouseMoved || k == Kind::MouseButton || k == Kind::FingerDown || k == Kind::FingerMoved ||
           k == Kind::FingerUp;
}

// On the 1/256-pixel grid and small enough to come back exactly from an integer.
bool OnGrid(float v) {
    // Minus zero would come back from an integer as plus zero, so it is sent as float bits.
    if (v == 0.0f) return !std::signbit(v);
    // 10.5 gives 2688, a whole number, and is on the grid; 0.1 gives about 25.6 and is not. The
    // limit of 2^30 is 4194304 pixels.
    const float q = v * format::kPositionGrid;
    return std::abs(q) < 1073741824.0f && q == std::floor(q);
}

}  // namespace

void RecordingWriter::Magic(Bytes& out) {
    out.insert(out.end(), format::kMagic.begin(), format::kMagic.end());
    out.push_back(format::kVersion);
}

void RecordingWriter::Info(Bytes& out, const SessionInfo& info) {
    ByteWriter w(out);
    w.U8(format::kInfo);
    w.String(info.buildVersion);
    w.Varint(info.seed);
    w.Signed(info.sceneIndex);
    w.String(info.sceneFile);
    w.Signed(info.level);
    w.Varint(static_cast<std::uint64_t>(info.window.x));
    w.Varint(static_cast<std::uint64_t>(info.window.y));
    w.U8(info.safeArea ? 1 : 0);
    if (info.safeArea)
        for (int i = 0; i < 4; ++i) w.Signed((*info.safeArea)[i]);
    w.Varint(static_cast<std::uint64_t>(info.hashEvery));
    w.Varint(info.parts.size());
    for (const std::string& p : info.parts) w.String(p);
}

void RecordingWriter::Checkpoint(Bytes& out, const replay::Checkpoint& c) {
    _deltaTime = 0.0f;
    _position = glm::vec2(0.0f);
    ByteWriter w(out);
    w.U8(format::kCheckpoint);
    w.Varint(c.frame);
    w.Varint(c.storedValues.size());
    for (const auto& [key, value] : c.storedValues) {
        w.String(key);
        w.Signed(value);
    }
    w.String(c.random);
    w.F32(c.timeScale);
    w.F32(c.fixedDeltaTime);
    w.F64(c.time);
    w.F64(c.unscaledTime);
    w.F64(c.fixedAccumulator);
    w.Varint(static_cast<std::uint64_t>(c.screen.x));
    w.Varint(static_cast<std::uint64_t>(c.screen.y));
    w.Signed(c.sceneIndex);
    w.String(c.scenePath);
}

// The step is taken between the two grid values: from 3 to 2.5 it is 640 - 768 = -128. The base
// moves on after a raw position too, as it does in the reader.
void RecordingWriter::Position(Bytes& out, glm::vec2 p, bool raw) {
    ByteWriter w(out);
    if (raw) {
        w.F32(p.x);
        w.F32(p.y);
    } else {
        const auto qx = static_cast<std::int64_t>(p.x * format::kPositionGrid);
        const auto qy = static_cast<std::int64_t>(p.y * format::kPositionGrid);
        w.Signed(qx - static_cast<std::int64_t>(_position.x * format::kPositionGrid));
        w.Signed(qy - static_cast<std::int64_t>(_position.y * format::kPositionGrid));
    }
    _position = p;
}

void RecordingWriter::Frame(Bytes& out, const FrameRecord& f) {
    std::uint8_t flags = 0;
    // Compares bits, not values, so that a change from 0 to minus zero is still written and the
    // replay gets the same float.
    const bool newDelta = std::bit_cast<std::uint32_t>(f.deltaTime) != std::bit_cast<std::uint32_t>(_deltaTime);
    if (newDelta) flags |= format::kFrameDelta;
    if (!f.input.empty()) flags |= format::kFrameInput;
    if (f.hashMask) flags |= format::kFrameHashes;
    if (f.screen) flags |= format::kFrameScreen;
    if (f.paused) flags |= format::kFramePause | (*f.paused ? format::kFramePaused : 0);
    if (!f.commands.empty()) flags |= format::kFrameCommands;
    ByteWriter w(out);
    w.U8(format::kFrame | flags);
    if (newDelta) {
        w.F32(f.deltaTime);
        _deltaTime = f.deltaTime;
    }
    if (!f.input.empty()) {
        w.Varint(f.input.size());
        for (const input::InputEvent& e : f.input) {
            const bool positioned = HasPosition(e.kind);
            // The grid holds only positions whose difference from the last one is also exact.
            const bool raw = positioned && !(OnGrid(e.position.x) && OnGrid(e.position.y) && OnGrid(_position.x) &&
                                             OnGrid(_position.y));
            w.U8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.kind) | (e.down ? format::kEventDown : 0) |
                                           (raw ? format::kEventRawPosition : 0)));
            // Moves _position on, so raw must be worked out first, from the old one. After an
            // off-grid position the next one goes raw too, even if it lies on the grid itself.
            if (positioned) Position(out, e.position, raw);
            if (e.kind == Kind::MouseButton || e.kind == Kind::Key) w.Varint(static_cast<std::uint64_t>(e.code));
            if (e.kind == Kind::FingerDown || e.kind == Kind::FingerMoved || e.kind == Kind::FingerUp)
                w.Signed(e.finger);
        }
    }
    if (f.screen) {
        w.Varint(static_cast<std::uint64_t>(f.screen->x));
        w.Varint(static_cast<std::uint64_t>(f.screen->y));
    }
    if (f.hashMask) {
        w.Varint(f.hashMask);
        // The reader takes one hash per set bit of the mask, so the list must hold just as many.
        for (std::uint32_t h : f.hashes) w.U32(h);
    }
    if (!f.commands.empty()) {
        w.Varint(f.commands.size());
        for (const Command& c : f.commands) {
            w.String(c.name);
            w.Varint(c.args.size());
            for (std::int32_t a : c.args) w.Signed(a);
        }
    }
}

void RecordingWriter::Error(Bytes& out, const ErrorNote& note) {
    ByteWriter w(out);
    w.U8(format::kError);
    w.Varint(note.frame);
    // Cut to the reader's limit, since a longer message would get the whole file refused.
    w.String(note.message.substr(0, format::kMaxText));
}

void RecordingWriter::Log(Bytes& out, std::string_view text) {
    ByteWriter w(out);
    w.U8(format::kLog);
    // Keeps the end of the text: one 10 bytes over the limit loses its first 10 bytes.
    w.String(text.substr(text.size() > format::kMaxLogBytes ? text.size() - format::kMaxLogBytes : 0));
}

void RecordingWriter::End(Bytes& out, const FinalState& end) {
    ByteWriter w(out);
    w.U8(format::kEnd);
    w.Varint(end.frame);
    w.Varint(end.hashes.size());
    for (std::uint64_t h : end.hashes) w.U64(h);
}

// Errors follow all the stretches because each carries its own frame number. An empty log gets no
// record and reads back as empty.
RecordingWriter::Bytes RecordingWriter::Encode(const Recording& r) {
    Bytes out;
    Magic(out);
    Info(out, r.info);
    RecordingWriter writer;
    for (const Stretch& s : r.stretches) {
        writer.Checkpoint(out, s.start);
        for (const FrameRecord& f : s.frames) writer.Frame(out, f);
    }
    for (const ErrorNote& e : r.errors) Error(out, e);
    if (!r.log.empty()) Log(out, r.log);
    if (r.end) End(out, *r.end);
    return out;
}

}  // namespace jw::replay

/*
 * Turns the bytes of a replay file back into a Recording in one forward pass. ReadFile checks the
 * path and the size, loads the file and hands it to Parse, which runs a fresh Parser over it. Run
 * checks the magic and version, then takes one record at a time by its tag, adding frames to the
 * newest stretch. Time steps and pointer positions build on earlier ones, so records must be read
 * in file order, and the field order here must match RecordingWriter.
 */
#include "engine/replay/RecordingReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "engine/input/Key.h"
#include "engine/replay/RecordingFormat.h"

namespace jw::replay {
namespace {

using Kind = input::InputEvent::Kind;
// Furthest one coordinate may move in a single step, in 1/256 pixel. The writer keeps grid values
// below 2^30 in size, so its own steps stay under 2^31 and this limit does not refuse them.
constexpr std::int64_t kMaxGridStep = std::int64_t{1} << 40;

// The standard text form of std::mt19937: 624 words below 2^32 and the index into them (at most
// 624), separated by single spaces. Anything else is refused before the library reads it, since
// the library trusts the index.
bool IsGeneratorState(const std::string& text) {
    std::size_t count = 0;
    std::size_t i = 0;
    std::uint64_t last = 0;
    while (i < text.size()) {
        if (count > 0) {
            if (text[i] != ' ') return false;
            ++i;
        }
        const std::size_t start = i;
        std::uint64_t v = 0;
        // Stopping after 11 digits keeps v far from overflowing 64 bits, as 11 digits reach at
        // most 99999999999. A longer run leaves a digit where a space or the end must be, so the
        // next check refuses it.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 11)
            v = v * 10 + static_cast<std::uint64_t>(text[i++] - '0');
        if (i == start || v > 0xFFFFFFFFu || (i < text.size() && text[i] != ' ')) return false;
        last = v;
        ++count;
    }
    // 624 state words plus the index make 625. Empty text gives a count of 0 and is refused here.
    return count == std::mt19937::state_size + 1 && last <= std::mt19937::state_size;
}

class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : _in(bytes) {}

    Recording Run() {
        Recording r;
        for (std::size_t i = 0; i < format::kMagic.size(); ++i)
            if (_in.U8("the file's magic") != static_cast<std::uint8_t>(format::kMagic[i]))
                _in.Fail(0, "not a replay file (it does not start with JWREPLAY)");
        const std::size_t versionAt = _in.offset();
        const std::uint8_t version = _in.U8("the format version");
        if (version != format::kVersion)
            _in.Fail(versionAt, "format version " + std::to_string(version) + ", this build reads version " +
                                    std::to_string(format::kVersion));
        bool haveInfo = false;
        while (!_in.AtEnd()) {
            const std::size_t at = _in.offset();
            const std::uint8_t tag = _in.U8("a record tag");
            // Frame tags have the top bit set and the letter tags do not, so this one test
            // separates them. Requiring a checkpoint also covers the session info, since a
            // checkpoint is refused until that has been read.
            if (tag & format::kFrame) {
                if (r.stretches.empty()) _in.Fail(at, "a frame before the first checkpoint");
                if (++_frames > format::kMaxFrames) _in.Fail(at, "more frames than a replay can hold");
                if (tag & ~(format::kFrame | format::kFrameFlags)) _in.Fail(at, "a frame with unknown flags");
                r.stretches.back().frames.push_back(Frame(tag, r.info));
                continue;
            }
            if (!haveInfo && tag != format::kInfo) _in.Fail(at, "expected the session info record first");
            switch (tag) {
                case format::kInfo:
                    if (haveInfo) _in.Fail(at, "a second session info record");
                    r.info = Info();
                    haveInfo = true;
                    break;
                case format::kCheckpoint:
                    r.stretches.push_back({ReadCheckpoint(), {}});
                    break;
                case format::kError:
                    // The braces make the frame number be read before the message; as plain
                    // function arguments the two reads could happen in either order.
                    r.errors.push_back(
                        {_in.Varint("the error's frame"), _in.String("the error's message", format::kMaxText)});
                    break;
                case format::kLog:
                    r.log = _in.String("the log", format::kMaxLogBytes);
                    break;
                case format::kEnd:
                    r.end = End(r.info);
                    break;
                default:
                    _in.Fail(at, "unknown record tag " + std::to_string(tag));
            }
        }
        if (!haveInfo) _in.Fail(_in.offset(), "the file ends before its session info");
        if (r.stretches.empty()) _in.Fail(_in.offset(), "the file ends before its first checkpoint");
        return r;
    }

private:
    int Side(const char* what) { return static_cast<int>(_in.Bounded(what, 1, format::kMaxScreenSide)); }
    // The range is checked on the 64-bit value, before the cast to int, so a huge number cannot
    // wrap into the accepted range.
    int UnsignedSide(const char* what) {
        const std::size_t at = _in.offset();
        const std::uint64_t v = _in.Varint(what);
        if (v < 1 || v > static_cast<std::uint64_t>(format::kMaxScreenSide))
            _in.Fail(at, std::string(what) + " is " + std::to_string(v) + ", expected 1 to " +
                             std::to_string(format::kMaxScreenSide));
        return static_cast<int>(v);
    }
    // Also serves for single values such as the seed or a key code. The offset is noted before the
    // read so that the error points at the number's first byte.
    std::uint64_t Count(const char* what, std::uint64_t max) {
        const std::size_t at = _in.offset();
        const std::uint64_t v = _in.Varint(what);
        if (v > max)
            _in.Fail(at, std::string(what) + " is " + std::to_string(v) + ", expected at most " + std::to_string(max));
        return v;
    }

    // Fields come in the order RecordingWriter::Info writes them. The parts list at the end sets
    // what later records may hold: the bits of a hash mask and the number of final hashes.
    SessionInfo Info() {
        SessionInfo s;
        s.buildVersion = _in.String("the build version", format::kMaxText);
        s.seed = static_cast<std::uint32_t>(Count("the seed", std::numeric_limits<std::uint32_t>::max()));
        s.sceneIndex = static_cast<int>(_in.Bounded("the scene index", -1, 1 << 20));
        s.sceneFile = _in.String("the scene file", format::kMaxText);
        s.level = static_cast<int>(_in.Bounded("the level", -1, 1 << 20));
        s.window.x = UnsignedSide("the window width");
        s.window.y = UnsignedSide("the window height");
        const std::size_t safeAt = _in.offset();
        const std::uint8_t hasSafeArea = _in.U8("the safe area flag");
        if (hasSafeArea > 1)
            _in.Fail(safeAt, "the safe area flag is " + std::to_string(hasSafeArea) + ", expected 0 or 1");
        if (hasSafeArea) {
            glm::ivec4 r;
            for (int i = 0; i < 4; ++i)
                r[i] =
                    static_cast<int>(_in.Bounded("a safe area side", -format::kMaxScreenSide, format::kMaxScreenSide));
            s.safeArea = r;
        }
        s.hashEvery = static_cast<int>(Count("the hash interval", 1 << 20));
        if (s.hashEvery < 1) _in.Fail(_in.offset() - 1, "the hash interval is 0, expected 1 or more");
        const std::uint64_t parts = Count("the number of state parts", format::kMaxParts);
        for (std::uint64_t i = 0; i < parts; ++i)
            s.parts.push_back(_in.String("a state part's name", format::kMaxText));
        return s;
    }

    // Clears the carried time step and pointer position as RecordingWriter::Checkpoint does. If
    // only one side did so, the first grid step after the checkpoint would be added to a different
    // base and land elsewhere.
    replay::Checkpoint ReadCheckpoint() {
        _deltaTime = 0.0f;
        _position = glm::vec2(0.0f);
        replay::Checkpoint c;
        c.frame = _in.Varint("the checkpoint's frame");
        const std::uint64_t n = Count("the number of stored values", format::kMaxStoredValues);
        for (std::uint64_t i = 0; i < n; ++i) {
            std::string key = _in.String("a stored value's key", format::kMaxText);
            const auto value = static_cast<std::int32_t>(_in.Bounded(
                "a stored value", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
            c.storedValues.emplace_back(std::move(key), value);
        }
        const std::size_t randomAt = _in.offset();
        // A full generator state is at most 624 words of 10 digits, 624 spaces and a 3-digit
        // index, 6867 characters, so 65536 leaves ample room.
        c.random = _in.String("the random generator's state", 64 * 1024);
        if (!IsGeneratorState(c.random)) _in.Fail(randomAt, "the random generator's state does not read back");
        c.timeScale = _in.FiniteF32("the time scale");
        c.fixedDeltaTime = _in.FiniteF32("the fixed time step");
        if (!(c.fixedDeltaTime > 0.0f)) _in.Fail(_in.offset() - 4, "the fixed time step is not above 0");
        c.time = _in.F64("the game time");
        c.unscaledTime = _in.F64("the unscaled time");
        c.fixedAccumulator = _in.F64("the fixed-step accumulator");
        c.screen.x = UnsignedSide("the screen width");
        c.screen.y = UnsignedSide("the screen height");
        c.sceneIndex = static_cast<int>(_in.Bounded("the checkpoint's scene index", -1, 1 << 20));
        c.scenePath = _in.String("the checkpoint's scene path", format::kMaxText);
        return c;
    }

    // Gives the event's position and keeps it as the base for the next one, in both forms. A raw
    // position replaces the base outright.
    glm::vec2 Position(bool raw) {
        if (raw) {
            const float x = _in.FiniteF32("a pointer x");
            const float y = _in.FiniteF32("a pointer y");
            _position = {x, y};
            return _position;
        }
        // Works in whole 1/256 pixels: from 10.5 (2688) a step of 64 gives 2752, which is 10.75.
        const auto step = [&](float from, const char* what) {
            const std::int64_t d = _in.Bounded(what, -kMaxGridStep, kMaxGridStep);
            return static_cast<float>(static_cast<std::int64_t>(from * format::kPositionGrid) + d) /
                   format::kPositionGrid;
        };
        const float x = step(_position.x, "a pointer x step");
        const float y = step(_position.y, "a pointer y step");
        _position = {x, y};
        return _position;
    }

    // One byte holds the kind and flags; then come the position, the code and the finger id, for
    // the kinds that have them. Byte 0x12 is kind 2 with down set and no raw position.
    input::InputEvent Event() {
        const std::size_t at = _in.offset();
        const std::uint8_t b = _in.U8("an input event");
        if (b & 0xC0) _in.Fail(at, "an input event with unknown flags");
        const auto kindValue = b & format::kEventKindMask;
        if (kindValue >= static_cast<int>(Kind::Count))
            _in.Fail(at, "unknown input event kind " + std::to_string(kindValue));
        input::InputEvent e;
        e.kind = static_cast<Kind>(kindValue);
        e.down = (b & format::kEventDown) != 0;
        const bool raw = (b & format::kEventRawPosition) != 0;
        // This list has to match HasPosition in RecordingWriter.cpp. A kind on one side and not
        // the other would shift the bytes read after it.
        const bool positioned = e.kind == Kind::MouseMoved || e.kind == Kind::MouseButton ||
                                e.kind == Kind::FingerDown || e.kind == Kind::FingerMoved || e.kind == Kind::FingerUp;
        if (raw && !positioned) _in.Fail(at, "a position flag on an event without a position");
        if (positioned) e.position = Position(raw);
        if (e.kind == Kind::MouseButton) e.code = static_cast<int>(Count("a mouse button", 31));
        if (e.kind == Kind::Key) { e.code = static_cast<int>(Count("a key", static_cast<int>(input::Key::Count) - 1)); }
        if (e.kind == Kind::FingerDown || e.kind == Kind::FingerMoved || e.kind == Kind::FingerUp)
            e.finger = _in.Signed("a finger id");
        return e;
    }

    FrameRecord Frame(std::uint8_t tag, const SessionInfo& info) {
        FrameRecord f;
        // Without the flag the last time step still holds, or 0 right after a checkpoint.
        if (tag & format::kFrameDelta) {
            const std::size_t at = _in.offset();
            _deltaTime = _in.FiniteF32("a frame's time step");
            if (_deltaTime < 0.0f) _in.Fail(at, "a frame's time step is negative");
        }
        f.deltaTime = _deltaTime;
        if (tag & format::kFrameInput) {
            // The count is checked before the reserve, so a damaged number asks for room for at
            // most 65536 events.
            const std::uint64_t n = Count("a frame's number of input events", format::kMaxEventsPerFrame);
            if (n == 0) _in.Fail(_in.offset() - 1, "a frame announces input and has none");
            f.input.reserve(static_cast<std::size_t>(n));
            for (std::uint64_t i = 0; i < n; ++i) f.input.push_back(Event());
        }
        // The body does not follow the order of the flag bits: the screen is bit 3 and the hashes
        // bit 2, yet the screen comes first, as the writer puts it.
        if (tag & format::kFrameScreen) {
            const int width = UnsignedSide("a screen width");
            const int height = UnsignedSide("a screen height");
            f.screen = glm::ivec2(width, height);
        }
        if (tag & format::kFramePause) f.paused = (tag & format::kFramePaused) != 0;
        else if (tag & format::kFramePaused) _in.Fail(_in.offset(), "a pause value without a pause change");
        if (tag & format::kFrameHashes) {
            const std::size_t at = _in.offset();
            const std::uint64_t mask = _in.Varint("a frame's hash mask");
            // The shift drops the bits of listed parts, so whatever remains names a part that does
            // not exist. With 3 parts, mask 5 leaves 0 and brings hashes for parts 0 and 2, while
            // mask 8 leaves 1 and is refused. At most 32 parts are listed, so the shift stays
            // within 64 bits and the cast below loses nothing.
            if (mask == 0 || mask >> info.parts.size()) _in.Fail(at, "a hash mask naming parts the file does not list");
            f.hashMask = static_cast<std::uint32_t>(mask);
            for (std::size_t i = 0; i < info.parts.size(); ++i)
                if (mask & (std::uint64_t{1} << i)) f.hashes.push_back(_in.U32("a state hash"));
        }
        if (tag & format::kFrameCommands) {
            const std::uint64_t n = Count("a frame's number of commands", format::kMaxCommandsPerFrame);
            if (n == 0) _in.Fail(_in.offset() - 1, "a frame announces commands and has none");
            for (std::uint64_t i = 0; i < n; ++i) {
                Command c;
                c.name = _in.String("a command's name", format::kMaxCommandName);
                const std::uint64_t argc = Count("a command's number of arguments", format::kMaxCommandArgs);
                for (std::uint64_t k = 0; k < argc; ++k)
                    c.args.push_back(static_cast<std::int32_t>(_in.Bounded("a command's argument",
                                                                           std::numeric_limits<std::int32_t>::min(),
                                                                           std::numeric_limits<std::int32_t>::max())));
                f.commands.push_back(std::move(c));
            }
        }
        return f;
    }

    // One full 64-bit hash per listed part, in the order of SessionInfo::parts. With a different
    // count the hashes could not be matched to their parts, so it is refused.
    FinalState End(const SessionInfo& info) {
        FinalState e;
        e.frame = _in.Varint("the final frame");
        const std::size_t at = _in.offset();
        const std::uint64_t n = Count("the number of final hashes", format::kMaxParts);
        if (n != info.parts.size()) _in.Fail(at, "the final hashes do not match the listed state parts");
        for (std::uint64_t i = 0; i < n; ++i) e.hashes.push_back(_in.U64("a final hash"));
        return e;
    }

    ByteReader _in;
    std::size_t _frames = 0;
    float _deltaTime = 0.0f;
    glm::vec2 _position{0.0f};
};

}  // namespace

Recording RecordingReader::Parse(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }

// The filesystem calls take an error code, so their failures come out as a ReplayFileError. A
// missing path and a folder both stop at the first check.
Recording RecordingReader::ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ReplayFileError(0, "'" + path.string() + "' is not a file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ReplayFileError(0, "cannot read '" + path.string() + "': " + ec.message());
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (size > format::kMaxFileBytes)
        throw ReplayFileError(0, "'" + path.string() + "' is " + std::to_string(size) +
                                     " bytes, more than a replay can be");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Fails if fewer bytes arrive than the size promised. An empty file gets through here and is
    // refused by Parse at the magic.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw ReplayFileError(0, "cannot read '" + path.string() + "'");
    return Parse(bytes);
}

}  // namespace jw::replay

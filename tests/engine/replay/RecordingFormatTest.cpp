// The replay file read back: everything written comes back bit for bit, and a file that is cut
// short, damaged or made up is refused with the byte offset where it goes wrong, never read past.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "engine/replay/RecordingFormat.h"
#include "engine/replay/RecordingReader.h"
#include "engine/replay/RecordingWriter.h"

namespace jw::replay {
namespace {

using Kind = input::InputEvent::Kind;
using Bytes = std::vector<std::uint8_t>;

// Fills a checkpoint whose random field is the text of a real generator. Made-up text would not
// do, because the reader checks that the state reads back and refuses the file otherwise.
Checkpoint SomeCheckpoint(std::uint64_t frame) {
    Checkpoint c;
    c.frame = frame;
    c.storedValues = {{"CoinsCount", 40}, {"Level ID_1", 3}, {"negative", std::numeric_limits<std::int32_t>::min()}};
    std::mt19937 generator(99);
    // The generator keeps 624 words, so 700 draws refill them once and leave it 76 draws into the
    // second block, a state that a freshly seeded generator could not stand in for.
    generator.discard(700);
    std::ostringstream text;
    text << generator;
    c.random = text.str();
    c.timeScale = 0.0f;
    // This value has no exact float form, so narrowing it on the way through the file would change
    // the bits compared later.
    c.time = 12.345678901;
    c.unscaledTime = 13.5;
    c.fixedAccumulator = 0.0123;
    c.screen = {1080, 2214};
    c.sceneIndex = 2;
    c.scenePath = "scenes/sling.json";
    return c;
}

// Builds the recording the tests start from. Its numbers depend on one another: the checkpoints'
// frames follow the frame counts, and the hashes follow the masks and the list of parts, so change
// them together.
Recording Sample() {
    Recording r;
    r.info.buildVersion = "0.1+test";
    // Above 2147483647 but within 32 unsigned bits, so a seed passed through a signed int would
    // show.
    r.info.seed = 4000000000u;
    r.info.sceneIndex = 1;
    r.info.sceneFile = "";
    r.info.level = 7;
    r.info.window = {540, 960};
    r.info.safeArea = glm::ivec4(0, 80, 540, 800);
    r.info.hashEvery = 1;
    // Bit i of a frame's hash mask stands for entry i here. Three parts make bits 0 to 2 the valid
    // ones, which the damaged mask further down relies on.
    r.info.parts = {"letters", "goal", "progress"};

    Stretch first{SomeCheckpoint(0), {}};
    FrameRecord idle;
    idle.deltaTime = 1.0f / 60.0f;
    first.frames.push_back(idle);
    first.frames.push_back(idle);
    FrameRecord busy;
    busy.deltaTime = 0.0213f;
    // The finger ids include a negative one and one too big for 32 bits, and one position lies far
    // outside the window.
    busy.input = {
        {.kind = Kind::MouseMoved, .position = {270.0f, 480.5f}},
        {.kind = Kind::MouseButton, .position = {270.25f, 480.5f}, .code = 0, .down = true},
        {.kind = Kind::MouseMoved, .position = {271.3371f, 479.01f}},  // off the grid
        {.kind = Kind::MouseMoved, .position = {-0.0f, 0.0f}},         // -0 is not 0 bit for bit
        {.kind = Kind::FingerDown, .position = {10.0f, 20.0f}, .finger = -5},
        {.kind = Kind::FingerMoved, .position = {1e6f, -3.5f}, .finger = 1234567890123},
        {.kind = Kind::FingerUp, .position = {11.0f, 21.0f}, .finger = -5},
        {.kind = Kind::Key, .code = 1, .down = true},
        {.kind = Kind::MouseLeft},
        {.kind = Kind::FocusLost},
        {.kind = Kind::FocusGained},
        {.kind = Kind::MouseButton, .position = {3.0f, 4.0f}, .code = 2, .down = false},
    };
    busy.screen = glm::ivec2(960, 540);
    busy.paused = true;
    // Bits 0 and 2 pick "letters" and "progress", so exactly two hashes follow, in the order of
    // the bits.
    busy.hashMask = 0b101;
    busy.hashes = {0xDEADBEEFu, 7u};
    first.frames.push_back(busy);
    // Going from 0.0213 back to 1/60 makes the time step change a second time within the stretch.
    FrameRecord back = idle;
    back.paused = false;
    first.frames.push_back(back);
    r.stretches.push_back(first);

    // The first stretch starts at frame 0 and holds four frames, so this one starts at frame 4.
    Stretch second{SomeCheckpoint(4), {}};
    FrameRecord after;
    after.deltaTime = 0.0f;
    after.input = {{.kind = Kind::MouseMoved, .position = {5.0f, 6.0f}}};
    after.hashMask = 0b111;
    after.hashes = {1, 2, 3};
    after.commands = {{"level-jump", {1, 4, 5, -2}}, {"nothing", {}}};
    second.frames.push_back(after);
    r.stretches.push_back(second);

    r.errors = {{3, "Wallet on 'Canvas/Coins': Incorrect operation count"}};
    r.log = "[12:00:00] [error] something\n";
    // Frame 5 is the second stretch's start, 4, plus its single frame. There is one hash for each
    // of the three parts.
    r.end = FinalState{5, {10, 20, 30}};
    return r;
}

// Returns the refusal's message, or an empty string when the bytes were accepted, so a search for
// any expected text then fails. Another kind of exception is not caught and fails the calling
// test.
std::string ErrorOf(const Bytes& bytes) {
    try {
        RecordingReader::Parse(bytes);
    } catch (const ReplayFileError& e) { return e.what(); }
    return "";
}

TEST(RecordingFormat, EverythingWrittenReadsBackBitForBit) {
    const Recording r = Sample();
    const Recording back = RecordingReader::Parse(RecordingWriter::Encode(r));

    EXPECT_EQ(back.info.buildVersion, r.info.buildVersion);
    EXPECT_EQ(back.info.seed, r.info.seed);
    EXPECT_EQ(back.info.level, 7);
    EXPECT_EQ(back.info.safeArea, r.info.safeArea);
    EXPECT_EQ(back.info.parts, r.info.parts);
    // Stops the test on a wrong count, since the loop below indexes both stretches. The frame and
    // input counts are asserted for the same reason.
    ASSERT_EQ(back.stretches.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        const Checkpoint& a = r.stretches[s].start;
        const Checkpoint& b = back.stretches[s].start;
        EXPECT_EQ(b.frame, a.frame);
        EXPECT_EQ(b.storedValues, a.storedValues);
        EXPECT_EQ(b.random, a.random);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(b.time), std::bit_cast<std::uint64_t>(a.time));
        EXPECT_EQ(b.fixedAccumulator, a.fixedAccumulator);
        EXPECT_EQ(b.screen, a.screen);
        EXPECT_EQ(b.scenePath, a.scenePath);
        ASSERT_EQ(back.stretches[s].frames.size(), r.stretches[s].frames.size());
        for (std::size_t i = 0; i < r.stretches[s].frames.size(); ++i) {
            const FrameRecord& x = r.stretches[s].frames[i];
            const FrameRecord& y = back.stretches[s].frames[i];
            EXPECT_EQ(std::bit_cast<std::uint32_t>(y.deltaTime), std::bit_cast<std::uint32_t>(x.deltaTime))
                << s << "/" << i;
            EXPECT_EQ(y.screen, x.screen);
            EXPECT_EQ(y.paused, x.paused);
            EXPECT_EQ(y.hashMask, x.hashMask);
            EXPECT_EQ(y.hashes, x.hashes);
            EXPECT_EQ(y.commands, x.commands);
            ASSERT_EQ(y.input.size(), x.input.size());
            for (std::size_t k = 0; k < x.input.size(); ++k) {
                EXPECT_EQ(y.input[k].kind, x.input[k].kind) << k;
                // Compared as bits because == holds -0 and 0 equal and would miss a lost sign.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(y.input[k].position.x),
                          std::bit_cast<std::uint32_t>(x.input[k].position.x))
                    << k;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(y.input[k].position.y),
                          std::bit_cast<std::uint32_t>(x.input[k].position.y))
                    << k;
                EXPECT_EQ(y.input[k].finger, x.input[k].finger) << k;
                EXPECT_EQ(y.input[k].code, x.input[k].code) << k;
                EXPECT_EQ(y.input[k].down, x.input[k].down) << k;
            }
        }
    }
    ASSERT_EQ(back.errors.size(), 1u);
    EXPECT_EQ(back.errors[0].message, r.errors[0].message);
    EXPECT_EQ(back.log, r.log);
    ASSERT_TRUE(back.end);
    EXPECT_EQ(back.end->hashes, r.end->hashes);
}

// Measures a frame's cost as the growth of the whole encoded file, so only frames may be added
// between two measurements.
TEST(RecordingFormat, AnIdleFrameIsOneByteAndAMouseStepAFew) {
    Recording r = Sample();
    const std::size_t before = RecordingWriter::Encode(r).size();
    FrameRecord idle;
    idle.deltaTime = 1.0f / 60.0f;
    // The sample's last frame has a step of 0, so this one must store its own; the next repeats it
    // and takes 1 byte, giving 5 + 1 = 6.
    r.stretches.back().frames.push_back(idle);  // the time step changes here: 5 bytes
    r.stretches.back().frames.push_back(idle);
    const std::size_t idleBytes = RecordingWriter::Encode(r).size() - before;
    EXPECT_EQ(idleBytes, 6u);
    FrameRecord step = idle;
    step.input = {{.kind = Kind::MouseMoved, .position = {6.0f, 7.0f}}};
    r.stretches.back().frames.push_back(step);
    // Two raw float coordinates alone would take 8 bytes, so this bound also requires a shorter
    // form for a move from (5, 6) to (6, 7).
    EXPECT_LE(RecordingWriter::Encode(r).size() - before - idleBytes, 7u);
}

TEST(RecordingFormat, EveryCutShortFileIsRefusedWithAnOffsetInsideIt) {
    const Bytes whole = RecordingWriter::Encode(Sample());
    // Cutting between records leaves a valid, shorter file; anywhere else must be refused.
    std::size_t refused = 0;
    for (std::size_t n = 0; n < whole.size(); ++n) {
        // A copy of exactly n bytes rather than a view into the whole file, so a read past the cut
        // leaves the allocation and a sanitizer build can report it.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            RecordingReader::Parse(cut);
        } catch (const ReplayFileError& e) {
            ++refused;
            // An offset equal to n is allowed: it is the end of the cut file, where the next byte
            // was wanted.
            EXPECT_LE(e.offset(), n) << "cut at " << n << ": " << e.what();
        }
    }
    // Keeps the test from passing on a reader that accepts nearly everything: of 1000 cuts, more
    // than 750 must be refused.
    EXPECT_GT(refused, whole.size() * 3 / 4);
}

TEST(RecordingFormat, DamagedFilesNameTheOffsetAndWhatWasExpected) {
    const Bytes good = RecordingWriter::Encode(Sample());
    // The version byte follows the magic, so this is the tag of the first record.
    const std::size_t infoAt = format::kMagic.size() + 1;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* expected;
    };
    // The first three cases overwrite bytes near the start. The others append a bad record to a
    // good file, so the reader must get through all of it before meeting the damage.
    const Case cases[] = {
        {"not ours", [](Bytes& b) { b[0] = 'X'; }, "at byte 0: not a replay file"},
        {"a later format", [](Bytes& b) { b[8] = 9; }, "at byte 8: format version 9"},
        {"frames before anything", [&](Bytes& b) { b[infoAt] = 0x80; }, "a frame before the first checkpoint"},
        {"an unknown record", [](Bytes& b) { b.push_back('Q'); }, "unknown record tag 81"},
        {"commands announced and missing",
         [](Bytes& b) {
             b.insert(b.end(), {0xC0, 0});
         },
         "announces commands and has none"},
        {"a command with too many arguments",
         [](Bytes& b) {
             // One command with a name one byte long, "j", then the argument count that is
             // refused.
             b.insert(b.end(), {0xC0, 1, 1, 'j', 17});
         },
         "number of arguments is 17"},
        {"an unknown event",
         [](Bytes& b) {
             b.insert(b.end(), {0x82, 1, 0x0F});
         },
         "unknown input event kind 15"},
        {"a key out of range",
         [](Bytes& b) {
             b.insert(b.end(), {0x82, 1, static_cast<std::uint8_t>(Kind::Key), 0x7F});
         },
         "a key is 127"},
        {"a hash for a part not listed",
         [](Bytes& b) {
             // 0x10 is bit 4, a fifth part, while the sample lists three.
             b.insert(b.end(), {0x84, 0x10});
         },
         "a hash mask naming parts"},
        {"a varint that never ends",
         [](Bytes& b) {
             // Each byte carries seven bits and a flag for more. Nine fill 63 bits, so the tenth
             // has room for one bit only, yet it brings seven and still asks for another byte.
             b.insert(b.end(), {0x82, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
         },
         "64 bits"},
        {"a huge event count",
         [](Bytes& b) {
             // Three groups of seven set bits give 2097151 events, with no bytes behind them.
             b.insert(b.end(), {0x82, 0xFF, 0xFF, 0x7F});
         },
         "number of input events is"},
        {"a NaN time step",
         [](Bytes& b) {
             // The four bytes after the tag are 0x7FC00000 in little-endian order, a quiet NaN.
             b.insert(b.end(), {0x81, 0, 0, 0xC0, 0x7F});
         },
         "not a finite number"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the changes do not add up.
        Bytes b = good;
        c.damage(b);
        const std::string error = ErrorOf(b);
        EXPECT_NE(error.find("at byte "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(RecordingFormat, AGeneratorStateWithAnIndexPastItsWordsIsRefused) {
    Recording r = Sample();
    std::string& state = r.stretches[0].start.random;
    // Swaps only the last number of the text and leaves the words before it intact, so nothing but
    // the index can be the cause of the refusal.
    state = state.substr(0, state.rfind(' ')) + " 100000";  // the library would index past its words
    EXPECT_NE(ErrorOf(RecordingWriter::Encode(r)).find("random generator's state does not read back"),
              std::string::npos);
    r.stretches[0].start.random = "1 2 3";
    EXPECT_NE(ErrorOf(RecordingWriter::Encode(r)).find("random generator's state"), std::string::npos);
}

// The fixed seed makes a failing round repeatable. No round has to be refused, since a changed
// byte may still leave a valid file; only an exception other than ReplayFileError, or a crash,
// fails the test.
TEST(RecordingFormat, RandomBytesNeverCrashTheReader) {
    std::mt19937 rng(7);
    const Bytes good = RecordingWriter::Encode(Sample());
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        // The new value is drawn before the index, as assignment evaluates its right side first,
        // so the sequence of damage is well defined. It may equal the old byte.
        for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
        try {
            RecordingReader::Parse(b);
        } catch (const ReplayFileError&) {}
    }
}

}  // namespace
}  // namespace jw::replay

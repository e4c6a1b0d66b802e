#pragma once
// The replay file's layout, shared by the writer and the reader. After an 8-byte magic and a
// version byte, the file is a stream of records, each opening with a tag byte:
//   'I' session info (first), 'C' checkpoint (a stretch starts), frames, 'X' an error caught,
//   'L' the log's last lines, 'E' the final full hashes.
// A frame is one byte 0x80 | flags, then only what the flags announce, so an idle frame costs one
// byte: a new time step (float bits), the input events, the screen's new size, a pause change,
// the changed state hashes and the commands a tool ran. Pointer positions go as the difference from the previous one in
// 1/256 pixel when they lie on that grid (every mouse position does), else as float bits.
// Deltas restart at each checkpoint, so a file can begin at any stretch.

#include <cstdint>
#include <string_view>

namespace jw::replay::format {

constexpr std::string_view kMagic = "JWREPLAY";
constexpr std::uint8_t kVersion = 1;

constexpr std::uint8_t kInfo = 'I';
constexpr std::uint8_t kCheckpoint = 'C';
constexpr std::uint8_t kError = 'X';
constexpr std::uint8_t kLog = 'L';
constexpr std::uint8_t kEnd = 'E';

constexpr std::uint8_t kFrame = 0x80;
constexpr std::uint8_t kFrameDelta = 1 << 0;
constexpr std::uint8_t kFrameInput = 1 << 1;
constexpr std::uint8_t kFrameHashes = 1 << 2;
constexpr std::uint8_t kFrameScreen = 1 << 3;
constexpr std::uint8_t kFramePause = 1 << 4;
constexpr std::uint8_t kFramePaused = 1 << 5;  // the pause change's value
constexpr std::uint8_t kFrameCommands = 1 << 6;
constexpr std::uint8_t kFrameFlags = 0x7F;

// An input event's byte: the kind in the low four bits, then these.
constexpr std::uint8_t kEventDown = 1 << 4;
constexpr std::uint8_t kEventRawPosition = 1 << 5;
constexpr std::uint8_t kEventKindMask = 0x0F;

constexpr float kPositionGrid = 256.0f;

// Limits a reader holds a file to; far above anything the game writes.
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxFrames = 4u << 20;  // about 19 hours at 60 frames a second
constexpr std::size_t kMaxText = 4096;
constexpr std::size_t kMaxLogBytes = 8u << 20;
constexpr std::size_t kMaxParts = 32;
constexpr std::size_t kMaxStoredValues = 100000;
constexpr std::size_t kMaxEventsPerFrame = 1u << 16;
constexpr std::size_t kMaxCommandsPerFrame = 64;
constexpr std::size_t kMaxCommandArgs = 16;
constexpr std::size_t kMaxCommandName = 64;
constexpr int kMaxScreenSide = 1 << 15;

}  // namespace jw::replay::format

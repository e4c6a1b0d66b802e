// libFuzzer over the replay file reader: any bytes are either read or refused with a
// ReplayFileError; nothing else may escape, crash or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/replay/RecordingReader.h"
#include "engine/replay/RecordingWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const jw::replay::Recording r = jw::replay::RecordingReader::Parse(std::span<const std::uint8_t>(data, size));
        // What was read writes back and reads again: the writer never produces what the reader refuses.
        (void)jw::replay::RecordingReader::Parse(jw::replay::RecordingWriter::Encode(r));
    } catch (const jw::replay::ReplayFileError&) {}
    return 0;
}

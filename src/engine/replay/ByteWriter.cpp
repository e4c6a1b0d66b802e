/*
 * Encodes values onto the end of the caller's vector, low-order bits and bytes first, in the
 * layout ByteReader takes apart.
 */
#include "engine/replay/ByteWriter.h"

#include <bit>

namespace jw::replay {

void ByteWriter::Varint(std::uint64_t v) {
    while (v >= 0x80) {
        // The cast keeps the low eight bits and the OR sets the continuation bit, so 300 is
        // written as AC 02.
        _out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    _out.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

void ByteWriter::F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }

void ByteWriter::String(std::string_view s) {
    Varint(s.size());
    _out.insert(_out.end(), s.begin(), s.end());
}

}  // namespace jw::replay

#pragma once
// Appends the replay file's primitives to a byte buffer: LEB128 varints, zigzag for signed values,
// little-endian fixed-width numbers (floats by their bits) and length-prefixed strings.

#include <cstdint>
#include <string_view>
#include <vector>

namespace jw::replay {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _out(out) {}

    void U8(std::uint8_t v) { _out.push_back(v); }
    void Varint(std::uint64_t v);
    void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void F32(float v);
    void F64(double v);
    void String(std::string_view s);

private:
    std::vector<std::uint8_t>& _out;
};

}  // namespace jw::replay

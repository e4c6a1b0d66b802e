/*
 * Decodes replay primitives by moving one cursor forward through a borrowed span. The fixed-width
 * reads ask Need for all their bytes up front, Varint asks byte by byte, and the other reads are
 * built on these. Checks that judge a finished value save the cursor first, so the error names
 * where the value began, not where decoding stopped.
 */
#include "engine/replay/ByteReader.h"

#include <bit>
#include <cmath>

namespace jw::replay {

void ByteReader::Need(std::size_t n, const char* what) const {
    // Subtracting the cursor from the size, rather than adding n to the cursor, cannot overflow
    // for a huge n. It relies on _pos never passing the size, which holds because each read checks
    // before it advances.
    if (_data.size() - _pos < n) Fail(_pos, std::string("the file ends inside ") + what);
}

std::uint8_t ByteReader::U8(const char* what) {
    Need(1, what);
    return _data[_pos++];
}

std::uint64_t ByteReader::Varint(const char* what) {
    const std::size_t start = _pos;
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 63) Fail(start, std::string(what) + " is longer than a 64-bit number");
        Need(1, what);
        const std::uint8_t b = _data[_pos++];
        // The tenth byte comes at shift 63, where one bit is left: a payload of 0 or 1 passes, and
        // 2 or more is refused instead of losing its high bits in the shift.
        if (shift == 63 && (b & 0x7E)) Fail(start, std::string(what) + " does not fit 64 bits");
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

std::int64_t ByteReader::Signed(const char* what) {
    const std::uint64_t z = Varint(what);
    // Undoes the zigzag: z = 3 gives 1 ^ -1 = -2, and z = 4 gives 2 ^ 0 = 2.
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}

std::int64_t ByteReader::Bounded(const char* what, std::int64_t lo, std::int64_t hi) {
    const std::size_t start = _pos;
    const std::int64_t v = Signed(what);
    if (v < lo || v > hi)
        Fail(start, std::string(what) + " is " + std::to_string(v) + ", expected " + std::to_string(lo) + " to " +
                        std::to_string(hi));
    return v;
}

std::uint32_t ByteReader::U32(const char* what) {
    Need(4, what);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_data[_pos++]) << (8 * i);
    return v;
}

std::uint64_t ByteReader::U64(const char* what) {
    Need(8, what);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(_data[_pos++]) << (8 * i);
    return v;
}

float ByteReader::F32(const char* what) { return std::bit_cast<float>(U32(what)); }

float ByteReader::FiniteF32(const char* what) {
    const std::size_t start = _pos;
    const float v = F32(what);
    if (!std::isfinite(v)) Fail(start, std::string(what) + " is not a finite number");
    return v;
}

double ByteReader::F64(const char* what) {
    const std::size_t start = _pos;
    const double v = std::bit_cast<double>(U64(what));
    if (!std::isfinite(v)) Fail(start, std::string(what) + " is not a finite number");
    return v;
}

std::string ByteReader::String(const char* what, std::size_t maxLength) {
    const std::size_t start = _pos;
    const std::uint64_t n = Varint(what);
    if (n > maxLength)
        Fail(start, std::string(what) + " is " + std::to_string(n) + " bytes long, expected at most " +
                        std::to_string(maxLength));
    // Having passed the maxLength test, n fits a size_t, so the casts lose nothing.
    Need(static_cast<std::size_t>(n), what);
    std::string s(reinterpret_cast<const char*>(_data.data() + _pos), static_cast<std::size_t>(n));
    _pos += static_cast<std::size_t>(n);
    return s;
}

}  // namespace jw::replay

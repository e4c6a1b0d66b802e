#pragma once
// Reads what ByteWriter wrote, from an untrusted buffer: every read is bounds-checked and a short,
// overlong or out-of-range value throws a ReplayFileError that names the byte offset where the
// value starts, so a truncated or hostile file is refused with a clear message and never read past.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace jw::replay {

class ReplayFileError : public std::runtime_error {
public:
    ReplayFileError(std::size_t offset, const std::string& what)
        : std::runtime_error("at byte " + std::to_string(offset) + ": " + what), _offset(offset) {}
    std::size_t offset() const { return _offset; }

private:
    std::size_t _offset;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : _data(data) {}

    bool AtEnd() const { return _pos >= _data.size(); }
    std::size_t offset() const { return _pos; }

    std::uint8_t U8(const char* what);
    std::uint64_t Varint(const char* what);
    std::int64_t Signed(const char* what);
    // A varint that must lie in [lo, hi].
    std::int64_t Bounded(const char* what, std::int64_t lo, std::int64_t hi);
    std::uint32_t U32(const char* what);
    std::uint64_t U64(const char* what);
    float F32(const char* what);
    // A finite float (times, sizes, positions): NaN and infinities are refused.
    float FiniteF32(const char* what);
    double F64(const char* what);
    std::string String(const char* what, std::size_t maxLength);

    [[noreturn]] void Fail(std::size_t at, const std::string& what) const { throw ReplayFileError(at, what); }

private:
    void Need(std::size_t n, const char* what) const;

    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
};

}  // namespace jw::replay

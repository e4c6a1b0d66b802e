#pragma once
// A 64-bit hash of exact values, for comparing game states bit for bit: floats go in by their bits,
// so two states hash alike only when every number is the same. Fast enough to run every frame.

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace jw::replay {

class Hasher {
public:
    void Add(std::uint64_t v) {
        _h ^= v * 0x9E3779B97F4A7C15ull;
        _h = std::rotl(_h, 29) * 0xBF58476D1CE4E5B9ull;
    }
    void Add(std::int64_t v) { Add(static_cast<std::uint64_t>(v)); }
    void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void Add(bool v) { Add(std::uint64_t{v ? 1u : 0u}); }
    void Add(float v) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
    void Add(glm::vec3 v) {
        Add((std::uint64_t{std::bit_cast<std::uint32_t>(v.x)} << 32) | std::bit_cast<std::uint32_t>(v.y));
        Add(v.z);
    }
    void Add(const glm::vec4& v) {
        Add((std::uint64_t{std::bit_cast<std::uint32_t>(v.x)} << 32) | std::bit_cast<std::uint32_t>(v.y));
        Add((std::uint64_t{std::bit_cast<std::uint32_t>(v.z)} << 32) | std::bit_cast<std::uint32_t>(v.w));
    }
    void Add(std::span<const glm::vec4> values) {
        for (const glm::vec4& v : values) Add(v);
    }
    void Add(std::string_view s) {
        Add(std::uint64_t{s.size()});
        for (unsigned char c : s) Add(std::uint64_t{c});
    }

    // The final mix, so that nearby states land far apart.
    std::uint64_t value() const {
        std::uint64_t z = _h;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t _h = 0x6A09E667F3BCC909ull;
};

}  // namespace jw::replay

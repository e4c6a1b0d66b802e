#pragma once
// A 64-bit hash of exact values, for comparing game states bit for bit: floats go in by their bits,
// so two states hash alike only when every number is the same. Fast enough to run every frame.

#include <bit>
#include <cstdint>
#include <cstring>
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
    // Long runs of numbers (every particle of a solver) go four words at a time into independent
    // lanes, so the multiplies overlap; the lanes are folded in at the end, in a fixed order.
    void Add(std::span<const glm::vec4> values) {
        static_assert(sizeof(glm::vec4) == 16);
        std::uint64_t lane[4] = {_h, _h ^ 0x3C6EF372FE94F82Bull, _h ^ 0xA54FF53A5F1D36F1ull,
                                 _h ^ 0x510E527FADE682D1ull};
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        const std::size_t pairs = values.size() / 2;
        for (std::size_t i = 0; i < pairs; ++i) {
            for (int k = 0; k < 4; ++k) {
                std::uint64_t w;
                std::memcpy(&w, bytes + i * 32 + static_cast<std::size_t>(k) * 8, 8);
                lane[k] = std::rotl(lane[k] ^ (w * 0x9E3779B97F4A7C15ull), 29) * 0xBF58476D1CE4E5B9ull;
            }
        }
        for (const std::uint64_t l : lane) Add(l);
        if (values.size() % 2) Add(values.back());
        Add(std::uint64_t{values.size()});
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

#pragma once
// Process-unique numbers that name CPU-side render data (dynamic meshes, textures, font atlases) in
// the GPU caches. Unlike addresses they are never reused, so a cache can never hand a new object
// the buffers of a freed one.

#include <atomic>
#include <cstdint>

namespace jw::render {

inline std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace jw::render

#pragma once
// GPU copies of the textures and font atlases in use, refreshed when their version moves on and
// dropped when nothing sampled them for a while.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GpuTexture.h"

namespace jw::render {

class Font;
class Texture;

class TextureCache {
public:
    const GpuTexture* Get(const Texture& texture);
    const GpuTexture* Get(const Font& font);
    void EndFrame(std::uint64_t idleFrames = 300);
    void Clear() { _entries.clear(); }
    std::size_t size() const { return _entries.size(); }

private:
    struct Entry {
        std::uint64_t version = 0;
        std::unique_ptr<GpuTexture> gpu;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Entry> _entries;  // by serial
    std::uint64_t _frame = 1;
};

}  // namespace jw::render

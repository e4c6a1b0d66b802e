#pragma once
// A vertex array streamed anew every frame for quads built on the CPU (particles, ribbons,
// glyphs): it grows as needed and reuses its storage.

#include <cstdint>
#include <vector>

#include "engine/render/EffectVertex.h"

namespace jw::render {

class EffectBuffer {
public:
    EffectBuffer() = default;
    ~EffectBuffer();
    EffectBuffer(const EffectBuffer&) = delete;
    EffectBuffer& operator=(const EffectBuffer&) = delete;

    void Draw(const std::vector<EffectVertex>& vertices, const std::vector<std::uint32_t>& indices);

private:
    unsigned int _vao = 0, _vbo = 0, _ibo = 0;
};

}  // namespace jw::render

#pragma once
// Draws a recorded ScreenPass over the frame: one vertex stream, batched while the texture and
// the clip stay the same, premultiplied alpha, no depth.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderProgram.h"

namespace jw::render {

class GlDevice;
class ScreenPass;
class TextureCache;

class ScreenRenderer {
public:
    ScreenRenderer() = default;
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    bool Init(const GlDevice& device);
    void Render(const ScreenPass& pass, TextureCache& textures);
    int batchesLastFrame() const { return _batches; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 params;
    };
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
              const glm::vec4& params);
    void Flush();

    ShaderProgram _program;
    unsigned int _vao = 0, _vbo = 0, _ibo = 0;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    int _batches = 0;
};

}  // namespace jw::render

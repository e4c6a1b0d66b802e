/*
 * Uploads a batch of CPU-built triangles and draws it in one call. The GL objects are created by
 * the first Draw that has something to show, so construction needs no context; later calls reuse
 * the recorded attribute layout and replace only the buffer contents.
 */
#include "engine/render/EffectBuffer.h"

#include <cstddef>

#include <epoxy/gl.h>

namespace jw::render {

EffectBuffer::~EffectBuffer() {
    // The names stay 0 if nothing was ever drawn, and then no GL call is made.
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void EffectBuffer::Draw(const std::vector<EffectVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    if (vertices.empty() || indices.empty()) return;
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The vertex array remembers this binding, unlike the GL_ARRAY_BUFFER one, which is why
        // each draw binds only the vertex buffer again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const GLsizei stride = sizeof(EffectVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(EffectVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Orphan and refill: the driver never waits for last frame's draw to finish reading.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    // Keeps later element buffer binds from altering this vertex array.
    glBindVertexArray(0);
}

}  // namespace jw::render

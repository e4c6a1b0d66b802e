/*
 * Replays a ScreenPass with a single shader program and vertex layout. Render turns the commands
 * into quads held on the CPU, and Flush uploads and draws them whenever the clip or the texture
 * must change, and once at the end. Draw order is therefore kept while neighbouring commands share
 * a draw call. Init has to run first with a current GL context, because it creates the buffers
 * that Flush fills.
 */
#include "engine/render/ScreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include <epoxy/gl.h>

#include "engine/render/GlDevice.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace jw::render {

ScreenRenderer::~ScreenRenderer() {
    // Zero means never created, so an instance that was not initialised makes no GL calls here.
    // Otherwise the context must still be current.
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool ScreenRenderer::Init(const GlDevice& device) {
    const bool ok =
        _program.Build("screen pass", device.shaderHeader(), "", shaders::kScreenVertex, shaders::kScreenFragment);
    // The buffers are set up even when the program failed to build; the result only reports the
    // build.
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array object remembers this binding, which is why Flush rebinds only the vertex
    // array and the vertex buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, params)));
    glBindVertexArray(0);
    return ok;
}

// Queues four corners counter-clockwise from the bottom left. The params go unchanged to all four,
// so they are constant across the quad.
void ScreenRenderer::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                          const glm::vec4& params) {
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.push_back({min, uvMin, color, params});
    _vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color, params});
    _vertices.push_back({max, uvMax, color, params});
    _vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color, params});
    // Indices count from the start of the current batch: the second quad has base 4 and gives 4,
    // 5, 6 and 4, 6, 7.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ScreenRenderer::Flush() {
    if (_indices.empty()) return;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                 _indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    // Both lists empty together, as the next batch numbers its vertices from zero again. Clearing
    // keeps their capacity for reuse.
    _vertices.clear();
    _indices.clear();
    ++_batches;
}

void ScreenRenderer::Render(const ScreenPass& pass, TextureCache& textures) {
    // Reset before the early return, so an empty pass reports zero batches and not the previous
    // count.
    _batches = 0;
    if (pass.commands().empty() || pass.width() <= 0 || pass.height() <= 0) return;
    glViewport(0, 0, pass.width(), pass.height());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor of one expects colour already multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    _program.Set("uScreen", glm::vec2(static_cast<float>(pass.width()), static_cast<float>(pass.height())));
    _program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    const GpuTexture* bound = nullptr;
    std::optional<ScreenRect> clip;
    // Makes the first command set the scissor state whatever it was before; comparing with an
    // empty clip alone would skip that.
    bool clipSet = false;
    auto applyClip = [&](const std::optional<ScreenRect>& c) {
        if (clipSet && c.has_value() == clip.has_value() &&
            (!c || (c->x == clip->x && c->y == clip->y && c->width == clip->width && c->height == clip->height))) {
            return;
        }
        // Quads already queued belong to the old clip, so they must be drawn before the scissor
        // changes.
        Flush();
        clip = c;
        clipSet = true;
        if (c) {
            glEnable(GL_SCISSOR_TEST);
            // GL scissor boxes start at the bottom left, like the pass's rectangles, so y needs no
            // flipping.
            glScissor(static_cast<GLint>(std::floor(c->x)), static_cast<GLint>(std::floor(c->y)),
                      static_cast<GLsizei>(std::ceil(c->width)), static_cast<GLsizei>(std::ceil(c->height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    };
    auto bind = [&](const GpuTexture* t) {
        if (t == bound) return;
        // Queued quads must be drawn with the old texture before another is bound. Rects never
        // call bind, so they join whatever batch is open.
        Flush();
        bound = t;
        t->Bind(0);
    };

    for (const ScreenPass::Command& c : pass.commands()) {
        applyClip(c.clip);
        const ScreenRect& r = c.rect;
        switch (c.kind) {
            case ScreenPass::Kind::Rect: {
                // Grown by the soft edge so the fade has room outside the shape.
                const float grow = c.softness;
                const glm::vec2 half(r.width * 0.5f, r.height * 0.5f);
                const glm::vec2 centre(r.x + half.x, r.y + half.y);
                // The uv here is the distance from the centre in pixels, not a texture coordinate.
                // A 100 by 40 rect with softness 1 runs from -51 to 51 across and -21 to 21 up,
                // with half sizes 50 and 20 in params. The first param tells the kinds apart:
                // negative for a rect, also carrying its softness, 1 for a sprite and 2 for text.
                Quad(centre - half - grow, centre + half + grow, -half - grow, half + grow, c.color,
                     glm::vec4(-c.softness, half.x, half.y, c.radius));
                break;
            }
            case ScreenPass::Kind::Sprite: {
                if (!c.texture) break;
                bind(textures.Get(*c.texture));
                Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {c.uv.x, c.uv.y}, {c.uv.z, c.uv.w}, c.color,
                     glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
                break;
            }
            case ScreenPass::Kind::Text: {
                if (!c.font) break;
                // Layout happens at replay, from the text and style stored in the command.
                const TextLayout layout = c.font->Layout(c.text, c.style);
                bind(textures.Get(*c.font));
                // Whole-pixel origin keeps small type crisp.
                const glm::vec2 anchor = glm::round(ScreenPass::TextAnchor(r, c.style));
                for (const GlyphQuad& q : layout.quads) {
                    Quad(anchor + q.min, anchor + q.max, q.uvMin, q.uvMax, c.color, glm::vec4(2.0f, 0.0f, 0.0f, 0.0f));
                }
                break;
            }
        }
    }
    // Draws the last batch, which no later change of clip or texture would push out.
    Flush();
    // The scissor box and the depth mask also limit glClear, so leaving them set would affect the
    // next clear of the frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace jw::render

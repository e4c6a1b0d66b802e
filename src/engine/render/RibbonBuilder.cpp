/*
 * Walks the polyline twice: first to measure its length, then to emit a pair of vertices per point
 * whose width and colour follow the distance travelled. The triangles are added afterwards, and
 * last the optional end dot, which reuses the side direction, half width and pixel size left by
 * the final point. Output is appended, so several ribbons can share the same vertex and index
 * buffers.
 */
#include "engine/render/RibbonBuilder.h"

#include <algorithm>
#include <cmath>

namespace jw::render {

void RibbonBuilder::Build(const glm::vec3* points, std::size_t count, const RibbonStyle& style, const glm::vec3& eye,
                          std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices,
                          float metresPerPixel) {
    if (!points || count < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < count; ++i) total += glm::length(points[i] - points[i - 1]);
    // Written as a negated comparison so that a NaN length is rejected as well. Past this line,
    // dividing by total is well defined.
    if (!(total > 1e-6f) || !std::isfinite(total)) return;

    // Indices are offset by what the buffer already holds, so earlier ribbons stay intact.
    const std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
    glm::vec3 lastSide(0.0f, 1.0f, 0.0f);
    float travelled = 0.0f;
    float lastHalf = 0.0f;
    float lastPixel = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) travelled += glm::length(points[i] - points[i - 1]);
        // The tangent spans both neighbours of an inner point, which smooths corners; at either
        // end the point stands in for its absent neighbour.
        const glm::vec3 ahead = points[i < count - 1 ? i + 1 : i];
        const glm::vec3 behind = points[i > 0 ? i - 1 : i];
        glm::vec3 tangent = ahead - behind;
        const glm::vec3 toEye = eye - points[i];
        glm::vec3 side = glm::cross(tangent, toEye);
        const float len = glm::length(side);
        // Seen end-on (or at a repeated point) the cross product vanishes: keep the last good side.
        side = len > 1e-8f ? side / len : lastSide;
        lastSide = side;
        // Progress goes by length, not by point number: points at 0, 1 and 4 metres give t of 0,
        // 0.25 and 1.
        const float t = travelled / total;
        const float pixel = metresPerPixel * glm::length(toEye);
        // The pixel floor grows with distance. With metresPerPixel 0.001, a point 10 m away and
        // minPixelWidth 2, the floor is 0.02 m, so a 0.01 m line gets a half width of 0.01.
        const float half =
            0.5f * std::max(style.startWidth + (style.endWidth - style.startWidth) * t, style.minPixelWidth * pixel);
        const glm::vec4 color = glm::mix(style.startColor, style.endColor, t);
        vertices.push_back({points[i] + side * half, glm::vec2(travelled, 1.0f), color});
        vertices.push_back({points[i] - side * half, glm::vec2(travelled, -1.0f), color});
        lastHalf = half;
        lastPixel = pixel;
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::uint32_t a = first + i * 2;
        // Two triangles per segment, sharing the edge between a + 1 and a + 2. The first segment
        // of an empty buffer gives 0, 1, 2 and 1, 3, 2.
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // The end dot: a square facing the eye, never narrower than twice the line it ends, in the
    // end colour at full strength so it stays visible where the line fades out.
    if (style.endCapPixels > 0.0f && lastPixel > 0.0f) {
        const glm::vec3& end = points[count - 1];
        const float halfSide = std::max(0.5f * style.endCapPixels * lastPixel, 2.0f * lastHalf);
        const glm::vec3 across = lastSide * halfSide;
        const glm::vec3 along = glm::normalize(glm::cross(eye - end, lastSide)) * halfSide;
        // If lastSide is parallel to the view direction the cross product is zero and normalizing
        // it gives NaN; the dot is then left out and the ribbon stands.
        if (std::isfinite(along.x) && std::isfinite(along.y) && std::isfinite(along.z)) {
            glm::vec4 color = style.endColor;
            color.a = std::max(color.a, style.startColor.a);
            const auto base = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({end - along + across, glm::vec2(total, 1.0f), color});
            vertices.push_back({end - along - across, glm::vec2(total, -1.0f), color});
            vertices.push_back({end + along + across, glm::vec2(total, 1.0f), color});
            vertices.push_back({end + along - across, glm::vec2(total, -1.0f), color});
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    }
}

}  // namespace jw::render

#include "engine/render/RibbonBuilder.h"

#include <cmath>

namespace jw::render {

void RibbonBuilder::Build(const glm::vec3* points, std::size_t count, const RibbonStyle& style, const glm::vec3& eye,
                          std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices) {
    if (!points || count < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < count; ++i) total += glm::length(points[i] - points[i - 1]);
    if (!(total > 1e-6f) || !std::isfinite(total)) return;

    const std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
    glm::vec3 lastSide(0.0f, 1.0f, 0.0f);
    float travelled = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) travelled += glm::length(points[i] - points[i - 1]);
        const glm::vec3 ahead = points[i < count - 1 ? i + 1 : i];
        const glm::vec3 behind = points[i > 0 ? i - 1 : i];
        glm::vec3 tangent = ahead - behind;
        const glm::vec3 toEye = eye - points[i];
        glm::vec3 side = glm::cross(tangent, toEye);
        const float len = glm::length(side);
        // Seen end-on (or at a repeated point) the cross product vanishes: keep the last good side.
        side = len > 1e-8f ? side / len : lastSide;
        lastSide = side;
        const float t = travelled / total;
        const float half = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
        const glm::vec4 color = glm::mix(style.startColor, style.endColor, t);
        vertices.push_back({points[i] + side * half, glm::vec2(travelled, 1.0f), color});
        vertices.push_back({points[i] - side * half, glm::vec2(travelled, -1.0f), color});
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::uint32_t a = first + i * 2;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

}  // namespace jw::render

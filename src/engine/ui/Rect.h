#pragma once
// An axis-aligned rectangle by its corners, in canvas units or pixels (y up), and the scale-and-
// offset map that carries a UI object's local frame into its canvas.

#include <algorithm>

#include <glm/glm.hpp>

namespace jw::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Half-open, so two rectangles that share an edge never both claim a point on it.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    // The point at fractions (0..1) of the way across.
    glm::vec2 PointAt(glm::vec2 fraction) const { return min + size() * fraction; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// p ↦ offset + scale · p, per axis. UI objects scale (their Transform's local scale) but do not
// rotate, so this is all a local frame needs.
struct FrameMap {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    glm::vec2 Invert(glm::vec2 p) const {
        return {scale.x != 0.0f ? (p.x - offset.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (p.y - offset.y) / scale.y : 0.0f};
    }
    // A negative scale mirrors; the corners are put back in order.
    Rect Apply(const Rect& r) const {
        const glm::vec2 a = Apply(r.min);
        const glm::vec2 b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // inner first, then this one.
    FrameMap Compose(const FrameMap& inner) const { return {scale * inner.scale, offset + scale * inner.offset}; }
};

}  // namespace jw::ui

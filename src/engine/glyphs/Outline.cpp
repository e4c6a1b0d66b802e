/*
 * Stores a glyph's closed polygons and answers geometric questions about them: area, bounds,
 * containment and distance to the edge. Contours enter through AddContour, which cleans them;
 * Orient then sets their directions from nesting, and Area and Contains rely on those directions.
 * The edge loops start with j at the last point, so the closing edge is covered without storing
 * the first point twice.
 */
#include "engine/glyphs/Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::glyphs {
namespace {

// Crossing count of a ray from p towards +x; used for nesting depth, where direction is unknown.
bool InsideByParity(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[j];
        const glm::vec2 b = poly[i];
        // The half-open comparison counts a vertex lying exactly on the ray for just one of two
        // edges that pass through it. It also skips horizontal edges, so the division below never
        // has a zero denominator.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment instead of its infinite line; a zero-length
    // edge falls back to the distance to a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

}  // namespace

// Shoelace sum, positive for counter-clockwise points. The square (0,0), (1,0), (1,1), (0,1) sums
// to 2 and gives 1; reversed, it gives -1.
float Outline::SignedArea(const std::vector<glm::vec2>& points) {
    double sum = 0.0;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        sum += double(points[j].x) * points[i].y - double(points[i].x) * points[j].y;
    }
    return float(sum * 0.5);
}

void Outline::AddContour(OutlineContour contour) {
    OutlineContour clean;
    constexpr float kSame = 1e-5f;
    for (std::size_t i = 0; i < contour.points.size(); ++i) {
        // A sharp list shorter than the points leaves the remaining points smooth.
        const bool sharp = i < contour.sharp.size() && contour.sharp[i];
        if (!clean.points.empty() && glm::distance(clean.points.back(), contour.points[i]) < kSame) {
            // A repeated point keeps the corner of either copy.
            clean.sharp.back() = clean.sharp.back() || sharp;
            continue;
        }
        clean.points.push_back(contour.points[i]);
        clean.sharp.push_back(sharp);
    }
    // Contours close implicitly, so an end point that repeats the first would add a near-zero
    // closing edge. Its corner flag moves to the front point before it goes.
    while (clean.points.size() > 1 && glm::distance(clean.points.back(), clean.points.front()) < kSame) {
        clean.sharp.front() = clean.sharp.front() || clean.sharp.back();
        clean.points.pop_back();
        clean.sharp.pop_back();
    }
    // Stored contours therefore have at least three points, which lets Orient read the first two
    // unchecked.
    if (clean.points.size() < 3 || std::abs(SignedArea(clean.points)) < 1e-7f) return;
    _contours.push_back(std::move(clean));
}

void Outline::Orient() {
    for (std::size_t i = 0; i < _contours.size(); ++i) {
        // The midpoint of the first edge is off every other contour unless contours touch.
        const auto& pts = _contours[i].points;
        const glm::vec2 probe = 0.5f * (pts[0] + pts[1]);
        int depth = 0;
        for (std::size_t j = 0; j < _contours.size(); ++j) {
            if (j != i && InsideByParity(_contours[j].points, probe)) ++depth;
        }
        // The inner ring of an O lies inside one other contour, so its depth is 1 and it must run
        // clockwise. Reversing a contour does not change the parity test, so the order of this
        // loop does not matter.
        const bool wantCounterClockwise = depth % 2 == 0;
        if ((SignedArea(pts) > 0.0f) != wantCounterClockwise) {
            std::reverse(_contours[i].points.begin(), _contours[i].points.end());
            // Flags are matched to points by index, so both lists must be reversed together.
            std::reverse(_contours[i].sharp.begin(), _contours[i].sharp.end());
        }
    }
}

void Outline::Translate(glm::vec2 offset) {
    for (auto& c : _contours) {
        for (auto& p : c.points) p += offset;
    }
}

std::size_t Outline::PointCount() const {
    std::size_t n = 0;
    for (const auto& c : _contours) n += c.points.size();
    return n;
}

bool Outline::Contains(glm::vec2 p) const {
    int winding = 0;
    for (const auto& c : _contours) {
        const auto& poly = c.points;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const glm::vec2 a = poly[j];
            const glm::vec2 b = poly[i];
            // Positive when p is to the left of the edge from a to b. Upward edges with p on their
            // left add one and downward edges with p on their right subtract one, so a clockwise
            // hole cancels the outer contour around it.
            const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y) {
                if (b.y > p.y && side > 0.0f) ++winding;
            } else if (b.y <= p.y && side < 0.0f) {
                --winding;
            }
        }
    }
    return winding != 0;
}

float Outline::DistanceToBoundary(glm::vec2 p) const {
    // An outline without contours returns this largest float.
    float best = std::numeric_limits<float>::max();
    for (const auto& c : _contours) {
        const auto& poly = c.points;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            best = std::min(best, SegmentDistance(p, poly[j], poly[i]));
        }
    }
    return best;
}

bool Outline::NearBoundary(glm::vec2 p, float radius) const {
    for (const auto& c : _contours) {
        const auto& poly = c.points;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const glm::vec2 a = poly[j], b = poly[i];
            // The edge's bounding box, widened by the radius, rejects distant edges before the
            // costlier projection and square root.
            if (p.x < std::min(a.x, b.x) - radius || p.x > std::max(a.x, b.x) + radius ||
                p.y < std::min(a.y, b.y) - radius || p.y > std::max(a.y, b.y) + radius) {
                continue;
            }
            if (SegmentDistance(p, a, b) < radius) return true;
        }
    }
    return false;
}

float Outline::Area() const {
    float sum = 0.0f;
    // Clockwise holes contribute negative areas, so they are subtracted from the outer contours.
    for (const auto& c : _contours) sum += SignedArea(c.points);
    return sum;
}

glm::vec2 Outline::Min() const {
    // With no contours this start value is returned unchanged, and Max likewise returns the lowest
    // float, so check Empty() before using the bounds.
    glm::vec2 m(std::numeric_limits<float>::max());
    for (const auto& c : _contours) {
        for (const auto& p : c.points) m = glm::min(m, p);
    }
    return m;
}

glm::vec2 Outline::Max() const {
    glm::vec2 m(std::numeric_limits<float>::lowest());
    for (const auto& c : _contours) {
        for (const auto& p : c.points) m = glm::max(m, p);
    }
    return m;
}

}  // namespace jw::glyphs

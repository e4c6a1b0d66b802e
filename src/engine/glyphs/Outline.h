#pragma once
// A glyph's filled area as closed polygons in letter units. After Orient() the solid lies on the
// left of every edge: outer contours run counter-clockwise and holes clockwise (x right, y up).

#include <vector>

#include <glm/glm.hpp>

namespace jw::glyphs {

struct OutlineContour {
    std::vector<glm::vec2> points;  // closed implicitly: the last point joins the first
    std::vector<bool> sharp;        // per point: the outline has a corner here, not a curve
};

class Outline {
public:
    // Drops repeated points and contours that enclose no area.
    void AddContour(OutlineContour contour);
    // Turns every contour so that the solid is on its left, judged by how deeply it is nested
    // in the others (even depth = outer boundary, odd = hole), whatever the font's direction.
    void Orient();
    void Translate(glm::vec2 offset);

    const std::vector<OutlineContour>& contours() const { return _contours; }
    bool Empty() const { return _contours.empty(); }
    std::size_t PointCount() const;

    // Non-zero winding of the oriented contours.
    bool Contains(glm::vec2 p) const;
    float DistanceToBoundary(glm::vec2 p) const;
    // Some edge passes closer to p than `radius` (cheaper than the distance when mostly false).
    bool NearBoundary(glm::vec2 p, float radius) const;
    float Area() const;  // signed sum; positive once oriented
    glm::vec2 Min() const;
    glm::vec2 Max() const;

    static float SignedArea(const std::vector<glm::vec2>& points);

private:
    std::vector<OutlineContour> _contours;
};

}  // namespace jw::glyphs

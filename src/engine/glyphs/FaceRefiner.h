#pragma once
// Improves a flat triangulation whose boundary must not change: removes the zero-area slivers a
// sweep leaves along straight runs of boundary points, flips inner edges until the triangles are
// as round as the boundary allows (constrained Delaunay), and splits inner edges that are still
// too long, so a skinned face has vertices wherever it may have to bend.

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace jw::glyphs {

class FaceRefiner {
public:
    // Triangles are counter-clockwise index triples into `points`; `boundary` lists the closed
    // loops of boundary indices, whose edges are never flipped or split.
    FaceRefiner(std::vector<glm::vec2> points, const std::vector<std::uint32_t>& triangles,
                const std::vector<std::vector<std::uint32_t>>& boundary);

    void RemoveSlivers();
    void MakeDelaunay();
    // New points are appended after the existing ones.
    void Refine(float maxEdge);

    const std::vector<glm::vec2>& points() const { return _points; }
    std::vector<std::uint32_t> Triangles() const;

private:
    using Edge = std::pair<std::uint32_t, std::uint32_t>;
    using Triangle = std::array<std::uint32_t, 3>;
    static Edge Key(std::uint32_t a, std::uint32_t b) { return a < b ? Edge{a, b} : Edge{b, a}; }
    bool IsBoundary(std::uint32_t a, std::uint32_t b) const { return _boundary.count(Key(a, b)) > 0; }
    void SplitLongEdges(float maxEdge, bool& any);

    std::vector<glm::vec2> _points;
    std::vector<Triangle> _triangles;
    std::set<Edge> _boundary;
};

}  // namespace jw::glyphs

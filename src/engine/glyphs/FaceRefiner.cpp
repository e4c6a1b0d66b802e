#include "engine/glyphs/FaceRefiner.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace jw::glyphs {
namespace {

double Orient(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Positive when d lies inside the circle through the counter-clockwise triangle a, b, c.
double InCircle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    const glm::dvec2 ad = a - d, bd = b - d, cd = c - d;
    return glm::dot(ad, ad) * (bd.x * cd.y - cd.x * bd.y) - glm::dot(bd, bd) * (ad.x * cd.y - cd.x * ad.y) +
           glm::dot(cd, cd) * (ad.x * bd.y - bd.x * ad.y);
}

std::uint64_t Directed(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

}  // namespace

FaceRefiner::FaceRefiner(std::vector<glm::vec2> points, const std::vector<std::uint32_t>& triangles,
                         const std::vector<std::vector<std::uint32_t>>& boundary)
    : _points(std::move(points)) {
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        _triangles.push_back({triangles[t], triangles[t + 1], triangles[t + 2]});
    for (const auto& loop : boundary) {
        for (std::size_t i = 0; i < loop.size(); ++i) _boundary.insert(Key(loop[i], loop[(i + 1) % loop.size()]));
    }
}

std::vector<std::uint32_t> FaceRefiner::Triangles() const {
    std::vector<std::uint32_t> out;
    out.reserve(_triangles.size() * 3);
    for (const auto& t : _triangles) out.insert(out.end(), t.begin(), t.end());
    return out;
}

void FaceRefiner::RemoveSlivers() {
    // A sliver (p, q, r) with r on the segment q-p is dissolved by splitting its neighbour across
    // q-p at r: the neighbour's two halves then meet the edges through r exactly. Triangles
    // changed in a pass wait for the next one, when the edge table is fresh.
    for (int pass = 0; pass < 64; ++pass) {
        std::unordered_map<std::uint64_t, std::size_t> owner;
        for (std::size_t t = 0; t < _triangles.size(); ++t) {
            for (int k = 0; k < 3; ++k) owner[Directed(_triangles[t][k], _triangles[t][(k + 1) % 3])] = t;
        }
        const std::size_t count = _triangles.size();
        std::vector<bool> touched(count, false), removed(count, false);
        bool found = false;
        for (std::size_t t = 0; t < count; ++t) {
            if (touched[t]) continue;
            const Triangle tri = _triangles[t];
            int longest = 0;
            double longest2 = -1.0;
            for (int k = 0; k < 3; ++k) {
                const glm::dvec2 d = glm::dvec2(_points[tri[(k + 1) % 3]]) - glm::dvec2(_points[tri[k]]);
                if (glm::dot(d, d) > longest2) {
                    longest2 = glm::dot(d, d);
                    longest = k;
                }
            }
            const std::uint32_t p = tri[longest], q = tri[(longest + 1) % 3], r = tri[(longest + 2) % 3];
            const double height =
                std::abs(Orient(_points[p], _points[q], _points[r])) / std::sqrt(std::max(longest2, 1e-30));
            if (height > 1e-5) continue;  // letter units: a hundredth of a millimetre
            const auto across = owner.find(Directed(q, p));
            if (across != owner.end() && touched[across->second]) continue;
            found = true;
            touched[t] = removed[t] = true;
            if (across != owner.end()) {
                Triangle& n = _triangles[across->second];
                int k = 0;
                while (!(n[k] == q && n[(k + 1) % 3] == p)) ++k;
                const std::uint32_t x = n[(k + 2) % 3];
                n = {q, r, x};
                touched[across->second] = true;
                _triangles.push_back({r, p, x});
            }
        }
        if (!found) return;
        std::vector<Triangle> kept;
        kept.reserve(_triangles.size());
        for (std::size_t t = 0; t < _triangles.size(); ++t) {
            if (t >= count || !removed[t]) kept.push_back(_triangles[t]);
        }
        _triangles = std::move(kept);
    }
}

void FaceRefiner::MakeDelaunay() {
    for (int pass = 0; pass < 200; ++pass) {
        std::unordered_map<std::uint64_t, std::size_t> owner;
        for (std::size_t t = 0; t < _triangles.size(); ++t) {
            for (int k = 0; k < 3; ++k) owner[Directed(_triangles[t][k], _triangles[t][(k + 1) % 3])] = t;
        }
        // Triangles changed in this pass wait for the next one, when the edge table is fresh.
        std::vector<bool> touched(_triangles.size(), false);
        bool flipped = false;
        for (std::size_t t = 0; t < _triangles.size(); ++t) {
            for (int k = 0; k < 3 && !touched[t]; ++k) {
                const std::uint32_t a = _triangles[t][k], b = _triangles[t][(k + 1) % 3],
                                    c = _triangles[t][(k + 2) % 3];
                if (IsBoundary(a, b)) continue;
                const auto across = owner.find(Directed(b, a));
                if (across == owner.end() || touched[across->second]) continue;
                Triangle& n = _triangles[across->second];
                int j = 0;
                while (!(n[j] == b && n[(j + 1) % 3] == a)) ++j;
                const std::uint32_t d = n[(j + 2) % 3];
                const glm::dvec2 pa(_points[a]), pb(_points[b]), pc(_points[c]), pd(_points[d]);
                const double scale = glm::dot(pa - pb, pa - pb);
                if (InCircle(pa, pb, pc, pd) <= 1e-9 * scale * scale) continue;
                if (Orient(pa, pd, pc) <= 0.0 || Orient(pd, pb, pc) <= 0.0) continue;  // not a convex quad
                _triangles[t] = {a, d, c};
                n = {d, b, c};
                touched[t] = touched[across->second] = true;
                flipped = true;
            }
        }
        if (!flipped) return;
    }
}

void FaceRefiner::SplitLongEdges(float maxEdge, bool& any) {
    // Every long inner edge is split at its middle; a triangle is then cut into two, three or
    // four by how many of its edges were split. The split point belongs to the edge, so both
    // triangles on that edge use it and the face stays in one piece.
    const float limit2 = maxEdge * maxEdge;
    std::map<Edge, std::uint32_t> middle;
    for (const auto& tri : _triangles) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = tri[k], b = tri[(k + 1) % 3];
            const glm::vec2 d = _points[b] - _points[a];
            const Edge e = Key(a, b);
            if (glm::dot(d, d) > limit2 && !IsBoundary(a, b) && !middle.count(e)) {
                middle[e] = std::uint32_t(_points.size());
                _points.push_back(0.5f * (_points[a] + _points[b]));
            }
        }
    }
    any = !middle.empty();
    if (!any) return;
    std::vector<Triangle> out;
    out.reserve(_triangles.size() * 2);
    for (const auto& v : _triangles) {
        std::int64_t m[3];  // m[k]: middle of the edge v[k] -> v[k+1], or -1
        int split = 0;
        for (int k = 0; k < 3; ++k) {
            const auto it = middle.find(Key(v[k], v[(k + 1) % 3]));
            m[k] = it == middle.end() ? -1 : std::int64_t(it->second);
            split += m[k] >= 0 ? 1 : 0;
        }
        if (split == 0) {
            out.push_back(v);
        } else if (split == 3) {
            const auto m0 = std::uint32_t(m[0]), m1 = std::uint32_t(m[1]), m2 = std::uint32_t(m[2]);
            out.push_back({v[0], m0, m2});
            out.push_back({m0, v[1], m1});
            out.push_back({m2, m1, v[2]});
            out.push_back({m0, m1, m2});
        } else if (split == 1) {
            int k = 0;
            while (m[k] < 0) ++k;
            const std::uint32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3], mab = std::uint32_t(m[k]);
            out.push_back({a, mab, c});
            out.push_back({mab, b, c});
        } else {
            int k = 0;  // edges v[k] -> v[k+1] and v[k+1] -> v[k+2] are split
            while (!(m[k] >= 0 && m[(k + 1) % 3] >= 0)) ++k;
            const std::uint32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
            const std::uint32_t mab = std::uint32_t(m[k]), mbc = std::uint32_t(m[(k + 1) % 3]);
            out.push_back({mab, b, mbc});
            // The rest is the quad a, mab, mbc, c: cut along its shorter diagonal.
            if (glm::distance(_points[a], _points[mbc]) <= glm::distance(_points[mab], _points[c])) {
                out.push_back({a, mab, mbc});
                out.push_back({a, mbc, c});
            } else {
                out.push_back({a, mab, c});
                out.push_back({mab, mbc, c});
            }
        }
    }
    _triangles = std::move(out);
}

void FaceRefiner::Refine(float maxEdge) {
    if (maxEdge <= 0.0f) return;
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        SplitLongEdges(maxEdge, any);
        if (!any) return;
        MakeDelaunay();
    }
}

}  // namespace jw::glyphs

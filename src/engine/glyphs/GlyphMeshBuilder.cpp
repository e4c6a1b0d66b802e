#include "engine/glyphs/GlyphMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

#include "engine/glyphs/CapTessellator.h"

namespace jw::glyphs {
namespace {

// What the rim needs to know of one outline point: where to move it when the outline is inset,
// and which wall normals meet there.
struct RimPoint {
    glm::vec2 position;
    glm::vec2 miter;      // unit, outwards, halfway between the two edge normals: the smooth normal
    glm::vec2 insetDir;   // how the point moves per unit of inset (inwards is minus this)
    glm::vec2 normalIn;   // outward normal of the edge arriving here
    glm::vec2 normalOut;  // outward normal of the edge leaving
    bool split = false;   // a corner: the wall gets two vertices here, one per edge normal

    glm::vec2 Inset(float s) const { return position - insetDir * s; }
};

glm::vec2 OutwardNormal(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = glm::normalize(to - from);
    return {d.y, -d.x};  // solid lies on the left, so outwards is the right-hand side
}

std::vector<std::vector<RimPoint>> MakeRim(const Outline& outline, float bevel, float maxEdge) {
    std::vector<std::vector<RimPoint>> rim;
    for (const auto& contour : outline.contours()) {
        const auto& pts = contour.points;
        const std::size_t n = pts.size();
        std::vector<RimPoint> corners(n);
        for (std::size_t i = 0; i < n; ++i) {
            RimPoint& r = corners[i];
            r.position = pts[i];
            r.normalIn = OutwardNormal(pts[(i + n - 1) % n], pts[i]);
            r.normalOut = OutwardNormal(pts[i], pts[(i + 1) % n]);
            const glm::vec2 sum = r.normalIn + r.normalOut;
            r.miter = glm::length(sum) > 1e-3f ? glm::normalize(sum) : r.normalIn;
            // At a sharp tip the exact inset point lies far out along the bisector; capping it
            // at twice the inset keeps the rounding even and the inset outline from folding.
            r.insetDir = r.miter / std::max(glm::dot(r.miter, r.normalIn), 0.5f);
            r.split = contour.sharp[i];
        }
        // Long straight pieces are cut into equal parts no longer than `maxEdge`, on the
        // outline and on the face it is inset to alike. The new points slide between the two
        // ends' inset positions, so every ring of the rim stays a straight, unfolded edge.
        std::vector<RimPoint> ring;
        for (std::size_t i = 0; i < n; ++i) {
            const RimPoint& a = corners[i];
            const RimPoint& b = corners[(i + 1) % n];
            ring.push_back(a);
            const float length =
                std::max(glm::distance(a.position, b.position), glm::distance(a.Inset(bevel), b.Inset(bevel)));
            const int pieces = maxEdge > 0.0f ? int(std::ceil(length / maxEdge)) : 1;
            for (int k = 1; k < pieces; ++k) {
                const float t = float(k) / float(pieces);
                RimPoint m;
                m.position = glm::mix(a.position, b.position, t);
                m.insetDir = glm::mix(a.insetDir, b.insetDir, t);
                m.miter = m.normalIn = m.normalOut = a.normalOut;
                ring.push_back(m);
            }
        }
        rim.push_back(std::move(ring));
    }
    return rim;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool SegmentsMeet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(b - a, c - a);
    const float d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c);
    const float d4 = Cross(d - c, b - c);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return true;
    auto onSegment = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {  // r on pq, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
           (d4 == 0 && onSegment(c, d, b));
}

// The inset outline must stay a set of simple, disjoint polygons running the same way as the
// original, or the face and the rounded rim would overlap themselves.
bool InsetIsClean(const std::vector<std::vector<RimPoint>>& rim, float s) {
    struct Edge {
        glm::vec2 a, b;
        std::size_t contour, index, count;
    };
    std::vector<Edge> edges;
    for (std::size_t c = 0; c < rim.size(); ++c) {
        const auto& ring = rim[c];
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 a = ring[i].Inset(s);
            const glm::vec2 b = ring[(i + 1) % n].Inset(s);
            if (glm::dot(b - a, ring[(i + 1) % n].position - ring[i].position) <= 0.0f) return false;
            edges.push_back({a, b, c, i, n});
        }
    }
    for (std::size_t e = 0; e < edges.size(); ++e) {
        for (std::size_t f = e + 1; f < edges.size(); ++f) {
            const Edge& p = edges[e];
            const Edge& q = edges[f];
            if (p.contour == q.contour) {
                const std::size_t gap = (q.index + p.count - p.index) % p.count;
                if (gap == 1 || gap == p.count - 1) continue;  // neighbours share an end point
            }
            if (std::max(p.a.x, p.b.x) < std::min(q.a.x, q.b.x) || std::max(q.a.x, q.b.x) < std::min(p.a.x, p.b.x) ||
                std::max(p.a.y, p.b.y) < std::min(q.a.y, q.b.y) || std::max(q.a.y, q.b.y) < std::min(p.a.y, p.b.y)) {
                continue;
            }
            if (SegmentsMeet(p.a, p.b, q.a, q.b)) return false;
        }
    }
    return true;
}

// One ring of the rim profile, front to back: how far it is inset, where it stands in depth
// and how much of the normal points along z.
struct ProfileStep {
    float inset;
    float z;
    float normalZ;
    float normalSide;
};

std::vector<ProfileStep> MakeProfile(float depth, float bevel, int segments, float maxEdge) {
    std::vector<ProfileStep> steps;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 0.5f * glm::pi<float>() * float(j) / float(segments);
        steps.push_back({bevel * (1.0f - std::sin(phi)), -0.5f * depth + bevel * (1.0f - std::cos(phi)), -std::cos(phi),
                         std::sin(phi)});
    }
    // The straight part of the wall gets rings of its own so that it can twist and bend.
    const float straight = depth - 2.0f * bevel;
    const int pieces = maxEdge > 0.0f ? std::max(1, int(std::ceil(straight / maxEdge))) : 1;
    for (int k = 1; k < pieces; ++k) {
        steps.push_back({0.0f, -0.5f * straight + straight * float(k) / float(pieces), 0.0f, 1.0f});
    }
    for (int j = segments; j >= 0; --j) {
        const ProfileStep& f = steps[std::size_t(j)];
        steps.push_back({f.inset, -f.z, -f.normalZ, f.normalSide});
    }
    return steps;
}

std::optional<MeshData> TryBuild(const std::vector<std::vector<RimPoint>>& rim, const GlyphSettings& settings,
                                 float bevel) {
    if (bevel > 0.0f && !InsetIsClean(rim, bevel)) return std::nullopt;

    // The faces are the outline inset by the full rim radius.
    std::vector<glm::vec2> facePoints;
    std::vector<std::vector<std::uint32_t>> faceContours;
    for (const auto& ring : rim) {
        faceContours.emplace_back();
        for (const auto& r : ring) {
            faceContours.back().push_back(std::uint32_t(facePoints.size()));
            facePoints.push_back(r.Inset(bevel));
        }
    }
    // Inside the face, edges may be a little longer than on its rim: the refinement then never
    // has to squeeze a point between a rim edge and its neighbours.
    const auto face = CapTessellator::Tessellate(facePoints, faceContours, 1.5f * settings.meshEdge);
    if (!face) return std::nullopt;

    MeshData mesh;
    // Without a rim radius the rounding collapses to one hard edge: a face ring and a wall ring
    // in the same place, joined by a strip of no width.
    const int segments = bevel > 0.0f ? std::max(1, settings.bevelSegments) : 1;
    const auto profile = MakeProfile(settings.depth, bevel, segments, settings.meshEdge);
    // arrive[k][c][i] / leave[k][c][i]: the vertex of ring k at point i of contour c used by the
    // wall edge arriving at / leaving the point; the same vertex unless the point is a corner.
    std::vector<std::vector<std::vector<std::uint32_t>>> arrive(profile.size()), leave(profile.size());
    auto addVertex = [&](glm::vec2 xy, const ProfileStep& step, glm::vec2 side) {
        mesh.positions.emplace_back(xy, step.z);
        mesh.normals.push_back(glm::normalize(glm::vec3(side * step.normalSide, step.normalZ)));
        return std::uint32_t(mesh.positions.size() - 1);
    };
    for (std::size_t k = 0; k < profile.size(); ++k) {
        const ProfileStep& step = profile[k];
        const bool faceRing = step.normalSide < 1e-6f;  // the face vertices: normal straight along z
        for (const auto& ring : rim) {
            arrive[k].emplace_back();
            leave[k].emplace_back();
            for (const auto& r : ring) {
                const glm::vec2 xy = r.Inset(step.inset);
                if (r.split && !faceRing) {
                    arrive[k].back().push_back(addVertex(xy, step, r.normalIn));
                    leave[k].back().push_back(addVertex(xy, step, r.normalOut));
                } else {
                    const std::uint32_t v = addVertex(xy, step, r.miter);
                    arrive[k].back().push_back(v);
                    leave[k].back().push_back(v);
                }
            }
        }
    }

    auto& idx = mesh.indices;
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        for (std::size_t c = 0; c < rim.size(); ++c) {
            const std::size_t n = rim[c].size();
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t next = (i + 1) % n;
                const std::uint32_t a0 = leave[k][c][i], a1 = arrive[k][c][next];
                const std::uint32_t b0 = leave[k + 1][c][i], b1 = arrive[k + 1][c][next];
                idx.insert(idx.end(), {a0, a1, b1, a0, b1, b0});
            }
        }
    }
    // Face point p is vertex p of the first ring and of the last (contours in the same order);
    // the points the refinement added inside the face follow, front ones then back ones.
    const std::uint32_t ringPoints = std::uint32_t(facePoints.size());
    const std::uint32_t backRing = arrive.back().front().front();
    const std::uint32_t frontInner = std::uint32_t(mesh.positions.size());
    for (int side = 0; side < 2; ++side) {
        const ProfileStep& step = side == 0 ? profile.front() : profile.back();
        for (std::size_t p = ringPoints; p < face->points.size(); ++p)
            addVertex(face->points[p], step, glm::vec2(0.0f));
    }
    const std::uint32_t backInner = frontInner + std::uint32_t(face->points.size()) - ringPoints;
    auto front = [&](std::uint32_t p) { return p < ringPoints ? p : frontInner + (p - ringPoints); };
    auto back = [&](std::uint32_t p) { return p < ringPoints ? backRing + p : backInner + (p - ringPoints); };
    const auto& tris = face->triangles;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
        idx.insert(idx.end(), {front(a), front(c), front(b)});  // front: clockwise in xy
        idx.insert(idx.end(), {back(a), back(b), back(c)});     // back: counter-clockwise
    }
    mesh.RecomputeBounds();
    return mesh;
}

}  // namespace

MeshData GlyphMeshBuilder::Build(const Outline& outline, const GlyphSettings& settings, const std::string& name) {
    if (outline.Empty()) throw std::runtime_error("glyph '" + name + "': the font has no outline for it");
    float bevel = std::clamp(settings.bevel, 0.0f, 0.45f * settings.depth);
    constexpr int kAttempts = 6;  // the rim radius shrinks by 0.7 each time; the last is flat
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const float radius = attempt == kAttempts - 1 ? 0.0f : bevel;
        if (auto mesh = TryBuild(MakeRim(outline, radius, settings.meshEdge), settings, radius)) {
            mesh->name = name;
            return std::move(*mesh);
        }
        bevel *= 0.7f;
    }
    throw std::runtime_error("glyph '" + name + "': outline crosses itself, no closed face can be built");
}

}  // namespace jw::glyphs

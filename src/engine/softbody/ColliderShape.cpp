/*
 * Builds collider shapes in their own frame and measures signed distances to them. The box, sphere
 * and capsule factories store cleaned sizes, while ConvexHull turns points into triangles with
 * BuildHull and then merges these into planes. FromPlanes skips that work when its input is usable
 * and otherwise hands the points to ConvexHull, which itself falls back to six box planes for flat
 * input. Each factory also fills the local bounds. Distance switches on the type and, for hulls,
 * reads only the planes, so the planes alone define a hull's surface.
 */
#include "engine/softbody/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace jw::softbody {

namespace {

// A triangle of indices into the point list, with the plane dot(n, x) = d and n pointing outwards.
// Replaced faces stay in the list with alive cleared, so every reader must check that flag.
struct HullFace {
    int v[3];
    glm::vec3 n;
    float d;
    bool alive;
};

// The order a, b, c decides which way the normal points. A triangle without area gets a zero
// normal and d = 0, so no point ever counts as outside it.
HullFace MakeFace(const std::vector<glm::vec3>& pts, int a, int b, int c) {
    HullFace f{{a, b, c}, glm::vec3(0.0f), 0.0f, true};
    glm::vec3 n = glm::cross(pts[b] - pts[a], pts[c] - pts[a]);
    const float len = glm::length(n);
    f.n = len > 0.0f ? n / len : glm::vec3(0.0f);
    f.d = glm::dot(f.n, pts[a]);
    return f;
}

// Incremental hull: start from a tetrahedron of extreme points, then add each point outside the
// current hull by replacing the faces it sees with a fan to their horizon. Returns false when the
// points are (nearly) flat, which the caller handles with a box.
bool BuildHull(const std::vector<glm::vec3>& pts, float eps, std::vector<HullFace>& faces) {
    const int n = static_cast<int>(pts.size());
    if (n < 4) return false;
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (pts[i].x < pts[i0].x) i0 = i;
    // The point farthest from i0. As best starts at 0, copies of i0 cannot win, and i1 stays -1
    // when all points coincide.
    int i1 = -1;
    float best = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float d = glm::length(pts[i] - pts[i0]);
        if (d > best) {
            best = d;
            i1 = i;
        }
    }
    if (i1 < 0 || best <= eps) return false;
    int i2 = -1;
    best = 0.0f;
    const glm::vec3 axis = glm::normalize(pts[i1] - pts[i0]);
    for (int i = 0; i < n; ++i) {
        // The cross product with a unit axis has the length of the distance from the line: for
        // axis (1, 0, 0) and offset (3, 4, 0) it is 4.
        const float d = glm::length(glm::cross(pts[i] - pts[i0], axis));
        if (d > best) {
            best = d;
            i2 = i;
        }
    }
    if (i2 < 0 || best <= eps) return false;
    const glm::vec3 pn = glm::normalize(glm::cross(pts[i1] - pts[i0], pts[i2] - pts[i0]));
    int i3 = -1;
    best = 0.0f;
    for (int i = 0; i < n; ++i) {
        // The fourth corner may lie on either side of the plane, hence the absolute value; the
        // faces are oriented afterwards.
        const float d = std::fabs(glm::dot(pts[i] - pts[i0], pn));
        if (d > best) {
            best = d;
            i3 = i;
        }
    }
    if (i3 < 0 || best <= eps) return false;

    faces.clear();
    // The mean of the four corners lies inside the tetrahedron, so a face whose normal points
    // towards it is wound the wrong way and gets two corners swapped.
    const glm::vec3 centre = (pts[i0] + pts[i1] + pts[i2] + pts[i3]) * 0.25f;
    auto addOriented = [&](int a, int b, int c) {
        HullFace f = MakeFace(pts, a, b, c);
        if (glm::dot(f.n, centre) - f.d > 0.0f) f = MakeFace(pts, a, c, b);
        faces.push_back(f);
    };
    addOriented(i0, i1, i2);
    addOriented(i0, i1, i3);
    addOriented(i0, i2, i3);
    addOriented(i1, i2, i3);

    std::vector<std::pair<int, int>> edges;
    std::vector<int> visible;
    for (int p = 0; p < n; ++p) {
        if (p == i0 || p == i1 || p == i2 || p == i3) continue;
        visible.clear();
        for (int f = 0; f < static_cast<int>(faces.size()); ++f) {
            // Points within eps of the surface count as inside. This keeps rounding from adding
            // sliver faces, at the cost of a hull that may miss such points by up to eps.
            if (faces[f].alive && glm::dot(faces[f].n, pts[p]) - faces[f].d > eps) visible.push_back(f);
        }
        if (visible.empty()) continue;
        edges.clear();
        for (int f : visible) {
            for (int e = 0; e < 3; ++e) edges.emplace_back(faces[f].v[e], faces[f].v[(e + 1) % 3]);
            faces[f].alive = false;
        }
        for (const auto& [a, b] : edges) {
            // An edge inside the visible patch occurs once in each direction. Faces (0, 1, 2) and
            // (0, 2, 3) give 2-0 and 0-2, which cancel, leaving the horizon 0-1, 1-2, 2-3, 3-0.
            const bool shared = std::any_of(edges.begin(), edges.end(),
                                            [a = a, b = b](const auto& o) { return o.first == b && o.second == a; });
            // Keeping the edge's direction makes the new face wind like the one it replaces, so
            // its normal points outwards without another test.
            if (!shared) faces.push_back(MakeFace(pts, a, b, p));
        }
        // Keep the face list from filling up with dead entries on large inputs.
        if (faces.size() > 4096) {
            // Erasing shifts the face indices, which is harmless here because visible is refilled
            // for the next point.
            faces.erase(std::remove_if(faces.begin(), faces.end(), [](const HullFace& f) { return !f.alive; }),
                        faces.end());
        }
    }
    return true;
}

}  // namespace

ColliderShape ColliderShape::Box(glm::vec3 halfExtents) {
    ColliderShape s;
    s._type = ColliderType::Box;
    // Signs are dropped and a small floor keeps every side from reaching zero thickness.
    s._halfExtents = glm::max(glm::abs(halfExtents), glm::vec3(1e-6f));
    s._boundsMin = -s._halfExtents;
    s._boundsMax = s._halfExtents;
    return s;
}

ColliderShape ColliderShape::Sphere(float radius) {
    ColliderShape s;
    s._type = ColliderType::Sphere;
    s._radius = std::max(std::fabs(radius), 1e-6f);
    s._boundsMin = glm::vec3(-s._radius);
    s._boundsMax = glm::vec3(s._radius);
    return s;
}

ColliderShape ColliderShape::Capsule(float radius, float halfHeight) {
    ColliderShape s;
    s._type = ColliderType::Capsule;
    s._radius = std::max(std::fabs(radius), 1e-6f);
    s._halfHeight = std::fabs(halfHeight);
    // The caps add the radius beyond the segment: radius 0.5 and half height 1 reach from -1.5 to
    // 1.5 on y.
    s._boundsMin = glm::vec3(-s._radius, -s._radius - s._halfHeight, -s._radius);
    s._boundsMax = -s._boundsMin;
    return s;
}

ColliderShape ColliderShape::ConvexHull(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> pts;
    pts.reserve(points.size());
    for (const glm::vec3& p : points) {
        // One NaN or infinite coordinate would spoil the bounds and the tolerances derived from
        // them, so such points are dropped.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) pts.push_back(p);
    }
    glm::vec3 lo(0.0f), hi(0.0f);
    if (!pts.empty()) {
        lo = hi = pts.front();
        for (const glm::vec3& p : pts) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const float extent = glm::length(hi - lo);
    std::vector<HullFace> faces;
    // The tolerance follows the size of the cloud: a diagonal of 10 gives 1e-4, with a floor of
    // 1e-7 for tiny or empty input.
    if (!BuildHull(pts, std::max(extent * 1e-5f, 1e-7f), faces)) {
        ColliderShape box = Box((hi - lo) * 0.5f);
        // A flat hull becomes a thin box around the points, centred where they are.
        box._type = ColliderType::ConvexHull;
        const glm::vec3 c = (hi + lo) * 0.5f;
        const glm::vec3 h = box._halfExtents;
        const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a) {
            // Box is centred on the origin, so the position has to go into the offsets. With
            // centre 3 and half size 1 on x, the planes are x <= 4 and -x <= -2.
            box._planes.emplace_back(axes[a], glm::dot(axes[a], c) + h[a]);
            box._planes.emplace_back(-axes[a], -glm::dot(axes[a], c) + h[a]);
        }
        box._points = {lo, hi};
        box._boundsMin = c - h;
        box._boundsMax = c + h;
        return box;
    }

    ColliderShape s;
    s._type = ColliderType::ConvexHull;
    const float planeEps = std::max(extent * 1e-4f, 1e-6f);
    std::vector<char> used(pts.size(), 0);
    for (const HullFace& f : faces) {
        // Normals here have length 1 or 0, so this drops the triangles without area.
        if (!f.alive || glm::dot(f.n, f.n) < 0.5f) continue;
        for (int v : f.v) used[v] = 1;
        // Faces of one flat side arrive as several triangles; keep one plane per side.
        const bool duplicate = std::any_of(s._planes.begin(), s._planes.end(), [&](const glm::vec4& pl) {
            // Two planes are one side when their normals differ by less than about a quarter of a
            // degree and their offsets nearly agree.
            return glm::dot(glm::vec3(pl), f.n) > 0.99999f && std::fabs(pl.w - f.d) < planeEps;
        });
        if (!duplicate) s._planes.emplace_back(f.n, f.d);
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Only corners of living faces are kept, in input order; interior points are left out.
        if (used[i]) s._points.push_back(pts[i]);
    }
    s._boundsMin = lo;
    s._boundsMax = hi;
    return s;
}

ColliderShape ColliderShape::FromPlanes(const std::vector<glm::vec4>& planes, const std::vector<glm::vec3>& points) {
    bool ok = !planes.empty() && !points.empty();
    // A single NaN or infinity makes the sum non-finite, so one test covers all four numbers.
    // Normals are stored as given, so callers must pass unit length for Distance to be in true
    // units.
    for (const glm::vec4& pl : planes)
        ok = ok && std::isfinite(pl.x + pl.y + pl.z + pl.w) && glm::dot(glm::vec3(pl), glm::vec3(pl)) > 0.5f;
    for (const glm::vec3& p : points) ok = ok && std::isfinite(p.x + p.y + p.z);
    if (!ok) return ConvexHull(points);
    ColliderShape s;
    s._type = ColliderType::ConvexHull;
    s._planes = planes;
    s._points = points;
    s._boundsMin = s._boundsMax = points.front();
    for (const glm::vec3& p : points) {
        s._boundsMin = glm::min(s._boundsMin, p);
        s._boundsMax = glm::max(s._boundsMax, p);
    }
    return s;
}

float ColliderShape::Distance(glm::vec3 p, glm::vec3& normal) const {
    switch (_type) {
        case ColliderType::Sphere: {
            const float len = glm::length(p);
            // At the very centre no direction is defined, so a fixed one is used to keep the
            // normal at unit length.
            normal = len > 1e-12f ? p / len : glm::vec3(0.0f, 1.0f, 0.0f);
            return len - _radius;
        }
        case ColliderType::Capsule: {
            // The nearest point on the segment; from there on the capsule is treated as a sphere.
            const glm::vec3 onAxis(0.0f, std::clamp(p.y, -_halfHeight, _halfHeight), 0.0f);
            const glm::vec3 diff = p - onAxis;
            const float len = glm::length(diff);
            normal = len > 1e-12f ? diff / len : glm::vec3(1.0f, 0.0f, 0.0f);
            return len - _radius;
        }
        case ColliderType::Box: {
            // Per axis, how far the point is beyond the face, negative when within. For half
            // extents of 1, the point (2, 0.5, 0) gives (1, -0.5, -1) and a distance of 1 along
            // +x.
            const glm::vec3 q = glm::abs(p) - _halfExtents;
            if (q.x > 0.0f || q.y > 0.0f || q.z > 0.0f) {
                const glm::vec3 diff = p - glm::clamp(p, -_halfExtents, _halfExtents);
                const float len = glm::length(diff);
                // A point outside by less than this gives no usable direction and falls through to
                // the face normal below.
                if (len > 1e-12f) {
                    normal = diff / len;
                    return len;
                }
            }
            // Inside, the largest q belongs to the nearest face. For half extents of 1, the point
            // (0.2, 0.9, 0) gives (-0.8, -0.1, -1), so the result is -0.1 with normal +y.
            int axis = 0;
            if (q.y > q[axis]) axis = 1;
            if (q.z > q[axis]) axis = 2;
            normal = glm::vec3(0.0f);
            normal[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
            return q[axis];
        }
        case ColliderType::ConvexHull: {
            float best = -1e30f;
            normal = glm::vec3(0.0f, 1.0f, 0.0f);
            for (const glm::vec4& pl : _planes) {
                const float d = pl.x * p.x + pl.y * p.y + pl.z * p.z - pl.w;
                if (d > best) {
                    best = d;
                    normal = glm::vec3(pl);
                }
            }
            return best;
        }
    }
    // Reached only for a type outside the enum; the huge distance reads as no contact.
    normal = glm::vec3(0.0f, 1.0f, 0.0f);
    return 1e30f;
}

}  // namespace jw::softbody

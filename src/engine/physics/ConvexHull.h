#pragma once
// The convex hull of a point cloud (a mesh's vertices), built once and shared: the corner points
// and the face planes. Bullet collides with the corners; the particle solver's collider adapters
// read the planes. Everything is in the mesh's own, unscaled space.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace jw::physics {

struct ConvexHull {
    std::vector<glm::vec3> vertices;  // hull corners only
    // xyz: outward unit normal, w: offset; a point p is inside when dot(n, p) <= w for every plane.
    std::vector<glm::vec4> planes;
    glm::vec3 centroid{0.0f};  // mean of the corners
    float innerRadius = 0.0f;  // distance from the centroid to the nearest face

    bool valid() const { return vertices.size() >= 4 && !planes.empty(); }

    // Fewer than four points, or points that all lie in one plane, give a hull that is not
    // valid(); callers fall back to a box around the points.
    static std::shared_ptr<const ConvexHull> FromPoints(const std::vector<glm::vec3>& points);
};

}  // namespace jw::physics

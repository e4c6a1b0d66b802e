#pragma once
// The shape of a collider as the particle solver sees it: a box, sphere, capsule or convex hull in
// the collider's own frame, answering "how far is this point from the surface, and which way is
// out". Particles are pushed out along that direction.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace jw::softbody {

enum class ColliderType : std::uint8_t { Box, Sphere, Capsule, ConvexHull };

class ColliderShape {
public:
    static ColliderShape Box(glm::vec3 halfExtents);
    static ColliderShape Sphere(float radius);
    // The capsule's segment runs along its local y axis from -halfHeight to +halfHeight (the
    // cylinder part only; the caps add `radius` beyond it).
    static ColliderShape Capsule(float radius, float halfHeight);
    // The convex hull of the given points. Fewer than four points not all in one plane make a
    // degenerate hull; it is replaced by the smallest box around the points.
    static ColliderShape ConvexHull(const std::vector<glm::vec3>& points);
    // A hull whose planes are known already (xyz outward unit normal, w offset) with its corners.
    // No planes, or corners that are not finite, fall back to ConvexHull(points).
    static ColliderShape FromPlanes(const std::vector<glm::vec4>& planes, const std::vector<glm::vec3>& points);

    ColliderType type() const { return _type; }
    glm::vec3 halfExtents() const { return _halfExtents; }
    float radius() const { return _radius; }
    float halfHeight() const { return _halfHeight; }
    const std::vector<glm::vec4>& planes() const { return _planes; }  // xyz outward normal, w offset
    const std::vector<glm::vec3>& hullPoints() const { return _points; }

    // Signed distance of a point in the shape's frame (negative inside) and the outward unit
    // normal there. Inside a hull it is exact; outside it is the largest plane distance, which
    // makes edges and corners behave as if slightly sharper than a rounded offset shape.
    float Distance(glm::vec3 p, glm::vec3& normal) const;

    // Bounding box of the shape in its own frame.
    glm::vec3 LocalMin() const { return _boundsMin; }
    glm::vec3 LocalMax() const { return _boundsMax; }

private:
    ColliderType _type = ColliderType::Sphere;
    glm::vec3 _halfExtents{0.5f};
    float _radius = 0.5f;
    float _halfHeight = 0.0f;
    std::vector<glm::vec4> _planes;
    std::vector<glm::vec3> _points;
    glm::vec3 _boundsMin{-0.5f};
    glm::vec3 _boundsMax{0.5f};
};

}  // namespace jw::softbody

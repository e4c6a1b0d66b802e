#pragma once
// One collider's shape as Bullet will build it: the primitive, its dimensions already multiplied
// by the object's scale (hulls and triangle meshes take the scale as it is), and where it sits in
// its body's frame.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/MeshData.h"
#include "engine/physics/ConvexHull.h"

namespace jw::physics {

enum class ShapeType { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

struct ShapeDesc {
    ShapeType kind = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};             // Box
    float radius = 0.5f;                     // Sphere, Capsule
    float height = 2.0f;                     // Capsule: end to end, caps included
    int direction = 1;                       // Capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const ConvexHull> hull;  // ConvexHull, unscaled
    std::shared_ptr<const MeshData> mesh;    // TriangleMesh, unscaled (static bodies only)
    glm::vec3 scale{1.0f};                   // ConvexHull and TriangleMesh
    glm::vec3 center{0.0f};                  // offset in the body's frame, scaled
};

}  // namespace jw::physics

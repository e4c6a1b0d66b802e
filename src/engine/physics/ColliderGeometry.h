#pragma once
// A collider's shape in world space, for code that collides things with it without going through
// Bullet (the particle solver's collider adapters). Every size already includes the object's scale,
// except hulls and meshes, which come unscaled with the scale beside them.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/MeshData.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/ShapeDesc.h"

namespace jw::physics {

struct ColliderGeometry {
    ShapeType kind = ShapeType::Box;
    // Pose of the shape's frame: the object's pose moved by the collider's centre. For a capsule
    // the frame is turned so that its segment always runs along the frame's y axis.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};  // Box
    float radius = 0.0f;          // Sphere, Capsule
    float halfHeight = 0.0f;      // Capsule: half the segment between the cap centres
    int direction = 1;            // Capsule: the collider's own axis (0 x, 1 y, 2 z), for reference
    // ConvexHull: corners and planes in the frame above before scaling; a hull point p lies at
    // position + rotation * (scale * p) in the world.
    std::shared_ptr<const ConvexHull> hull;
    std::shared_ptr<const MeshData> mesh;  // TriangleMesh, same rule
    glm::vec3 scale{1.0f};
};

}  // namespace jw::physics

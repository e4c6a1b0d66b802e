/*
 * Builds one Bullet shape from a list of ShapeDesc parts and keeps alive everything that shape
 * points at. The constructor picks a speck, a single bare part or a compound, and BuildPart makes
 * each piece, storing it in _owned and handing back a raw pointer. Sizes and offsets pass through
 * Size and Offset first, so bad numbers do not reach Bullet. The destructor body frees the shapes
 * while the triangle arrays and mesh data they refer to, being members, still exist.
 */
#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace jw::physics {
namespace {

// Bullet's solver misbehaves with degenerate sizes; nothing is thinner than a tenth of a millimetre.
constexpr float kMinSize = 1e-4f;

// Sizes come from scene files and game code: negative ones count by their size, and anything not
// a finite number becomes the smallest size.
float Size(float v) { return std::isfinite(v) ? std::max(std::abs(v), kMinSize) : kMinSize; }
glm::vec3 Size(const glm::vec3& v) { return {Size(v.x), Size(v.y), Size(v.z)}; }
// Unlike a size, an offset keeps its sign and may be zero; only a component that is not finite is
// replaced.
glm::vec3 Offset(const glm::vec3& v) {
    return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f, std::isfinite(v.z) ? v.z : 0.0f};
}

float PartInnerRadius(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeType::Box: {
            const glm::vec3 h = Size(d.halfExtents);
            return std::min({h.x, h.y, h.z});
        }
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            return Size(d.radius);
        case ShapeType::ConvexHull: {
            // The smallest axis scale bounds the shrinking in any direction: an inner radius of
            // 0.5 under scale (1, 2, 0.2) becomes 0.1.
            const glm::vec3 s = Size(d.scale);
            return d.hull ? d.hull->innerRadius * std::min({s.x, s.y, s.z}) : 0.0f;
        }
        // Triangles enclose no volume to fit a sphere in, so one mesh part brings the whole
        // shape's inner radius to zero.
        case ShapeType::TriangleMesh:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace

CollisionShape::CollisionShape(const std::vector<ShapeDesc>& parts) {
    if (parts.empty()) {
        _empty = true;
        // A tiny sphere gives the broadphase a box to file the body under; the body's filter makes
        // sure nothing ever pairs with it.
        _owned.push_back(std::make_unique<btSphereShape>(kMinSize));
        _root = _owned.back().get();
        return;
    }
    // Starts at the largest float so that the first part always replaces it.
    _innerRadius = std::numeric_limits<float>::max();
    for (const ShapeDesc& d : parts) _innerRadius = std::min(_innerRadius, PartInnerRadius(d));

    // A bare shape has no place for an offset, so a part off the origin needs a compound even when
    // it is alone. A centre that is not finite counts as zero here.
    if (parts.size() == 1 && Offset(parts[0].center) == glm::vec3(0.0f)) {
        _root = BuildPart(parts[0]);
        return;
    }
    _compound = true;
    // The flag turns on Bullet's tree over the children, used from nine parts up; shorter lists
    // are simply walked.
    auto compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    for (const ShapeDesc& d : parts) {
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBt(Offset(d.center)));
        // One child is added per part, in list order, so a child index reported by Bullet is also
        // an index into parts.
        compound->addChildShape(local, BuildPart(d));
    }
    _root = compound.get();
    _owned.push_back(std::move(compound));
}

CollisionShape::~CollisionShape() {
    // The compound (pushed last) refers to its children; release it first.
    while (!_owned.empty()) _owned.pop_back();
}

btCollisionShape* CollisionShape::BuildPart(const ShapeDesc& d) {
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
        case ShapeType::Box: {
            // A half extent of 0.05 gives a margin of 0.2 * 0.05 = 0.01; from 0.2 upwards the cap
            // of 0.04 applies.
            const glm::vec3 h = Size(d.halfExtents);
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The margin lies inside a box's faces; keep it well inside a thin wall.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            shape = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            shape = std::make_unique<btSphereShape>(Size(d.radius));
            break;
        case ShapeType::Capsule: {
            const float r = Size(d.radius);
            // Bullet takes the length between the cap centres, not end to end: height 2 with
            // radius 0.5 gives 1. The clamp still matters after Size, since a height that is not
            // finite shrinks to kMinSize while the radius may stay large.
            const float cylinder = std::max(Size(d.height) - 2.0f * r, 0.0f);
            if (d.direction == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d.direction == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ShapeType::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (d.hull) {
                // Passing false puts off the bounding box update, which is then done once after
                // the last point.
                for (const glm::vec3& v : d.hull->vertices) hull->addPoint(ToBt(Offset(v)), false);
            }
            hull->recalcLocalAabb();
            hull->setLocalScaling(ToBt(Size(d.scale)));
            hull->setMargin(kHullMargin);
            shape = std::move(hull);
            break;
        }
        case ShapeType::TriangleMesh: {
            // Set before the mesh is checked, so a part with an unusable mesh marks the shape as
            // static only as well.
            _staticOnly = true;
            // An index past the vertex list would send Bullet reading outside the array.
            const bool usable = d.mesh && d.mesh->indices.size() >= 3 && !d.mesh->positions.empty() &&
                                std::all_of(d.mesh->indices.begin(), d.mesh->indices.end(),
                                            [&](std::uint32_t i) { return i < d.mesh->positions.size(); });
            if (!usable) {
                shape = std::make_unique<btSphereShape>(kMinSize);
                break;
            }
            // Bullet reads the index and vertex arrays in place, so the mesh must live as long as
            // the shape.
            _meshes.push_back(d.mesh);
            btIndexedMesh part;
            // Whole triangles only: seven indices give two, and the last index is ignored.
            part.m_numTriangles = static_cast<int>(d.mesh->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.mesh->indices.data());
            part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
            part.m_numVertices = static_cast<int>(d.mesh->positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.mesh->positions.data());
            part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            auto array = std::make_unique<btTriangleIndexVertexArray>();
            array->addIndexedMesh(part, PHY_INTEGER);
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            mesh->setLocalScaling(ToBt(Size(d.scale)));
            // Moving the unique_ptr leaves the array at the same address, so the pointer held by
            // the mesh shape stays good.
            _meshInterfaces.push_back(std::move(array));
            shape = std::move(mesh);
            break;
        }
    }
    btCollisionShape* raw = shape.get();
    _owned.push_back(std::move(shape));
    return raw;
}

}  // namespace jw::physics

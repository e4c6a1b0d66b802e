#pragma once
// A built Bullet shape and everything it points at (compound children, triangle arrays, the mesh
// they index into). One per body; rebuilt when the body's colliders or scale change.

#include <memory>
#include <vector>

#include "engine/physics/ShapeDesc.h"

class btCollisionShape;
class btStridingMeshInterface;

namespace jw::physics {

class CollisionShape {
public:
    // One part without an offset is used as it is; several parts, or an offset one, become a
    // compound whose child i is parts[i]. An empty list gives an empty shape (a body that moves
    // but touches nothing).
    explicit CollisionShape(const std::vector<ShapeDesc>& parts);
    ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;

    btCollisionShape* get() const { return _root; }
    bool empty() const { return _empty; }
    bool compound() const { return _compound; }
    // Radius of the largest sphere that fits inside every part, around the part's centre: the
    // swept sphere of continuous collision detection must not reach beyond the surface.
    float innerRadius() const { return _innerRadius; }
    // True when a part cannot move (a triangle mesh): such a shape only suits a static body.
    bool staticOnly() const { return _staticOnly; }

    // Bullet's collision margin for hull shapes, added around the corners. Small, so a resting
    // letter does not visibly float; boxes keep their margin inside their faces.
    static constexpr float kHullMargin = 0.005f;

private:
    btCollisionShape* BuildPart(const ShapeDesc& d);

    std::vector<std::unique_ptr<btCollisionShape>> _owned;
    std::vector<std::unique_ptr<btStridingMeshInterface>> _meshInterfaces;
    std::vector<std::shared_ptr<const MeshData>> _meshes;
    btCollisionShape* _root = nullptr;
    float _innerRadius = 0.0f;
    bool _empty = false;
    bool _compound = false;
    bool _staticOnly = false;
};

}  // namespace jw::physics
